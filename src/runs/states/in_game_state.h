// A quest level: missions, one rewind for a right answer, and the offer to run on for the missing letters.
#pragma once

#include "runs/states/run_state.h"
#include "runs/widgets/mission_widgets.h"

namespace Uvro {

// Decides which mission the popup shows next.
class MissionReports {
 public:
  using Entry = std::shared_ptr<MissionAndProgress>;

  std::vector<Entry> entries;  // the open missions

  // The first that has advanced, or the first of all when `last` was just completed. Drops the completed ones.
  Entry FindNextMissionToDisplay(const LevelMission* last);
  void UpdateLastProgressOfAll();

 private:
  bool _isVeryFirstReport = true;
};

class InGameState : public RunState {
 public:
  static constexpr char k_InGameScene[] = "InGame";

  void Initialize() override { ingameSc = LoadScreen<InGameScreen>(); }
  void OnEnter() override;

 private:
  RunScreen& Hud() const override { return *ingameSc; }
  std::string SceneName() const override { return k_InGameScene; }
  Course ChooseCourse() override;
  void OnTrackBuilt() override;
  void OnHeroDied() override;
  void PushPauseOverlay() override;
  void ShowScoreCard() override;
  void StartOver() override;

  std::shared_ptr<ZoneData> ChooseTutorial() const;

  Routine ShowQuestionPopup();
  void CorrectAnswer();
  void WrongAnswer() { EndWithoutRewind(); }
  void RunOnWithOneLife();

  void OnMissionsCompleted();
  void ContinueUvroLetter();
  void EndRun();
  void OnAllMissionsCompleted();
  void OnLevelComplete();

  void OnFirstTimePowerupGrabbed(TorrikPowerupType type);
  void ContinuePowerupPopup();
  void ShowUvroLettersPopup();

  Routine UpdateMissionTracker();
  Routine UpdateMissionProgress();

  Ref<InGameScreen> ingameSc;
  Zones _currentEnvironment = Zones::FOREST;
  bool isFinalLevel = false;
  bool _answeredQuestionCorrectly = false;  // holds for every retry of the level
  int _retriesRemaining = 1;
  bool _askedForExtraTime = false;
  bool _waitingForOutroEnd = false;
  bool _completedWhileDown = false;
};

}  // namespace Uvro
