/*
 * Drives an endless run and its ladder of rivals, taken from an online distance leaderboard.
 * OnEnter clears what the last run left, and BeforeTrackBuilt makes the first request for rivals
 * and starts loading the bar. After that UpdateUI sends a waiting request when it is due and moves
 * the ladder and the bar. An emptied ladder asks for more rivals through OnStackEmpty, until
 * nobody is left ahead.
 */
#include "runs/states/endless_game_state.h"

#include "data/constants.h"
#include "engine/ui/text.h"
#include "runner/hero/character_collider.h"
#include "runner/hero/character_movement_controller.h"
#include "runner/track/track_manager.h"
#include "runs/widgets/ladder_controller.h"
#include "services/cloud/playfab_manager.h"
#include "shell/common/helpers.h"

namespace Uvro {
namespace {

constexpr int kFewestEntries = 10, kMostEntries = 100;
constexpr double kSecondsForLeaderboard = 1;
// The service limits the calls that a title makes for each player, and a board can keep sending rivals who are just
// ahead, or already behind.
constexpr double kSecondsBetweenRivalRequests = 5;

bool IsRealId(const std::string& playerId) { return !playerId.empty() && playerId != "Player"; }

void OnLeaderboardError(const PlayFabError& error) {
  Log::Error("Error loading a leaderboard: ");
  Log::Error(error.FullReport());
}

}  // namespace

void EndlessGameState::OnEnter() {
  if (const auto parameters = FindParameter<EndlessStateParameters>()) _run = *parameters;
  _noInternetRun = false;
  _noRivalAhead = false;
  _rivalsAround.reset();
  // Set back by a whole interval so that the first request is due at once: -5 + 5 is 0, which the
  // clock has already reached.
  _rivalsAskedAt = -kSecondsBetweenRivalRequests;
  _distanceLeaderboardId = Constants::DistanceLeaderboard + _run.currentEnvironment;

  LadderController& ladder = *endlessSc->ladderController;
  // OnExit removes this handler again; otherwise each entry would add another.
  ladder.OnStackEmpty.Add(this, &EndlessGameState::LoadLadderLeaderboard);
  ladder.ForgetRivals();
  ladder.SetPassedCanvas(0);
  // Comes last because ChooseCourse and BeforeTrackBuilt depend on the run and the board id set
  // above.
  RunState::OnEnter();
}

void EndlessGameState::OnExit() {
  _noInternetRun = false;
  endlessSc->ladderController->OnStackEmpty.Remove(this);
  endlessSc->ladderController->ClearCurrentMarkers();
  RunState::OnExit();
}

RunState::Course EndlessGameState::ChooseCourse() {
  const Course course{_run.zoneData, LevelOf(_run.zoneData, 0)};
  Log::Info("loading zone: {} | speed: {} | name: {}", course.zone->zoneName, course.zone->maxSpeedEndless,
            course.level->theme->themeName);
  return course;
}

Routine EndlessGameState::BeforeTrackBuilt() {
  LoadLadderLeaderboard(PlayFabManager::Instance->PlayFabID);
  // A head start for the rivals' answer, not a guarantee that it has come. The bar's routine is
  // then started without being awaited, so a request that gets no answer cannot hold up the track.
  co_await Seconds(kSecondsForLeaderboard);
  StartRoutine(LoadLadderBar(PlayFabManager::Instance->PlayFabID));
}

void EndlessGameState::LoadLadderLeaderboard(std::string playerId) {
  if (_noRivalAhead) return;
  // Only one request waits at a time, and a newer id replaces it. UpdateUI tries again until it is
  // due.
  _rivalsAround = std::move(playerId);
  AskForRivalsWhenDue();
}

void EndlessGameState::AskForRivalsWhenDue() {
  // A request sent at 12 seconds holds the next one back until 17. Unscaled time goes on counting
  // while the game's time is slowed or stopped.
  if (!_rivalsAround || Time::UnscaledNow() < _rivalsAskedAt + kSecondsBetweenRivalRequests) return;
  const std::string playerId = *std::exchange(_rivalsAround, std::nullopt);
  if (!PlayFabManager::IsOnline()) return;
  _isPlayerInFirstPlace = false;
  Log::Info("loading Leaderboard: {}. Around player? {}", _distanceLeaderboardId, Log::Quote(playerId));
  PlayFabManager& cloud = *PlayFabManager::Instance;
  const std::string ownId = cloud.PlayFabID;
  if (!IsRealId(ownId)) return;

  const auto takeRivals = WhileAlive(this, [this, ownId, playerId](const GetLeaderboardResult& result) {
    if (result.Leaderboard.empty()) return Log::Error("Error: Leaderboard empty or no players around current player.");
    std::vector<DistanceLadderInfo> rivals;
    // The entries are read from the top and cut at the player or at the id asked about, so only
    // those ahead remain: A, B, player, C gives A and B. A player at the top gives none, and so
    // counts as first.
    for (const PlayerLeaderboardEntry& entry : result.Leaderboard) {
      if (entry.PlayFabId == ownId || entry.PlayFabId == playerId) break;
      rivals.push_back({entry.PlayFabId, entry.StatValue});
    }
    // Rivals whom the run has already gone beyond are passed: the player leads those whom the board knows of.
    _noRivalAhead = rivals.empty() || !endlessSc->ladderController->SetupLadder(std::move(rivals));
    _isPlayerInFirstPlace = _noRivalAhead;
  });

  // Stamped on sending rather than on the answer, so slow or failed requests are spaced out too.
  _rivalsAskedAt = Time::UnscaledNow();
  // A topPlayerNumber of 3 asks for 10 entries, 20 for 40, and 80 for 100.
  const int count =
      std::clamp(2 * UvroController().config->ladderConfig->topPlayerNumber, kFewestEntries, kMostEntries);
  if (playerId == ownId) {
    cloud.LoadLeaderboardAroundPlayer(_distanceLeaderboardId, count, takeRivals, OnLeaderboardError);
  } else {
    cloud.LoadLeaderboardAroundPlayer(_distanceLeaderboardId, count, playerId, takeRivals, OnLeaderboardError);
  }
}

// After an error it waits until the run is left.
Routine EndlessGameState::LoadLadderBar(std::string playerId) {
  if (!PlayFabManager::IsOnline() || !IsRealId(playerId)) co_return;
  // The callbacks capture copies of these futures. Completing a copy wakes the routine waiting on
  // the original, so copies share one result.
  const Future<GetLeaderboardResult> own, top;
  const auto completes = [](Future<GetLeaderboardResult> answer) {
    return [answer](const GetLeaderboardResult& result) { answer.Complete(result); };
  };

  PlayFabManager::Instance->LoadLeaderboardAroundPlayer(_distanceLeaderboardId, 1, completes(own), OnLeaderboardError);
  const auto around = (co_await own).Leaderboard;
  const auto player = std::ranges::find(around, playerId, &PlayerLeaderboardEntry::PlayFabId);
  // A player who is not on the board yet starts the bar from 0, as does an empty board for the
  // leader below.
  const int playerDistance = player == around.end() ? 0 : player->StatValue;

  PlayFabManager::Instance->LoadLeaderboard(_distanceLeaderboardId, 1, completes(top), OnLeaderboardError);
  const auto leaders = (co_await top).Leaderboard;
  const int leaderDistance = leaders.empty() ? 0 : leaders.front().StatValue;
  endlessSc->ladderController->SetupBar(static_cast<float>(leaderDistance), static_cast<float>(playerDistance));
}

void EndlessGameState::UpdateUI() {
  RunState::UpdateUI();
  endlessSc->torrikText->text = std::to_string(_track->TorriksCollected());
  const CharacterCollider& body = *Hero().characterCollider;
  if (body.PowerupActive()) Log::Info("timer:{}", body.GetPowerupRemainingTime());

  LadderController& ladder = *endlessSc->ladderController;
  // Once set, this stays set until the state is left or entered again: a single check without a
  // connection hides the ladder for the rest of the run, even if the connection returns.
  _noInternetRun |= !Helpers::InternetAvailable();
  ladder.SetContainer(!_noInternetRun && !_isPlayerInFirstPlace);
  if (_noInternetRun) return;
  AskForRivalsWhenDue();
  if (_isPlayerInFirstPlace) {
    Log::Info("<color=green>Player in 1st place</color>");
  } else {
    ladder.UpdateLadderUI(_track->DistanceTraveled());
  }
  // The bar is still updated when the player leads, while the ladder is not.
  ladder.UpdateBar(_track->DistanceTraveled());
}

void EndlessGameState::OnHeroDied() {
  Log::Info("GAMEOVER");
  EndWithoutRewind();
}

void EndlessGameState::PushPauseOverlay() {
  UvroController().PushSubState(GameStates::ENDLESS_PAUSED,
                                EndlessGamePauseStateParams{endlessSc, _run.sceneName, _run.zoneData,
                                                            [this] { Resume(false); }, _run.currentEnvironment});
}

void EndlessGameState::ShowScoreCard() {
  UvroController().ChangeState(GameStates::GAME_OVER,
                               GameOverStateParams{true, _run.sceneName, _run.zoneData, _run.currentEnvironment});
}

// The target is the state already running, hence the forced change. The same parameters go back
// in, so the new run keeps its zone and environment.
void EndlessGameState::StartOver() { UvroController().ForceChangeState(GameStates::ENDLESS, _run); }

}  // namespace Uvro
