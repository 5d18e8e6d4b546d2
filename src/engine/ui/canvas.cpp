/*
 * Works out the pixels in a canvas unit, keeps enabled canvases in a roster, and has canvases,
 * groups and masks enter themselves in WidgetParts.
 */
#include "engine/ui/canvas.h"

#include "engine/app/app.h"
#include "engine/core/roster.h"
#include "engine/ui/placement.h"

namespace Engine {

float Canvas::Scale() {
  const Vec2 scale = glm::max(Vec2(Screen::Size()), 1.0f) / kReference;
  // The smaller ratio lets the whole reference area fit: a 1920 by 1080 window gives min(1.78,
  // 0.5625), so 0.5625.
  return std::min(scale.x, scale.y);
}

void Canvas::OnEnabled() { Roster<Canvas>::Add(*this); }
void Canvas::OnDisabled() {
  Roster<Canvas>::Remove(*this);
  if (order) App::GiveBackFreedMemory();  // a screen closed
}
void Canvas::JoinParts(WidgetParts& parts) { parts.canvas = this; }

void CanvasGroup::Describe(Fields& f) {
  f("alpha", alpha);
  f("interactable", interactable);
  f("blocksPointer", blocksPointer);
}

void CanvasGroup::JoinParts(WidgetParts& parts) { parts.group = this; }
void RectMask::JoinParts(WidgetParts& parts) { parts.masks = true; }

}  // namespace Engine
