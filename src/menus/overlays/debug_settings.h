// The developers' gear and its panel of switches, which last until the game ends. With "showDebugSettings" on, the
// gear appears while the settings panel is open.
#pragma once

#include "engine/ui/input_field.h"
#include "shell/menus_controller.h"

namespace Uvro {

class DebugSettingsScreen : public MenuScreen {
 public:
  Ref<Button> openSettingsButton;
  Ref<RectTransform> container;
  // A toggle added here also needs a row in kBindings, or it is neither set from its flag nor
  // unwired when the panel closes.
  Ref<Toggle> unlockLevels, unlockDocks, disableMissions, showFPS, showPanelNames, unstackPowerups;
  Ref<InputField> firebaseCodeArea;
  Ref<Button> showNextCTAButton, showRatingReviewCTAButton, feathersButton;

  void Describe(Fields& f) override;
};

class DebugSettingsState : public UvroMenuState {
 public:
  void Initialize() override;
  void OnEnter() override;
  void OnExit() override;

 protected:
  // Back folds the panel but leaves the state pushed, so the gear stays and can open it again.
  void OnBackButtonPressed() override { CloseSettings(); }

 private:
  void OpenSettings();
  void UpdateUI();
  void CloseSettings();
  void RemovePanelListeners();
  // This handler and the five after it write straight into the shared config object; there is no
  // copy to apply or cancel later.
  void OnToggleUnlock(bool on) { Switches().unlockLevels = on; }
  void OnToggleUnlockDocks(bool on) { Switches().unlockEndlessDock = on; }
  void OnToggleDisableMissions(bool on) { Switches().disableMissions = on; }
  void OnToggleFPS(bool on) { Switches().showFPS = on; }
  void OnToggleShowNames(bool on) { Switches().showPanelNames = on; }
  void OnToggleUnstackPowerups(bool on) { Switches().unstackPowerups = on; }
  void ShowNextCTA() { UvroController().PushSubState(GameStates::CTA_POPUP); }
  void ShowRatingReviewCTA() { UvroController().PushSubState(GameStates::CTA_RATING_REVIEW_POPUP); }
  void AddFeathersToPlayer();
  // Returns a reference, so a write through it is seen by whoever reads config->debugSettings.
  // Needs both config and debugSettings to be set.
  DebugSettings& Switches() const { return *UvroController().config->debugSettings; }

  Ref<DebugSettingsScreen> _settingsSc;
};

}  // namespace Uvro
