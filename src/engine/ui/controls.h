// Buttons, toggles and sliders. They animate in real time, so also while the game is paused.
#pragma once

#include <string>

#include "engine/core/event.h"
#include "engine/ui/pointer.h"
#include "engine/ui/rect_transform.h"

namespace Engine {

class Control : public Widget, public PointerHandler {
 public:
  bool interactable = true;  // when false it stops the pointer but does nothing
  bool dimsWhenOff = true;   // turns grey while not interactable
  float pressScale = 0.94f;  // 1 for no movement
  float reach = 0;
  std::string sound;  // passed to Clicked()

  static Event<Control&>& Clicked();  // of any button or toggle, ahead of its own listeners: for the click sound

  bool IsInteractable() const;  // also by the groups above it
  float Press() const;          // how far down it looks: 0 to 1, and a little below 0 as it springs back

  void OnPointerDown(const PointerEvent& event) override;
  void OnPointerUp(const PointerEvent& event) override;
  float Reach() const override { return reach; }
  void OnDisabled() override;
  void Describe(Fields& f) override;
  void JoinParts(WidgetParts& parts) override;

 private:
  bool held_ = false;
  double changedAt_ = -1000;
};

class Button : public Control {
 public:
  Event<> onClick;

  void OnPointerClick(const PointerEvent& event) override;
};

class ToggleGroup;

class Toggle : public Control {
 public:
  Ref<SceneObject> whenOn, whenOff;  // shown in that state only; either may be absent
  Ref<ToggleGroup> group;            // the nearest above it unless set
  Event<bool> onValueChanged;

  bool IsOn() const { return isOn_; }
  void SetOn(bool on);
  void SetOnWithoutNotify(bool on);
  ToggleGroup* Group() const;

  void OnPointerClick(const PointerEvent& event) override;
  void OnEnabled() override;
  void Describe(Fields& f) override;

 private:
  void Change(bool on, bool notify);
  void Show();

  bool isOn_ = false;
};

// At most one of its toggles is on.
class ToggleGroup : public Component {
 public:
  bool allowSwitchOff = false;  // whether a tap may switch the one that is on off

  std::vector<Toggle*> Toggles() const;
  Toggle* ActiveToggle() const;
  void SetAllTogglesOff();

  void Describe(Fields& f) override { f("allowSwitchOff", allowSwitchOff); }
};

// Also a progress bar, when it is not interactable.
class Slider : public Control {
 public:
  Slider() { pressScale = 1; }

  float minValue = 0, maxValue = 1;
  bool wholeNumbers = false;
  bool vertical = false;
  Ref<RectTransform> fill, handle;  // their anchors follow the value across their parents; either may be absent
  Event<float> onValueChanged;

  float Value() const { return value_; }
  void SetValue(float value);  // clamped
  void SetValueWithoutNotify(float value);

  void OnPointerDown(const PointerEvent& event) override;
  bool WantsDrag(const PointerEvent&) override { return IsInteractable(); }
  void OnDrag(const PointerEvent& event) override;
  void OnEnabled() override { SetValueWithoutNotify(value_); }
  void Describe(Fields& f) override;

 private:
  float value_ = 0;
};

}  // namespace Engine
