// Layouts place the active children of their object, in order. A child keeps the size it was given. On an axis where
// it has none it takes what its contents need along the row or column, and stretches across it.
#pragma once

#include <vector>

#include "engine/ui/widget.h"

namespace Engine {

class Layout : public Widget {
 public:
  Edges padding;
  Vec2 spacing;  // in files, one number serves for both axes
  Spot align;    // where the children sit when there is room to spare

  using Children = std::vector<WidgetParts>;
  virtual std::vector<Rect> Cells(const Children& children, const Rect& inner) const = 0;
  virtual Vec2 Measure(const Children& children, float innerWidth) const = 0;  // at any width when it is 0

  void Describe(Fields& f) override;
  void JoinParts(WidgetParts& parts) override;
};

class VerticalLayout : public Layout {
 public:
  std::vector<Rect> Cells(const Children& children, const Rect& inner) const override;
  Vec2 Measure(const Children& children, float innerWidth) const override;
};

// When the row is too full, the children without a width of their own give way.
class HorizontalLayout : public Layout {
 public:
  std::vector<Rect> Cells(const Children& children, const Rect& inner) const override;
  Vec2 Measure(const Children& children, float innerWidth) const override;
};

class GridLayout : public Layout {
 public:
  Vec2 cell{200, 200};
  int columns = 0;  // as many as fit when 0

  std::vector<Rect> Cells(const Children& children, const Rect& inner) const override;
  Vec2 Measure(const Children& children, float innerWidth) const override;
  void Describe(Fields& f) override;

 private:
  int ColumnsFor(float width, int count) const;
};

}  // namespace Engine
