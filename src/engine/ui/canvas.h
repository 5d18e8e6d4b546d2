// Canvases hold widgets. An outermost one is 1080 units wide and as high as the window (1920 or more), and is
// centred in a wide window.
#pragma once

#include <optional>

#include "engine/ui/widget.h"

namespace Engine {

class Canvas : public Widget {
 public:
  static constexpr Vec2 kReference{1080, 1920};
  static float Scale();  // pixels to a unit

  // Higher is in front; of equals, the one shown last. A nested canvas without an order is drawn in its place.
  std::optional<int> order;

  void Describe(Fields& f) override { f("order", order); }
  void OnEnabled() override;
  void OnDisabled() override;
  void JoinParts(WidgetParts& parts) override;
};

// Applies to its object and everything below it. At alpha 0 nothing there takes the pointer.
class CanvasGroup : public Widget {
 public:
  float alpha = 1;
  bool interactable = true;   // when false, controls still stop the pointer, and look as before, but do nothing
  bool blocksPointer = true;  // when false, the pointer goes through

  void Describe(Fields& f) override;
  void JoinParts(WidgetParts& parts) override;
};

// What lies below its object is drawn and touched only within the object's rectangle.
class RectMask : public Widget {
 public:
  void JoinParts(WidgetParts& parts) override;
};

}  // namespace Engine
