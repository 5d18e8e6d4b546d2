// One line of typed text. A tap focuses it; Return, Tab or a tap elsewhere ends the edit. Ctrl+V pastes.
#pragma once

#include <string>

#include "engine/ui/controls.h"
#include "engine/ui/text.h"

namespace Engine {

class InputField : public Control {
 public:
  InputField() { pressScale = 1; }

  std::string text;  // setting it raises no event
  bool masked = false;
  bool readOnly = false;
  int characterLimit = 256;
  Ref<Text> label;               // shows the text
  Ref<SceneObject> placeholder;  // shown while it is empty
  Ref<RectTransform> caret;      // a child of the label
  Ref<SceneObject> whenFocused;
  Event<const std::string&> onValueChanged, onEndEdit, onSubmit;

  bool IsFocused() const { return focused_; }
  void Focus();
  void Unfocus();

  void OnPointerClick(const PointerEvent& event) override;
  void OnLateFrame() override;
  void OnDisabled() override;
  void Describe(Fields& f) override;

 private:
  void Edit();
  void FocusNext();
  void Show();

  bool focused_ = false;
  int64_t focusedInFrame_ = 0;
  size_t cursor_ = 0;  // in characters
  double editedAt_ = 0;
};

}  // namespace Engine
