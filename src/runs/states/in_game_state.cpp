/*
 * Plays a quest level on top of the shared run: it chooses the course, follows the missions and
 * settles how the level ends. Once the track is built, two routines report mission progress while
 * messages on the track's blackboard call the handlers here. A death leads to a question and
 * either a rewind or the end; finished missions lead, sometimes by way of the letters offer, to
 * OnLevelComplete. The flags reset in OnEnter tie these paths together. A callback that lets the
 * hero run on must set isRunning before it calls Resume, because the countdown moves the track
 * only for a running hero.
 */
#include "runs/states/in_game_state.h"

#include "data/save/save_load_manager.h"
#include "runner/hero/character_collider.h"
#include "runner/hero/character_movement_controller.h"
#include "runner/objects/obstacles.h"
#include "runner/states/gameplay_states.h"
#include "runner/track/track_manager.h"
#include "runs/quiz/quiz_manager.h"
#include "runs/widgets/hud_widgets.h"
#include "services/analytics/firebase_manager.h"
#include "shell/state_parameters.h"

namespace Uvro {
namespace {

constexpr double kSecondsBeforeRewindOffer = 2;
constexpr double kSecondsPerPresentedMission = 3;
constexpr double kSecondsBetweenChecks = 1;
constexpr double kSecondsPerRareMission = 5;  // one that advances seldom keeps the popup for longer

// Takes index 0 to be the letters. The list must not be empty, since begin() + 1 would then lie
// past its end.
MissionList WithoutLetters(const MissionList& missions) { return {missions.begin() + 1, missions.end()}; }

// Capped at the goal, so a counter of 12 with a goal of 10 counts as 10 and further overshoot is
// no advance.
int ProgressOf(const LevelMission& mission) { return std::min(mission.Counter(), mission.Max()); }

}  // namespace

MissionReports::Entry MissionReports::FindNextMissionToDisplay(const LevelMission* last) {
  bool lastWasCompleted = false;
  // The predicate also notes whether the mission shown last is among those dropped, because after
  // the erase it can no longer be found in the list.
  std::erase_if(entries, [&](const Entry& entry) {
    const bool completed = entry->mission->WasCompleted();
    lastWasCompleted |= completed && entry->mission.get() == last;
    return completed;
  });

  Entry next;
  for (const Entry& entry : entries) {
    const int progress = ProgressOf(*entry->mission);
    bool wanted = lastWasCompleted;
    // With 3 on record and 5 reached, the entry has advanced and 5 is stored, so the next advance
    // needs 6. On the first call every entry counts as advanced, whatever its record.
    if (progress > entry->lastProgress || _isVeryFirstReport) {
      entry->lastProgress = progress;
      wanted = !entry->mission->IsTravelMission() || entries.size() == 1;  // the distance is always advancing
    }
    // The loop goes on after a choice, so that later entries still record their progress. The
    // mission shown last is passed over; if it is the only one left, the result is null and the
    // popup is left as it is.
    if (wanted && !next && entry->mission.get() != last) next = entry;
  }
  _isVeryFirstReport = false;
  return next;
}

// Sets the baseline once a mission has been chosen. Unlike the search, which after its first call
// only raises a record, this also lowers one whose counter has fallen, so that a new climb is
// noticed.
void MissionReports::UpdateLastProgressOfAll() {
  for (const Entry& entry : entries) entry->lastProgress = ProgressOf(*entry->mission);
}

// Starting

void InGameState::OnEnter() {
  const auto parameters = FindParameter<InGameStateParameters>();
  // An entry without a parameter counts as a first try. Only a repeated try keeps the right answer
  // given before.
  if (!parameters || parameters->firstTry) _answeredQuestionCorrectly = false;
  _retriesRemaining = 1;
  _askedForExtraTime = _waitingForOutroEnd = _completedWhileDown = false;
  // Comes last because the base entry starts the routine that loads and plays the level, and the
  // flags must be reset by then.
  RunState::OnEnter();
}

RunState::Course InGameState::ChooseCourse() {
  const UvroMenusController& controller = UvroController();
  const auto& zones = controller.zoneList->zones;
  const int zone = controller.currentZone;
  // An index outside the list gives null, which LevelOf turns into a ContentError that Begin
  // catches.
  const auto listed = zone >= 0 && zone < std::ssize(zones) ? zones[static_cast<size_t>(zone)] : nullptr;

  Course course;
  // Zone 0 is the tutorial: its data come from ChooseTutorial, and the list's own entry is
  // ignored.
  course.zone = zone == 0 ? ChooseTutorial() : listed;
  // Has to precede the reading of the theme below, since LevelOf throws unless both level and
  // theme exist.
  course.level = LevelOf(course.zone, controller.currentLevel);
  course.isFinalLevel = isFinalLevel = controller.IsOnFinalLevel();
  _currentEnvironment = course.level->theme->zone;
  return course;
}

std::shared_ptr<ZoneData> InGameState::ChooseTutorial() const {
  const ZoneList& zones = *UvroController().zoneList;
  if (!DeveloperSwitches().useFirebase) {
    Log::Info("Attention: Not using Firebase (Tutorial)");
    return zones.shortTutorial;
  }
  const bool isShort = RemoteConfig::GetBoolean(FirebaseManager::kShortTutorial);
  Log::Info("<color=red>Using short tutorial: {}</color>", isShort ? "True" : "False");
  return isShort ? zones.shortTutorial : zones.normalTutorial;
}

void InGameState::OnTrackBuilt() {
  StartRoutine(UpdateMissionTracker());
  StartRoutine(UpdateMissionProgress());
  Blackboard& board = _track->blackboard;
  board.Subscribe<AllMissionsCompletedMsg>(this, &InGameState::OnAllMissionsCompleted);
  board.Subscribe<MissionsCompletedMsg>(this, &InGameState::OnMissionsCompleted);
  board.Subscribe<PowerupGrabbedMsg>(this,
                                     [this](PowerupGrabbedMsg grabbed) { OnFirstTimePowerupGrabbed(grabbed.type); });
  board.Subscribe<LetterCollectedMsg>(this, &InGameState::ShowUvroLettersPopup);
}

void InGameState::PushPauseOverlay() {
  // The false means that an ordinary pause asks for no new stride; one still owed from a rewind is
  // kept by Resume.
  UvroController().PushSubState(GameStates::INGAME_PAUSED, InGamePauseStateParams{ingameSc, [this] { Resume(false); }});
}

// A death

void InGameState::OnHeroDied() {
  // The count starts at 1, so the first death offers a rewind and leaves 0, and the second ends
  // the run. With infiniteRewind the count simply goes on below zero.
  if (_retriesRemaining <= 0 && !DeveloperSwitches().infiniteRewind) return EndWithoutRewind();
  --_retriesRemaining;
  StartRoutine(ShowQuestionPopup());
}

Routine InGameState::ShowQuestionPopup() {
  co_await Seconds(kSecondsBeforeRewindOffer);
  UvroMenusController& controller = UvroController();
  const Action rewind = [this] { CorrectAnswer(); };
  // Someone who answered correctly in an earlier try of this level gets a plain REWIND button
  // instead of another question.
  if (_answeredQuestionCorrectly) {
    controller.PushSubState(GameStates::SIMPLE_POPUP,
                            SimplePopupStateParameters(controller.config->retryPopupMessage, "REWIND", rewind));
  } else {
    const auto question = QuizManager::Instance->GetRandomQuestion(QuestionDifficulty::Any);
    controller.PushSubState(
        GameStates::QUESTION_POPUP,
        QuestionPopupParameters("ANSWER CORRECTLY TO CONTINUE!", question, rewind, [this] { WrongAnswer(); }));
  }
  // The pause is lifted at the end of the countdown that CorrectAnswer starts.
  _track->SetPaused(true);
}

void InGameState::CorrectAnswer() {
  _answeredQuestionCorrectly = true;
  ShowHeroDown(false);
  if (!_gameplayManager->IsIn(GameplayState::CHASE)) _track->RewindTorrik();
  // Moving obstacles are cleared before the hero gets its life back, so none of them runs on into
  // the rewound hero.
  for (MovingObstacle* obstacle : FindComponents<MovingObstacle>()) obstacle->SilentDestroyIfMoving();
  RunOnWithOneLife();
  // Must follow RunOnWithOneLife: OnLevelComplete turns back unless isRunning is set. It also
  // cancels the countdown that was started a moment ago.
  if (_completedWhileDown) OnLevelComplete();
}

void InGameState::RunOnWithOneLife() {
  // The life comes before isRunning, because OnExecute takes a running hero without lives for a
  // new death.
  Hero().currentLife = 1;
  isRunning = true;
  HeroAnimator().Play(Character::s_IdleHash);
  Resume(true);
}

// The level's end

void InGameState::OnMissionsCompleted() {
  // Cleared first, so that every early return below leaves the track free to celebrate.
  _track->isAskingConfirmation = false;
  // For a hero whose death has been handled, OnLevelComplete only notes the completion, and the
  // rewind finishes the level later.
  if (Hero().currentLife <= 0) return OnLevelComplete();
  HeroAnimator().Play(Character::s_IdleHash);
  // If uvroLetterCheck were 2, one letter would end the run and two would bring the offer. The
  // offer is made once per entry, so the second completion ends the run.
  if (_track->LettersCollected() < UvroController().config->uvroLetterCheck || _askedForExtraTime) {
    Log::Info("<color=blue>Ending run.</color>");
    return OnAllMissionsCompleted();  // the track celebrates by itself when nobody is asking
  }
  _askedForExtraTime = true;
  _track->isAskingConfirmation = true;
  HoldForPopup();
  UvroController().PushSubState(
      GameStates::UVRO_POPUP,
      UVROPopupParams{_track->LettersCollected(), [this] { ContinueUvroLetter(); }, [this] { EndRun(); }});
}

// Time stands until the countdown ends: a hero caught in mid-jump would drop onto whatever it was clearing.
void InGameState::ContinueUvroLetter() {
  RunOnWithOneLife();
  _track->forceLetterSpawn = true;
  // Started on the track rather than on this state, so it is the track's StopAllRoutines in
  // RunState::OnExit that ends it.
  _track->StartRoutine(_track->CheckUvroMission());
}

void InGameState::EndRun() {
  Time::SetScale(1);
  // The popup had cleared this. Left false, it would make OnLevelComplete take the hero for one
  // who is down and wait for a rewind.
  isRunning = true;
  _track->PlayCelebration(false);
  OnAllMissionsCompleted();
}

// On the final level the message comes twice: before the ending's cut-scene, and after it.
void InGameState::OnAllMissionsCompleted() {
  // On the final level the first message turns the flag on and waits, and the second turns it off
  // and completes the level. On other levels it stays false, so the first message completes.
  _waitingForOutroEnd = isFinalLevel && !_waitingForOutroEnd;
  if (!_waitingForOutroEnd) OnLevelComplete();
}

void InGameState::OnLevelComplete() {
  // The track says it only once, so a hero who is down now finishes straight after the rewind.
  _completedWhileDown = !isRunning;
  if (!isRunning) return;
  // A countdown left running would lift the pause and reset the time scale in the middle of the
  // ending.
  CancelCountdown();
  Hero().characterCollider->m_Invincible = true;
  StopAudio();
  isRunning = false;
  EndWithoutRewind();
}

void InGameState::ShowScoreCard() {
  UvroController().ChangeState(GameStates::GAME_OVER,
                               GameOverStateParams{false, {}, nullptr, EnumName(_currentEnvironment)});
}

void InGameState::StartOver() { UvroController().ForceChangeState(GameStates::INGAME, InGameStateParameters{}); }

// Pick-ups

void InGameState::OnFirstTimePowerupGrabbed(TorrikPowerupType type) {
  // A hero who is down or has finished may still drop onto one. Closing the popup would set the track going again.
  if (!isRunning || Hero().currentLife <= 0) return;
  if (SaveLoadManager::Instance->GetGrabbedPowerup(type)) return;
  HoldForPopup();
  // Saved when the popup opens, not when it closes, so leaving the run meanwhile does not bring
  // the same popup again.
  SaveLoadManager::Instance->SetGrabbedPowerup(type);
  UvroController().PushSubState(GameStates::POWERUP_POPUP,
                                PowerupPopupParameters{type, [this] { ContinuePowerupPopup(); }});
}

void InGameState::ContinuePowerupPopup() {
  isRunning = true;
  // Skipping the countdown gives it a length of zero. The two lines below undo the hold of
  // HoldForPopup at once, without relying on that routine.
  Resume(false, true);
  _track->SetPaused(false);
  Time::SetScale(1);
}

void InGameState::ShowUvroLettersPopup() { ingameSc->letters->Show(_track->LettersCollected()); }

// Missions on the display

Routine InGameState::UpdateMissionTracker() {
  const MissionList missions = WithoutLetters(_track->levelMissions);
  // The -1 matches no count, so the first pass shows the tracker even with nothing completed. The
  // wait sits in the loop's step, so a continue still waits for a second.
  for (int lastCount = -1;; co_await Seconds(kSecondsBetweenChecks)) {
    const auto completed = static_cast<int>(std::ranges::count_if(missions, &LevelMission::WasCompleted));
    if (std::exchange(lastCount, completed) == completed) continue;
    ingameSc->missionProgressPopup->trackerUI->SetProgress(completed, static_cast<int>(missions.size()));
  }
}

Routine InGameState::UpdateMissionProgress() {
  MissionReports reports;
  for (const auto& mission : WithoutLetters(_track->levelMissions)) {
    reports.entries.push_back(std::make_shared<MissionAndProgress>(MissionAndProgress{mission}));
  }
  const Ref<MissionProgressPopup> popup = ingameSc->missionProgressPopup;
  popup->InitializePopup();

  RoutineHandle showing;
  // Presents each mission in turn before any progress is reported; three missions take nine
  // seconds.
  for (const auto& entry : reports.entries) {
    showing.Stop();
    showing = StartRoutine(popup->ShowCR(entry));
    co_await Seconds(kSecondsPerPresentedMission);
  }

  // Ends when the search has dropped the last completed mission. Between passes lastShown is only
  // compared; it is dereferenced just after it has been set.
  for (const LevelMission* lastShown = nullptr; !reports.entries.empty();) {
    double wait = kSecondsBetweenChecks;
    if (const auto next = reports.FindNextMissionToDisplay(lastShown)) {
      showing.Stop();
      showing = StartRoutine(popup->ShowCR(next));
      reports.UpdateLastProgressOfAll();
      lastShown = next->mission.get();
      if (!lastShown->IsFeathersMission() && !lastShown->IsTravelMission()) wait = kSecondsPerRareMission;
    }
    co_await Seconds(wait);
  }
}

}  // namespace Uvro
