// A window onto a larger `content`, moved by dragging or the wheel. It masks what is outside its rectangle.
// The content is anchored at the top (or the left) and usually fits its layout.
#pragma once

#include "engine/ui/pointer.h"
#include "engine/ui/rect_transform.h"

namespace Engine {

class ScrollView : public Widget, public PointerHandler {
 public:
  Ref<RectTransform> content;
  Ref<RectTransform> thumb;  // optional: its anchors show the part in view; hidden when everything is
  bool horizontal = false;

  float Offset() const { return offset_; }  // units from the start
  float MaxOffset() const;
  void ScrollTo(float offset);           // at once, clamped
  void Reveal(const SceneObject& item);  // brings it to the middle, as far as the ends allow

  void OnPointerDown(const PointerEvent&) override { velocity_ = 0; }
  bool WantsDrag(const PointerEvent& event) override;
  void OnBeginDrag(const PointerEvent& event) override;
  void OnDrag(const PointerEvent& event) override;
  void OnEndDrag(const PointerEvent&) override { dragging_ = false; }
  bool OnWheel(const PointerEvent& event) override;
  void OnLateFrame() override;
  void OnDisabled() override;
  void Describe(Fields& f) override;
  void JoinParts(WidgetParts& parts) override;

 private:
  float Along(Vec2 pixels) const;
  void Apply(float maxOffset);

  float offset_ = 0, lastOffset_ = 0, offsetAtPress_ = 0, velocity_ = 0;
  bool dragging_ = false;
};

}  // namespace Engine
