/*
 * Runs the title from loading to the first choice of screen. Load fills the bar, waits for the
 * zone list, writes missing preferences and then either starts the game itself or hands over to
 * the start button. Both ways end in StartGame, which applies the debug switches and picks the map
 * or the tutorial. The steps in Load depend on each other, since the check of old progress needs
 * the zone list.
 */
#include "menus/title/title_screen.h"

#include "data/constants.h"
#include "data/save/player_data.h"
#include "data/save/save_load_manager.h"
#include "engine/storage/preferences.h"
#include "framework/routines.h"
#include "services/analytics/firebase_manager.h"
#include "services/cloud/internet_manager.h"
#include "shell/state_parameters.h"

namespace Uvro {
namespace {

constexpr float kLeastLoadingSeconds = 1;
constexpr float kFullBarSeconds = 0.5f;  // when the title starts by itself, the full bar is the player's only sign

// Earlier versions kept no preferences for the endless environments; a finished zone stands for them.
struct OldUnlock {
  size_t zone;
  const char* environment;
  const char* preference;
};
// Keep the zones ascending: CheckForOldProgress stops at the first one out of range, and would
// miss a smaller zone listed after it.
constexpr OldUnlock kOldUnlocks[] = {
    {1, "FOREST", Constants::SceneNames[2]},
    {2, "COASTLINE", Constants::SceneNames[3]},
    {3, "CITY", Constants::GameComplete},
};

}  // namespace

void TitleScreen::Describe(Fields& f) {
  MenuScreen::Describe(f);
  f("loadingInfo", loadingInfo);
  f("loadingBar", loadingBar);
  f("startButton", startButton);
}

void TitleScreenState::OnEnter() {
  Playfab::InternetManager::Instance->canCheckInternet = true;
  StartRoutine(Load());
  UvroController().PopSubState(GameStates::SETTINGS);
  UvroController().PopSubState(GameStates::RESOURCES);
  UvroMenuState::OnEnter();
}

void TitleScreenState::OnExit() {
  // SetupStart adds the handler each time it offers the button. Without this, a return to the
  // title would leave the old handler next to the new one.
  _titleSc->startButton->onClick.Clear();
  UvroMenuState::OnExit();
}

Routine TitleScreenState::Load() {
  _titleSc->startButton->SetActive(false);
  ShowLoading(true);
  // The bar runs full over the first second and then shows the zone list's load, whose progress starts again at 0:
  // it shows the most that either has reached, so that it never goes back.
  const auto fill = [bar = _titleSc->loadingBar, shown = std::make_shared<float>(0.0f)](float fraction) {
    *shown = std::max(*shown, fraction);
    // The maximum sits behind a shared pointer, so copies of this callback share it: 0.4 reported
    // after 0.7 still draws 0.7.
    bar->SetFillPercentage(*shown);
  };
  co_await Routines::EaseUnscaled(kLeastLoadingSeconds, fill);
  co_await UvroController().LoadZoneList(fill);
  // Has to follow the zone list, because the old-progress check compares saved rows with its level
  // counts and gives up when there is no list.
  SetDefaultPrefStore();
  if (StartsByItself()) {
    fill(1);
    co_await RealSeconds(kFullBarSeconds);
  }
  ShowLoading(false);
  SetupStart();
}

void TitleScreenState::ShowLoading(bool shown) {
  _titleSc->loadingInfo->SetActive(shown);
  _titleSc->loadingBar->SetActive(shown);
}

void TitleScreenState::SetDefaultPrefStore() {
  using namespace Constants;
  for (const char* key : {GameComplete, AllUvroStars, CheckedAllUvroStars, SceneNames[1], SceneNames[2], SceneNames[3],
                          TotalFeathersCollected, TotalFeathersSpent}) {
    // Only missing keys get 0; values from earlier runs stay.
    if (!Preferences::HasKey(key)) Preferences::SetInt(key, 0);
  }
  CheckForOldProgress();
}

void TitleScreenState::CheckForOldProgress() {
  const LevelTable& table = PlayerData::instance().levelsProgress;
  const auto& zoneList = UvroController().zoneList;
  if (!zoneList) return;
  for (const auto& [zone, environment, preference] : kOldUnlocks) {
    if (zone >= table.size() || zone >= zoneList->zones.size()) return;
    const auto& row = table[zone];
    // A row counts only if it is as long as the zone's list of levels and its last mission is
    // done. For a zone of 10 levels, a row of 8 is passed over, while a row of 10 with a completed
    // last entry unlocks the environment. The earlier entries are not looked at.
    if (row.empty() || row.size() != zoneList->zones[zone]->levels.size() || !row.back().missionCompleted) continue;
    Log::Info("Checked old progress: unlocking {} ENDLESS", environment);
    Preferences::SetInt(preference, 1);
  }
}

bool TitleScreenState::StartsByItself() const {
  // The switch is tested first, so the remote value is not read when Firebase is turned off.
  return UvroController().config->debugSettings->useFirebase &&
         RemoteConfig::GetBoolean(FirebaseManager::kAutoSplashScreen);
}

void TitleScreenState::SetupStart() {
  const bool useFirebase = UvroController().config->debugSettings->useFirebase;
  const bool startAtOnce = StartsByItself();
  if (useFirebase) {
    Log::Info("Setting AutoScreen: {}", startAtOnce ? "True" : "False");
  } else {
    Log::Info("Attention: Not using Firebase");
  }

  _titleSc->startButton->SetActive(!startAtOnce);
  if (startAtOnce) {
    StartGame();
  } else {
    _titleSc->startButton->onClick.Add(this, &TitleScreenState::StartGame);
  }

  FirebaseManager& firebase = *FirebaseManager::Instance;
  // Reporting comes last, so a Firebase that is not initialized ends only this part, after the
  // start has been arranged.
  if (!firebase.FirebaseInitialized) return Log::Error("Error: Firebase is not initialized.");
  if (!useFirebase) return;
  firebase.SendInitEvent(SaveLoadManager::Instance->GetFeathers());
  firebase.SendClientInitEvent();
}

void TitleScreenState::StartGame() {
  UvroMenusController& controller = UvroController();
  const DebugSettings& switches = *controller.config->debugSettings;
  PlayerData& player = PlayerData::instance();

  // Saves only when a flag has to change, so later starts with the switch on write nothing here.
  if (switches.disablePledge && !(player.madePledge && player.madeUnlockPledge)) {
    player.madePledge = player.madeUnlockPledge = true;
    Guarded("saving", [&] { player.Save(); });
  }
  if (switches.skipTutorial && !player.tutorialDone) {
    player.tutorialDone = true;
    player.SetLevelProgress(0, 0, {.missionCompleted = true}, true);
    Guarded("saving", [&] { player.Save(); });
  }

  if (player.tutorialDone) {
    controller.ChangeState(GameStates::LOCATION_VIEW);
  } else {
    // Zone 0, level 0 is the tutorial, the same pair that the skip above marks as completed.
    controller.currentZone = controller.currentLevel = 0;
    controller.ChangeState(GameStates::INGAME, InGameStateParameters{.firstTry = true});
  }
}

}  // namespace Uvro
