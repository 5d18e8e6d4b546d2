// What the score card stores, and what it tells the services.
#include "data/constants.h"
#include "data/save/player_data.h"
#include "data/save/save_load_manager.h"
#include "engine/core/ascii.h"
#include "engine/storage/preferences.h"
#include "runner/run_context.h"
#include "runner/track/track_manager.h"
#include "runs/score_card/game_over_state.h"
#include "services/analytics/firebase_manager.h"
#include "services/cloud/playfab_manager.h"
#include "shell/common/helpers.h"

namespace Uvro {
namespace {

// Each zone keeps its own pair of distances, because its name completes the key. A zone whose name
// changes starts again without a best.
constexpr char kBestDistance[] = "BEST_DISTANCE_", kLastDistance[] = "LAST_DISTANCE_";  // and the zone's name

using LevelIds = std::array<const char*, 11>;
// The position in a table is the level index that GetAnalyticsId is given, so forest index 2 is
// 4_info-point-1. The leading numbers run on through the three tables, and an entry put in or
// taken out shifts the ids of all the levels after it in that table.
constexpr LevelIds kForestIds{"2_forest-1",     "3_forest-2",  "4_info-point-1", "5_forest-3",
                              "6_info-point-2", "7_forest-4",  "8_forest-5",     "9_info-point-3",
                              "10_forest-6",    "11_forest-7", "12_forest-8"};
constexpr LevelIds kCoastlineIds{"13_coastline-1",  "14_coastline-2",  "15_info-point-4", "16_coastline-3",
                                 "17_coastline-4",  "18_info-point-5", "19_coastline-5",  "20_coastline-6",
                                 "21_info-point-6", "22_coastline-7",  "23_coastline-8"};
constexpr LevelIds kCityIds{"24_City-1", "25_City-2", "26_info-point-7", "27_City-3", "28_City-4", "29_info-point-8",
                            "30_City-5", "31_City-6", "32_info-point-9", "33_City-7", "34_City-8"};

constexpr auto OnSuccessfulSubmission = [](const auto& /*result*/) {};

void OnFailedSubmission(const PlayFabError& error) {
  Log::Warning("Something went wrong with your Score Submission call. Here's some debug information:");
  Log::Error(error.FullReport());
}

}  // namespace

// A disk that takes no save file must not keep the player from the card.
void GameOverState::StoreProgress() const {
  // The player's record is changed before the guarded save, so it holds the result even when the
  // save fails. An endless run has no level to mark but is saved all the same. SkipLevel calls
  // this again after setting missionCompleted by hand.
  PlayerData& player = PlayerData::instance();
  const UvroMenusController& controller = UvroController();
  if (!_run.isEndless) player.SetLevelProgress(controller.currentZone, controller.currentLevel, _progression, true);
  Guarded("saving the run's result", [&player] { player.Save(); });
}

void GameOverState::SaveFeathersAndTorriks(bool allUvroLetters) const {
  const auto increase = [](const char* key, int amount) {
    Preferences::SetInt(key, Preferences::GetInt(key) + amount);
  };
  const int feathers = _trackManager->FeathersCollected();
  // This total takes only the feathers picked up on the run, and only once its key exists. With 30
  // feathers and a letters reward of 50 it grows by 30, while UpdateFeatherAmount is given 80.
  if (Preferences::HasKey(Constants::TotalFeathersCollected)) increase(Constants::TotalFeathersCollected, feathers);
  const int reward = allUvroLetters ? UvroController().config->uvroLettersReward : 0;
  SaveLoadManager::Instance->UpdateFeatherAmount(feathers + reward, true);
  increase(Constants::Torriks, _trackManager->TorriksCollected());
}

bool GameOverState::CheckIfBest(const std::string& zoneName) const {
  // A zone that lacks either key counts as a best. Otherwise the run must go strictly further:
  // equalling 500 is no best. Once SaveEndlessRunData has stored this run as the best, the same
  // question is answered with no, so OnEnter asks first.
  return !Preferences::HasKey(kBestDistance + zoneName) || !Preferences::HasKey(kLastDistance + zoneName) ||
         Preferences::GetFloat(kBestDistance + zoneName) < _trackManager->worldDistance();
}

void GameOverState::SaveEndlessRunData(const std::string& zoneName) const {
  if (CheckIfBest(zoneName)) Preferences::SetFloat(kBestDistance + zoneName, _trackManager->worldDistance());
  Preferences::SetFloat(kLastDistance + zoneName, _trackManager->worldDistance());
}

void GameOverState::ReportEndlessRunScore() const {
  // Offline, nothing is submitted, though OnEnter has by then stored the distance on the device.
  if (!PlayFabManager::IsOnline()) return;
  const auto submit = [this](const char* statistic, int value) {
    // The environment completes the statistic's name, so each environment has its own three
    // boards. EndlessGameState builds the id of its distance board in the same way, and the two
    // must agree.
    PlayFabManager::Instance->SubmitScore(statistic + _run.currentEnvironment, value, OnSuccessfulSubmission,
                                          OnFailedSubmission);
  };
  submit(Constants::DistanceLeaderboard, _trackManager->DistanceTraveled());
  submit(Constants::FeatherLeaderboard, _trackManager->FeathersCollected());
  submit(Constants::TorriksLeaderboard, _trackManager->TorriksCollected());
}

void GameOverState::ReportMatch() const {
  if (!DeveloperSwitches().useFirebase || _isTutorial) return;
  SaveLoadManager& slot = *SaveLoadManager::Instance;
  // Doubled braces are literal ones to fmt, so the values 1, 2 and 3 give {1,2,3}.
  const std::string loadout = fmt::format("{{{},{},{}}}", slot.GetCurrentlyEquippedSkin(),
                                          slot.GetCurrentlyEquippedAccessory(), slot.GetCurrentlyEquippedEyewear());
  // Tier and level exclude each other: an endless forest run sends endlessforest with an empty
  // level, and a quest run sends an empty tier with the level's id.
  const std::string tier = _run.isEndless ? "endless" + Ascii::ToLower(_run.currentEnvironment) : "";
  const std::string level =
      _run.isEndless ? "" : GetAnalyticsId(_run.currentEnvironment, UvroController().currentLevel);
  FirebaseManager::Instance->SendMatchEvent(Helpers::RandomString(8), tier, level, _trackManager->FeathersCollected(),
                                            Preferences::GetInt(Constants::Torriks), _trackManager->DistanceTraveled(),
                                            _endCondition, slot.GetFeathers(), loadout);
}

std::string GameOverState::GetAnalyticsId(std::string_view environment, int levelIndex) {
  const std::string name = Ascii::ToLower(environment);
  if (name == "tutorial") return "1_Tutorial";
  const LevelIds* ids = name == "forest"                   ? &kForestIds
                        : name == "coastline"              ? &kCoastlineIds
                        : name == "city" || name == "dock" ? &kCityIds
                                                           : nullptr;
  // An unknown environment or an index outside 0 to 10 gives an empty id. The signed std::ssize
  // keeps the comparison with an int index free of conversion to unsigned.
  return ids && levelIndex >= 0 && levelIndex < std::ssize(*ids) ? (*ids)[static_cast<size_t>(levelIndex)] : "";
}

}  // namespace Uvro
