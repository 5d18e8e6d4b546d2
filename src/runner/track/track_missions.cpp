// The run's missions, its counters and the ways to start a power-up.
#include "data/config/in_game_config.h"
#include "data/config/zone_list.h"
#include "data/save/player_data.h"
#include "runner/hero/character_collider.h"
#include "runner/hero/character_movement_controller.h"
#include "runner/missions/missions.h"
#include "runner/run_context.h"
#include "runner/track/track_manager.h"

namespace Uvro {
namespace {

// Both waits go to RunOnFor, during which the run carries on with the hero already invincible.
constexpr float kSecondsAfterMissions = 2;
constexpr float kSecondsAfterLetters = 1.5f;

// A pause or a popup may stop time in the very frame in which the wait runs out. The level must not end behind it.
Routine RunOnFor(float seconds) {
  co_await Seconds(seconds);
  co_await Until([] { return Time::Scale() > 0; });
}

}  // namespace

void TrackManager::AddMissions(const LevelDefinition& level) {
  // Slot 0 belongs to the letters, even when debug settings switch the other missions off.
  // CheckMissionCompletion and EndMissions read the letters through front() and start the rest at
  // index 1. A definition that yields no mission is left out, so two usable ones give a list of
  // three.
  levelMissions = {std::make_shared<CollectUvroLetters>()};
  if (!config->debugSettings->disableMissions) {
    for (const MissionDefinition& definition : {level.mission1, level.mission2, level.mission3}) {
      if (auto mission = Mission::GetMission(definition)) levelMissions.push_back(std::move(mission));
    }
  }
  for (const auto& mission : levelMissions) mission->Initialize(*this);
}

// Starts the mission at once, because it joins in the middle of a run. It stays out of
// levelMissions, so it neither delays the end of the level nor counts in its progress.
void TrackManager::AddTutorial(std::shared_ptr<LevelMission> mission) {
  mission->Initialize(*this);
  mission->RunStart();
  extraMissions.push_back(std::move(mission));
}

void TrackManager::UpdateMissions() {
  if (!_isLoaded) return;
  for (const auto& mission : levelMissions) mission->Update();
  for (const auto& mission : extraMissions) mission->Update();
}

Routine TrackManager::CheckMissionCompletion() {
  if (isEndless) co_return;
  co_await NextFrame();
  for (size_t i = 1; i < levelMissions.size(); ++i) {
    // The missions are awaited in turn, and one that is already complete when its turn comes costs
    // no real wait. The lambda holds its own shared pointer, so the mission outlives a change to
    // the list.
    co_await Until([mission = levelMissions[i]] { return mission->WasCompleted(); });
  }
  characterController->characterCollider->SetInvincibleExplicit(true);
  co_await RunOnFor(kSecondsAfterMissions);

  // Missing letters matter only on a normal level outside the tutorial zone.
  if (levelMissions.front()->WasCompleted() || InTutorialZone() || _finalLevel) {
    Log::Info("<color=red>BROADCASTING FINISHED ALL MISSIONS</color>");
    blackboard.Broadcast(AllMissionsCompletedMsg{});
  } else {
    Log::Info("<color=green>BROADCASTING MISSING MISSIONS</color>");
    blackboard.Broadcast(MissionsCompletedMsg{});
  }
  // The flag is read after the broadcast, so a listener that sets it straight away holds back the
  // finish. The final level ignores it.
  if (_finalLevel || !isAskingConfirmation) FinishLevel();
}

// Ends the level on the letters alone, without asking about the other missions. Starting it takes
// the explicit invincibility off again until the letters are complete.
Routine TrackManager::CheckUvroMission() {
  if (isEndless) co_return;
  characterController->characterCollider->SetInvincibleExplicit(false);
  co_await NextFrame();
  co_await Until([letters = levelMissions.front()] { return letters->WasCompleted(); });

  Log::Info("Checking for UVRO letters condition");
  characterController->characterCollider->SetInvincibleExplicit(true);
  co_await RunOnFor(kSecondsAfterLetters);
  blackboard.Broadcast(AllMissionsCompletedMsg{});
  FinishLevel();
}

void TrackManager::FinishLevel() {
  if (_finalLevel) {
    // ChooseNextSegment reads this flag the next time it is asked for a panel, and gives the
    // outro.
    _forceOutroSegment = true;
  } else if (characterController->currentLife > 0) {
    PlayCelebration(levelMissions.front()->WasCompleted());
  }
}

void TrackManager::PlayCelebration(bool pAllLettersCompleted) {
  characterController->PlayCelebration(pAllLettersCompleted);
}

LevelProgress TrackManager::EndMissions() {
  LevelProgress progress;
  // Without this return, begin() + 1 below would step past the end of an empty list.
  if (levelMissions.empty()) return progress;
  for (const auto& mission : levelMissions) mission->RunEnd();
  progress.missionCompleted = std::all_of(levelMissions.begin() + 1, levelMissions.end(),
                                          [](const auto& mission) { return mission->WasCompleted(); });
  // Letters count only on top of the missions: all letters with one mission still open gives false
  // for both.
  progress.uvroLettersCompleted = progress.missionCompleted && levelMissions.front()->WasCompleted();
  for (const auto& mission : extraMissions) mission->RunEnd();
  return progress;
}

void TrackManager::CollectSeed() {
  m_seedsCollected = std::min(m_seedsCollected + 1, MAX_SEEDS);
  PlaySound(AudioClips::CollectedSeed1);
}

bool TrackManager::ActivateRimu() {
  if (!CanActivateRimu()) return false;
  // The whole stock is spent. ActivateSpecialRimu alone starts the same power-up without checking
  // or using seeds.
  m_seedsCollected = 0;
  ActivateSpecialRimu();
  return true;
}

void TrackManager::ActivateSpecialRimu() { characterController->characterCollider->ActivateRimu(); }

void TrackManager::ActivateSpecialOneUp() {
  constexpr AudioClips kThanks[] = {AudioClips::CollectedTorrik1, AudioClips::CollectedTorrik2,
                                    AudioClips::CollectedTorrik3};
  ++m_TorriksCollected;
  characterController->characterCollider->GetExtraLife();
  PlaySound(kThanks[Random::Range(0, static_cast<int>(std::size(kThanks)))]);
}

bool TrackManager::ActivateSpecialPoroporo() {
  characterController->characterCollider->ActivateInvincibility();
  return true;
}

}  // namespace Uvro
