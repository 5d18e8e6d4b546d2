// Popups that tell the player something: a message, or what a power-up does.
#pragma once

#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "menus/popups/popup_state.h"

namespace Uvro {

class SimplePopup : public MenuScreen {
 public:
  Ref<Text> message;  // knows markup: a caller escapes text from outside
  Ref<Button> confirm;
  Ref<Text> confirmText;
  Ref<Button> rayblockerButton;

  void Describe(Fields& f) override;
};

class SimplePopupState : public PopupState {
 public:
  void Initialize() override { _popup = LoadScreen<SimplePopup>(); }
  void OnEnter() override;

 private:
  void OnConfirm() { CloseThen(_callback); }

  Ref<SimplePopup> _popup;
  Action _callback;
};

class PowerupPopupScreen : public MenuScreen {
 public:
  Ref<Text> title, message;
  Ref<Image> iconImage;
  std::vector<std::shared_ptr<Sprite>> iconSprites;  // by TorrikPowerupType
  Ref<Button> confirmButton, rayblockerButton;

  void Describe(Fields& f) override;
};

class PowerupPopupState : public PopupState {
 public:
  void Initialize() override { _popup = LoadScreen<PowerupPopupScreen>(); }
  void OnEnter() override;

 private:
  Ref<PowerupPopupScreen> _popup;
};

}  // namespace Uvro
