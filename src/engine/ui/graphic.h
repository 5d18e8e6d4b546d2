// A widget that draws. It takes no pointer events by itself: see engine/ui/pointer.h.
#pragma once

#include <unordered_set>

#include "engine/ui/widget.h"

namespace Engine {

class Painter;
class Sprite;

class Graphic : public Widget {
 public:
  Color color;

  virtual void Paint(Painter& painter, const Rect& rect) = 0;
  virtual Vec2 PreferredSize(float /*width*/) { return {}; }  // at that width, or at any when it is 0
  virtual void AddPictures(std::unordered_set<const Sprite*>& /*pictures*/) const {}  // those it paints

  void Describe(Fields& f) override { f("color", color); }
  void JoinParts(WidgetParts& parts) override;
};

}  // namespace Engine
