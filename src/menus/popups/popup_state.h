// What popups share. A popup closes itself before it runs its caller's callback, so the callback may push it again.
#pragma once

#include "shell/menus_controller.h"

namespace Uvro {

class PopupState : public UvroMenuState {
 public:
  void OnExit() override;  // also removes the listeners of the buttons that were wired

 protected:
  void PlayPopupSound() const;
  void Wire(Ref<Button> button, Action onClick);  // until the popup closes
  void Close();
  void CloseThen(Action callback);  // which may be empty
  // Call it each frame: while in front, it takes the back key back from a popup that came and went.
  void KeepBackKey();

 private:
  std::vector<Ref<Button>> _wired;
};

// A question with two answers.
class ConfirmationPopupState : public PopupState {
 protected:
  // The end of the entry, once the screen is filled.
  void Ask(Ref<Button> yes, Ref<Button> no, Action callback, Action noCallback);

 private:
  void ChooseYes() { CloseThen(_callback); }
  void ChooseNo() { CloseThen(_noCallback); }

  Action _callback, _noCallback;
};

}  // namespace Uvro
