/*
 * Fills two kinds of popup on entry, one from a caller's message and one from a fixed table of
 * power-up texts. Both read their state parameters, write them into the screen, wire the buttons
 * and only then run the base entry. Whichever way the player dismisses them, the popup closes
 * first and the caller's callback runs after it.
 */
#include "menus/popups/message_popups.h"

#include "framework/routines.h"
#include "shell/state_parameters.h"

namespace Uvro {
namespace {

struct Explanation {
  std::string_view title, message;
};

// By TorrikPowerupType.
constexpr std::array<Explanation, 4> kExplanations{{
    {"RIMU SEED", "COLLECT RIMU SEEDS TO AUTOMATICALLY ACTIVATE THE TORRIK ATTRACT POWERUP"},
    {"TORRIK",
     "SAVING A TORRIK GIVES YOU AN EXTRA LIFE FOR A SHORT PERIOD OF TIME. YOU CAN INCREASE IT’S DURATION BY UPGRADING "
     "IT IN THE SHOP."},
    {"POROPORO SEED",
     "AMAZING! THIS POWER UP MAKES YOU FASTER AND INVINCIBLE FOR A SHORT PERIOD OF TIME. YOU CAN INCREASE IT’S "
     "DURATION BY UPGRADING IT IN THE SHOP."},
    {"LOOT EGG", "OH WOW! THIS VERY RARE OCURRENCE WILL GIVE YOU SOME FREE ITEMS."},
}};

}  // namespace

void SimplePopup::Describe(Fields& f) {
  MenuScreen::Describe(f);
  f("message", message);
  f("confirm", confirm);
  f("confirmText", confirmText);
  f("rayblockerButton", rayblockerButton);
}

void SimplePopupState::OnEnter() {
  PlayPopupSound();
  const auto parameters = GetParameter<SimplePopupStateParameters>();
  // The button, the timer and the background share this one action, so each ends in the same close
  // and callback.
  const Action confirm = [this] { OnConfirm(); };
  _callback = parameters.callback;
  _popup->message->text = parameters.message;
  // With no confirm text there is no button to press, so the popup closes itself after
  // autoCloseAfterSecs instead.
  _popup->confirm->SetActive(parameters.confirmText.has_value());
  if (parameters.confirmText) {
    _popup->confirmText->text = *parameters.confirmText;
    Wire(_popup->confirm, confirm);
  } else {
    StartRoutine(Routines::InvokeAfter(parameters.autoCloseAfterSecs, confirm));
  }
  // The background is wired either way; when it may not close the popup, it is simply not
  // interactable.
  _popup->rayblockerButton->interactable = parameters.closeOnBackground;
  Wire(_popup->rayblockerButton, confirm);
  PopupState::OnEnter();
}

void PowerupPopupScreen::Describe(Fields& f) {
  MenuScreen::Describe(f);
  f("title", title);
  f("message", message);
  f("iconImage", iconImage);
  f("iconSprites", iconSprites);
  f("confirmButton", confirmButton);
  f("rayblockerButton", rayblockerButton);
}

void PowerupPopupState::OnEnter() {
  PlayPopupSound();
  const auto parameters = GetParameter<PowerupPopupParameters>();
  // The type indexes both the texts and the screen's sprites, so the three must keep the same
  // order. A type past the end of either list throws from at() instead of showing a wrong entry.
  const auto type = static_cast<size_t>(parameters.powerupType);
  _popup->title->text = kExplanations.at(type).title;
  _popup->message->text = kExplanations.at(type).message;
  _popup->iconImage->sprite = _popup->iconSprites.at(type);
  for (const Ref<Button>& button : {_popup->confirmButton, _popup->rayblockerButton}) {
    Wire(button, [this, callback = parameters.callback] { CloseThen(callback); });
  }
  PopupState::OnEnter();
}

}  // namespace Uvro
