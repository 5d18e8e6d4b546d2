/*
 * Gives popups their shared button handling, closing and back key. Wire records each button it
 * listens to, so that OnExit can take the listeners off again and a later entry does not add a
 * second set.
 */
#include "menus/popups/popup_state.h"

#include "shell/common/audio_manager.h"

namespace Uvro {

void PopupState::OnExit() {
  for (const Ref<Button>& button : std::exchange(_wired, {})) button->onClick.Remove(this);
  UvroMenuState::OnExit();
}

void PopupState::PlayPopupSound() const { AudioManager::Instance()->PlayAudio(AudioClips::UIPopup); }

void PopupState::Wire(Ref<Button> button, Action onClick) {
  button->onClick.Add(this, std::move(onClick));
  _wired.push_back(std::move(button));
}

void PopupState::Close() { Machine().PopSubState(Id()); }

void PopupState::CloseThen(Action callback) {
  Close();
  if (callback) callback();
}

// A popup with another substate in front of it leaves the back key to that one.
void PopupState::KeepBackKey() {
  if (Machine().SubStates().empty() || Machine().SubStates().back() != this) return;
  BackButtonHandler::Instance()->AssignCallback(WhileAlive(this, [this] { OnBackButtonPressed(); }), false);
}

// Both answers are stored before the buttons are wired, and either one may be empty.
void ConfirmationPopupState::Ask(Ref<Button> yes, Ref<Button> no, Action callback, Action noCallback) {
  PlayPopupSound();
  _callback = std::move(callback);
  _noCallback = std::move(noCallback);
  Wire(yes, [this] { ChooseYes(); });
  Wire(no, [this] { ChooseNo(); });
  PopupState::OnEnter();
}

}  // namespace Uvro
