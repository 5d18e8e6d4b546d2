/*
 * Turns pointer events into clicks, switched toggles and slider values. A control first asks
 * IsInteractable, which also heeds the groups above it, then changes its state and invokes its
 * events. Press derives the press animation from the time of the last change alone, so nothing has
 * to be updated each frame. Toggles find their group and a group finds its toggles by searching
 * the scene on every call, so neither keeps a list that could go stale.
 */
#include "engine/ui/controls.h"

#include "engine/core/app_local.h"
#include "engine/core/time.h"
#include "engine/scene/scenes.h"
#include "engine/ui/canvas.h"
#include "engine/ui/placement.h"

namespace Engine {

Event<Control&>& Control::Clicked() { return AppLocal<Event<Control&>>(); }

bool Control::IsInteractable() const {
  // The walk starts at the control's own object, and one enabled group that is not interactable is
  // enough to switch it off, whatever the groups nearer to it say.
  for (const SceneObject* object = &Object(); object; object = object->Parent()) {
    const auto* group = object->Get<CanvasGroup>();
    if (group && group->Enabled() && !group->interactable) return false;
  }
  return interactable;
}

// Held, it starts at 0.4 and is fully down after 0.03 s (0.4 + 0.03 / 0.05 = 1). Released, it
// swings from 1 to about -0.19 at 0.13 s, and the last factor brings it to 0 at 0.35 s without a
// jump.
float Control::Press() const {
  constexpr float kDownSeconds = 0.05f, kSpringSeconds = 0.35f;
  if (pressScale == 1) return 0;
  const auto since = static_cast<float>(Time::UnscaledNow() - changedAt_);
  if (held_) return Clamp01(0.4f + since / kDownSeconds);
  return since < kSpringSeconds ? std::cos(since * 24) * std::exp(-since * 9) * (1 - since / kSpringSeconds) : 0;
}

void Control::OnPointerDown(const PointerEvent&) {
  if (!IsInteractable()) return;
  held_ = true;
  changedAt_ = Time::UnscaledNow();
}

void Control::OnPointerUp(const PointerEvent&) {
  // Only a press that was accepted starts the spring; a release after a refused press leaves the
  // time alone.
  if (std::exchange(held_, false)) changedAt_ = Time::UnscaledNow();
}

void Control::OnDisabled() {
  held_ = false;
  // A time long past makes Press give 0 at once, so a control that is shown again does not spring.
  changedAt_ = -1000;
}

void Control::Describe(Fields& f) {
  f("interactable", interactable);
  f("dimsWhenOff", dimsWhenOff);
  f("pressScale", pressScale);
  f("reach", reach);
  f("sound", sound);
}

void Control::JoinParts(WidgetParts& parts) { parts.control = this; }

void Button::OnPointerClick(const PointerEvent&) {
  if (!IsInteractable()) return;
  Clicked().Invoke(*this);
  onClick.Invoke();
}

void Toggle::SetOn(bool on) { Change(on, true); }
void Toggle::SetOnWithoutNotify(bool on) { Change(on, false); }
ToggleGroup* Toggle::Group() const { return group ? group.Get() : Object().GetInParents<ToggleGroup>(); }

// The new state is stored before the others are switched off, so their listeners already see this
// toggle on. The calls for the others pass false and so never reach the group again, which ends
// the recursion. Listeners of the others run before this toggle's own.
void Toggle::Change(bool on, bool notify) {
  const bool changed = std::exchange(isOn_, on) != on;
  Show();
  if (const ToggleGroup* members = Group(); members && on) {
    for (Toggle* other : members->Toggles()) {
      if (other != this) other->Change(false, notify);
    }
  }
  if (changed && notify) onValueChanged.Invoke(on);
}

void Toggle::Show() {
  if (whenOn) whenOn->SetActive(isOn_);
  if (whenOff) whenOff->SetActive(!isOn_);
}

void Toggle::OnPointerClick(const PointerEvent&) {
  // A tap on the toggle that is on, in a group that must keep one on, is dropped before Clicked,
  // so it makes no click either.
  if (!IsInteractable() || (isOn_ && Group() && !Group()->allowSwitchOff)) return;
  Clicked().Invoke(*this);
  SetOn(!isOn_);
}

// Describe hands over isOn_ itself, past Change, so the two objects are brought in line with it
// here.
void Toggle::OnEnabled() { Show(); }

void Toggle::Describe(Fields& f) {
  Control::Describe(f);
  f("isOn", isOn_);
  f("whenOn", whenOn);
  f("whenOff", whenOff);
  f("group", group);
}

std::vector<Toggle*> ToggleGroup::Toggles() const {
  // The search starts at the root because a toggle may name a group that is not above it. Inactive
  // toggles count too, or a hidden one could stay on beside another.
  std::vector<Toggle*> toggles = Object().Root().GetAllInChildren<Toggle>(Inactive::Include);
  std::erase_if(toggles, [this](const Toggle* toggle) { return toggle->Group() != this; });
  return toggles;
}

Toggle* ToggleGroup::ActiveToggle() const {
  const std::vector<Toggle*> toggles = Toggles();
  const auto on = std::ranges::find_if(toggles, &Toggle::IsOn);
  return on == toggles.end() ? nullptr : *on;
}

void ToggleGroup::SetAllTogglesOff() {
  // This goes past allowSwitchOff, which only limits taps, and it notifies the listeners of each
  // toggle that was on.
  for (Toggle* toggle : Toggles()) toggle->SetOn(false);
}

void Slider::SetValue(float value) {
  const float before = value_;
  SetValueWithoutNotify(value);
  // The stored values are compared, not the one given: 5 on a slider already at its maximum of 1
  // invokes nothing.
  if (value_ != before) onValueChanged.Invoke(value_);
}

void Slider::SetValueWithoutNotify(float value) {
  // Rounding comes before clamping, so the limits hold even when they are not whole: with a
  // maximum of 2.5, 2.7 rounds to 3 and ends as 2.5.
  value_ = std::min(std::max(minValue, wholeNumbers ? std::round(value) : value), maxValue);
  const float t = InverseLerp(minValue, maxValue, value_);
  if (fill) fill->SetAnchors({}, vertical ? Vec2(1, t) : Vec2(t, 1));
  const Vec2 point = vertical ? Vec2(0.5f, t) : Vec2(t, 0.5f);
  if (handle) handle->SetAnchors(point, point);
}

void Slider::OnPointerDown(const PointerEvent& event) {
  Control::OnPointerDown(event);
  // A press counts as a first drag, so the value jumps to the touched point without any movement.
  OnDrag(event);
}

void Slider::OnDrag(const PointerEvent& event) {
  if (!IsInteractable()) return;
  // The handle's anchors are fractions of its parent, so that parent is the track to measure
  // against; without a handle it is the slider's own rectangle.
  const Placement track = handle ? LocateParent(handle->Object()) : Locate(Object());
  const int axis = vertical ? 1 : 0;
  const float t = InverseLerp(track.rect.min[axis], track.rect.max[axis], track.toScreen.Inverse(event.position)[axis]);
  SetValue(Lerp(minValue, maxValue, t));
}

void Slider::Describe(Fields& f) {
  Control::Describe(f);
  f("value", value_);
  f("minValue", minValue);
  f("maxValue", maxValue);
  f("wholeNumbers", wholeNumbers);
  f("vertical", vertical);
  f("fill", fill);
  f("handle", handle);
}

}  // namespace Engine
