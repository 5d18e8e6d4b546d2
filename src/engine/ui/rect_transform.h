// A widget's rectangle, in units of the 1080 x 1920 reference, +y up. An object without one fills its parent.
// The object's local scale and z rotation apply about the pivot, and its local x and y are added as an offset.
#pragma once

#include <optional>

#include "engine/ui/widget.h"

namespace Engine {

NAMED_ENUM(Fit, None, Width, Height, Both)

// The part of the parent that a rectangle is tied to. In files a Spot, [minX, minY, maxX, maxY], or "window" for the
// whole window. With a Spot, an axis whose size is 0 at the start stretches across the parent.
struct Anchors {
  Vec2 min{0.5f, 0.5f}, max{0.5f, 0.5f};
  bool stretchUnsized = true;
  bool window = false;

  void Read(const Data& data);
};

class RectTransform : public Widget {
 public:
  Edges margin;               // taken off the parent's rectangle before the anchors apply
  Fit fit = Fit::None;        // takes its size from its layout, text or picture
  Vec2 limit;                 // the most that `fit` or a layout gives it; 0 for no limit
  float grow = 0;             // its share of the room left over in a row or column
  bool ignoreLayout = false;  // placed by its anchors although the parent has a layout

  Vec2 AnchoredPosition() const { return at_; }  // of the pivot, from the anchors
  void SetAnchoredPosition(Vec2 position) { at_ = position; }
  Vec2 SizeDelta() const { return size_; }  // the size; on a stretched axis, what is added to it
  void SetSizeDelta(Vec2 size);
  Anchors GetAnchors() const;
  void SetAnchors(Vec2 min, Vec2 max);
  Vec2 Pivot() const;  // the anchors' spot unless set
  void SetPivot(Vec2 pivot) { pivot_ = Spot{pivot}; }
  void SetOffsetMin(Vec2 offset);  // of the bottom left corner from the anchors; the other corner stays
  void SetOffsetMax(Vec2 offset);  // of the top right corner
  void Place(Vec2 spot, Vec2 position, Vec2 size);  // as "anchor", "at" and "size" do in a file

  // Worked out when asked, so always current, also while hidden.
  Vec2 Size() const { return LocalRect().Size(); }
  Rect LocalRect() const;                // around the pivot
  Rect ScreenRect() const;               // pixels
  Vec2 ToScreen(Vec2 local = {}) const;  // of the pivot by default
  Vec2 FromScreen(Vec2 pixel) const;
  Vec2 AnchoredPositionAt(Vec2 pixel) const;  // what would put the pivot there: at `other.ToScreen()`, say

  void Describe(Fields& f) override;
  void OnCreated() override { anchors_ = GetAnchors(); }
  void JoinParts(WidgetParts& parts) override;

 private:
  Anchors anchors_;
  Vec2 at_, size_;
  std::optional<Spot> pivot_;
};

}  // namespace Engine
