// The gear above the maps, its panel, and the credits. The overlay stays pushed while its panel opens and closes.
#pragma once

#include "engine/ui/text.h"
#include "shell/menus_controller.h"

namespace Uvro {

class SettingsScreen : public MenuScreen {
 public:
  float MinVolume = -80, MaxMusicVolume = -9, MaxSFXVolume = 0;  // decibels
  std::shared_ptr<AudioMixer> mixer;
  Ref<Button> openSettingsButton, creditsButton, playerDataButton, privacyButton, aboutButton, socialButton;
  Ref<RectTransform> container;
  Ref<Toggle> sfxSlider, musicSlider;
  Ref<Button> torrikNormal, torrikSilver, torrikGold;  // may be absent: nothing wires them
  Ref<Text> versionText, playerIDText;

  void OnBtnInstgram();

  void Describe(Fields& f) override;
  void OnCreated() override;
};

// Initialize must run first, since the other steps reach the screen through _settingsSc and take
// the volume limits it copied.
class SettingsState : public UvroMenuState {
 public:
  void Initialize() override;
  void OnEnter() override;
  void OnExecute() override;
  void OnExit() override;

 protected:
  // Back folds the panel and leaves the overlay itself pushed, so the gear remains.
  void OnBackButtonPressed() override { CloseSettings(); }

 private:
  void ShowPlayerId();
  static std::string StoredName();
  void OpenSettings();
  void UpdateUI();
  void CloseSettings();
  void HidePanel();
  void ShowCredits() { UvroController().PushSubState(GameStates::CREDITS); }
  void OnPlayerDataPressed() { UvroController().PushSubState(GameStates::PLAYER_DATA); }
  void OnPrivacyButtonPressed();
  void OnAboutButtonPressed();
  void MusicVolumeChangeValue(bool on);
  void MasterSFXVolumeChangeValue(bool on);

  Ref<SettingsScreen> _settingsSc;
  std::shared_ptr<AudioMixer> _mixer;
  float m_MusicVolume = 0, m_MasterSFXVolume = 0;  // decibels, as last applied
  // Initialize overwrites these with the screen's values, so tuning belongs in SettingsScreen and
  // not here.
  float k_MinVolume = -80, k_Music_MaxVolume = -9, k_SFX_MaxVolume = -9;
  // Size of the overlay stack when the panel opened. A larger stack later means that something
  // lies over the panel, and OnExecute then leaves the back key and the name alone.
  size_t _overlaysUnderPanel = 0;
};

class CreditsScreen : public MenuScreen {};

class CreditsState : public UvroMenuState {
 public:
  // The loaded screen isn't kept, because this state neither fills nor wires anything on it.
  void Initialize() override { LoadScreen<CreditsScreen>(); }

 protected:
  void OnBackButtonPressed() override { UvroController().PopSubState(GameStates::CREDITS); }
};

}  // namespace Uvro
