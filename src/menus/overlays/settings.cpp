/*
 * Drives the settings overlay: a gear that opens a panel with sound switches, further pages and
 * the player's name. OpenSettings and CloseSettings bracket the panel's life, wiring the two sound
 * toggles and taking the debug overlay along. A changed toggle goes to the stored preferences, the
 * mixer and the player data together. OnExecute keeps some buttons in step with the connection
 * and, while nothing lies over the panel, renews the back key and the name.
 */
#include "menus/overlays/settings.h"

#include "clients/playfab.h"
#include "data/constants.h"
#include "data/save/player_data.h"
#include "engine/audio/audio.h"
#include "engine/core/log.h"
#include "engine/core/utf8.h"
#include "engine/storage/preferences.h"
#include "services/cloud/internet_manager.h"
#include "services/cloud/playfab_manager.h"
#include "shell/common/helpers.h"

namespace Uvro {

void SettingsScreen::OnBtnInstgram() { Constants::SocialURL.Open(); }

void SettingsScreen::Describe(Fields& f) {
  MenuScreen::Describe(f);
  f("_minVolume", MinVolume);
  f("_maxMusicVolume", MaxMusicVolume);
  f("_maxSFXVolume", MaxSFXVolume);
  f("mixer", mixer);
  f("openSettingsButton", openSettingsButton);
  f("creditsButton", creditsButton);
  f("playerDataButton", playerDataButton);
  f("privacyButton", privacyButton);
  f("aboutButton", aboutButton);
  f("socialButton", socialButton);
  f("container", container);
  f("sfxSlider", sfxSlider);
  f("musicSlider", musicSlider);
  f("torrikNormal", torrikNormal);
  f("torrikSilver", torrikSilver);
  f("torrikGold", torrikGold);
  f("versionText", versionText);
  f("playerIDText", playerIDText);
}

void SettingsScreen::OnCreated() {
  MenuScreen::OnCreated();
  // Wired once when the screen is created, not at each entry, which is why SettingsState::OnExit
  // leaves this button out of those it clears.
  socialButton->onClick.Add(this, &SettingsScreen::OnBtnInstgram);
}

void SettingsState::Initialize() {
  _settingsSc = LoadScreen<SettingsScreen>();
  HidePanel();
  _mixer = _settingsSc->mixer;
  // The screen's limits replace the state's own defaults: the effects maximum, for one, starts at
  // -9 and becomes 0 if the screen keeps its default.
  k_MinVolume = _settingsSc->MinVolume;
  k_Music_MaxVolume = _settingsSc->MaxMusicVolume;
  k_SFX_MaxVolume = _settingsSc->MaxSFXVolume;
}

void SettingsState::OnEnter() {
  UvroMenuState::OnEnter();
  HidePanel();
  SettingsScreen& screen = *_settingsSc;
  screen.openSettingsButton->onClick.Add(this, &SettingsState::OpenSettings);
  screen.creditsButton->onClick.Add(this, &SettingsState::ShowCredits);
  screen.privacyButton->onClick.Add(this, &SettingsState::OnPrivacyButtonPressed);
  screen.playerDataButton->onClick.Add(this, &SettingsState::OnPlayerDataPressed);
  screen.aboutButton->onClick.Add(this, &SettingsState::OnAboutButtonPressed);
  screen.versionText->text = fmt::format("VERSION {}", App::Version());
  ShowPlayerId();
}

void SettingsState::ShowPlayerId() {
  const std::string name = Helpers::InternetAvailable() ? PlayFabManager::Instance->DisplayName : StoredName();
  // An empty name leaves the label as it was. Otherwise a name such as kiwi is shown as PLAYER ID:
  // KIWI.
  if (!name.empty()) _settingsSc->playerIDText->text = "PLAYER ID: " + Utf8::ToUpper(name);
}

// Held to the service's limit, as a reply's name is. An older version stored a reply's whole, however long: that one is
// cut where it is stored, once, rather than copied at each frame that shows it.
std::string SettingsState::StoredName() {
  constexpr size_t kLimit = Clients::PlayFab::kMaxDisplayNameLength;
  std::string stored = Preferences::GetString(Constants::DisplayName, "PLAYER");
  // The limit itself is allowed: only a name at least one character longer is cut.
  if (Utf8::Length(stored) > kLimit) {
    Log::Warning("The stored display name is longer than the service's {} characters, and is cut", kLimit);
    stored = Utf8::Prefix(stored, kLimit);
    Preferences::SetString(Constants::DisplayName, stored);
  }
  return stored;
}

void SettingsState::OnExecute() {
  SettingsScreen& screen = *_settingsSc;
  // Without an internet manager the buttons keep the state they had.
  if (Playfab::InternetManager::Instance) {
    for (const auto& button : {screen.privacyButton, screen.playerDataButton, screen.aboutButton}) {
      button->interactable = Helpers::InternetAvailable();
    }
  }
  // While the panel is in front it keeps the back key, which a popup that came and went would have taken for good,
  // and follows the name, which the account screen may have changed.
  if (screen.container->Object().ActiveSelf() && Machine().SubStates().size() <= _overlaysUnderPanel) {
    BackButtonHandler::Instance()->AssignCallback(WhileAlive(this, [this] { CloseSettings(); }), false);
    ShowPlayerId();
  }
}

void SettingsState::OnExit() {
  const SettingsScreen& screen = *_settingsSc;
  for (const auto& button : {screen.openSettingsButton, screen.creditsButton, screen.playerDataButton,
                             screen.aboutButton, screen.privacyButton}) {
    button->onClick.Clear();
  }
  // The developers' gear belongs to the panel, and must not stay behind on the next screen.
  if (UvroController().IsSubstateActive(GameStates::DEBUG_SETTINGS)) CloseSettings();
  UvroMenuState::OnExit();
}

void SettingsState::OpenSettings() {
  if (_settingsSc->container->Object().ActiveSelf()) return;
  _settingsSc->container->SetActive(true);
  _settingsSc->sfxSlider->onValueChanged.Add(this, &SettingsState::MasterSFXVolumeChangeValue);
  _settingsSc->musicSlider->onValueChanged.Add(this, &SettingsState::MusicVolumeChangeValue);
  // Comes after the handlers are added, so if SetOn notifies, a handler merely applies the stored
  // choice again.
  UpdateUI();
  if (UvroController().config->showDebugSettings) UvroController().PushSubState(GameStates::DEBUG_SETTINGS);
  // Taken after the push above, so a debug overlay on the stack by then counts as under the panel.
  // With 3 counted, OnExecute holds the back key while the stack has 3 or fewer, and lets go when
  // a popup makes it 4.
  _overlaysUnderPanel = Machine().SubStates().size();
}

void SettingsState::UpdateUI() {
  // Only a stored 1 shows as on, which matches the handlers below: they store a bool, so on
  // becomes 1 and off becomes 0.
  _settingsSc->musicSlider->SetOn(Preferences::GetInt(Constants::MusicStatus) == 1);
  _settingsSc->sfxSlider->SetOn(Preferences::GetInt(Constants::SfxStatus) == 1);
}

void SettingsState::CloseSettings() {
  for (const auto& button : {_settingsSc->torrikNormal, _settingsSc->torrikSilver, _settingsSc->torrikGold}) {
    if (button) button->onClick.Clear();
  }
  HidePanel();
  // The back key and OnExit both close through here, so the debug overlay goes with the panel
  // either way.
  UvroController().PopSubState(GameStates::DEBUG_SETTINGS);
}

// Hides the panel and drops its listeners but leaves the debug overlay alone, so Initialize and
// OnEnter can use it to start from a closed panel. Clearing here lets the next OpenSettings add
// each listener just once.
void SettingsState::HidePanel() {
  _settingsSc->sfxSlider->onValueChanged.Clear();
  _settingsSc->musicSlider->onValueChanged.Clear();
  _settingsSc->container->SetActive(false);
}

void SettingsState::OnPrivacyButtonPressed() { Constants::PrivacyURL.Open(); }
void SettingsState::OnAboutButtonPressed() { Constants::AboutURL.Open(); }

void SettingsState::MusicVolumeChangeValue(bool on) {
  // With the screen's default limits, on gives -9 dB and off gives -80 dB: off is a very low
  // level, not a stopped track.
  m_MusicVolume = on ? k_Music_MaxVolume : k_MinVolume;
  Preferences::SetInt(Constants::MusicStatus, on);
  _mixer->SetFloat(UvroMenusController::k_MusicVolumeFloatName, m_MusicVolume);
  PlayerData::instance().musicVolume = m_MusicVolume;
}

void SettingsState::MasterSFXVolumeChangeValue(bool on) {
  // The default maximum here is 0 dB, which leaves the level unchanged, while music stays below
  // it.
  m_MasterSFXVolume = on ? k_SFX_MaxVolume : k_MinVolume;
  Preferences::SetInt(Constants::SfxStatus, on);
  _mixer->SetFloat(UvroMenusController::k_MasterSFXVolumeFloatName, m_MasterSFXVolume);
  PlayerData::instance().masterSFXVolume = m_MasterSFXVolume;
}

}  // namespace Uvro
