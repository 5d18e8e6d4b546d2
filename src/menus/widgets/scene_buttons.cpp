/*
 * Ties button clicks to their work: opening a page or loading a scene. The donate button also
 * reports the click and clears the saved mark that its callout marker reads, while the start
 * button saves the player's first press before the scene changes.
 */
#include "menus/widgets/scene_buttons.h"

#include <fmt/chrono.h>

#include "data/constants.h"
#include "data/save/player_data.h"
#include "data/save/save_load_manager.h"
#include "engine/backends/desktop.h"
#include "engine/net/identity.h"
#include "services/analytics/analytics_manager.h"
#include "services/analytics/firebase_manager.h"
#include "shell/common/helpers.h"

namespace Uvro {

void StandaloneDonateButton::OnCreated() {
  _donateButton = Get<Button>();
  _donateButton->onClick.Add(this, &StandaloneDonateButton::Donate);
  _donateCalloutMarker->RefreshState();
}

void StandaloneDonateButton::OnFrame() { _donateButton->interactable = Helpers::InternetAvailable(); }

// OnFrame sets this flag from the connection, so it is put back to true when the component stops.
void StandaloneDonateButton::OnDisabled() {
  if (_donateButton) _donateButton->interactable = true;
}

void StandaloneDonateButton::Donate() {
  // The offset is added first, so gmtime yields local clock time: 12:00 UTC at an offset of two
  // hours reads 14:00.
  const std::tm local = fmt::gmtime(std::chrono::system_clock::to_time_t(Time::UtcNow() + Time::LocalOffset()));
  const std::string eventId = fmt::format("{}-{:%Y-%m-%d %H:%M:%S}", NewGuid(), local);
  AnalyticsManager::Instance().SendEvent("AreaSelect:Donate:Clicked");
  Constants::AndroidDonateURL.Open();
  FirebaseManager::Instance->SendCTAEvent(eventId, FirebaseManager::CTA_EVENT::cta_donation,
                                          Constants::AndroidDonateURL.Address(),
                                          FirebaseManager::SCREEN_LOCATION::donate_button_main_menu);
  // The mark must be cleared before the refresh, which reads it back to hide the marker.
  SaveLoadManager::Instance->SetCalloutMark(Constants::CALLOUT_DONATE_CTA, false);
  _donateCalloutMarker->RefreshState();
}

void StartButton::StartGame() {
  if (PlayerData& player = PlayerData::instance(); player.ftueLevel == 0) {
    player.ftueLevel = 1;
    Guarded("saving", [&] { player.Save(); });
    Log::Info("First interaction: start_button_pressed");  // our engine has no analytics service to report it to
  }
  Scenes::Load("main", LoadMode::Single);
}

void LevelLoader::OnCreated() {
  // Reads sceneName at the press, so a later change to the field counts.
  Get<Button>()->onClick.Add(this, [this] { LoadLevel(sceneName); });
}

void OpenURL::OpenURLOnClick() { App::TheDesktop().OpenUrl(websiteAddress); }

}  // namespace Uvro
