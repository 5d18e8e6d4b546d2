// The score card, which ends a run of either kind: it stores and credits the result on entry, and removes the level
// scene when it is left. Winning the game's last level shows no card, and goes straight on to the level map.
#pragma once

#include <string>
#include <string_view>

#include "data/save/player_record.h"
#include "shell/menus_controller.h"
#include "shell/state_parameters.h"

namespace Uvro {

class GameOverScreen;
class TrackManager;

class GameOverState : public UvroMenuState {
 public:
  // A level's id in analytics events, or empty. The environment may be in any case; information points count as levels.
  static std::string GetAnalyticsId(std::string_view environment, int levelIndex);

  std::string GetNextTorrikAnimation(bool missionCompleted, bool isEndless, bool isPersonalBest);

  void Initialize() override;
  void OnEnter() override;
  void OnExit() override;
  void StopAudio() override;

 private:
  void SetupNormalMode();
  void SetupEndlessMode();
  void SwapButtons() { ShowButtons(true); }
  void UnSwapButtons() { ShowButtons(false); }
  void ShowButtons(bool won);
  Routine AnimateFeathers();
  Routine PoseBird(std::string animation);
  void ChooseCallToAction();

  bool CheckIfBest(const std::string& zoneName) const;
  void SaveFeathersAndTorriks(bool allUvroLetters) const;
  void SaveEndlessRunData(const std::string& zoneName) const;
  void StoreProgress() const;
  void ReportEndlessRunScore() const;
  void ReportMatch() const;

  void CheckSkipLevel();
  void OnTweet();
  void OnPledgeComplete(bool result, PledgeSocialTarget target);
  void SkipLevel();
  void ContinueAfterPledge();

  void RunAgain();
  void GotoLevelSelect(bool needsTransition, bool isEndLevel);
  void GotoMainMenu();
  void GoToLeaderboard();
  void Share();
  void AskToConnect(const std::string& message);

  Ref<GameOverScreen> _gameOverSc;

  // The run being scored
  GameOverStateParams _run;
  Ref<TrackManager> _trackManager;
  LevelProgress _progression;
  std::string _endCondition;
  bool _isTutorial = false;

  // These last from one run to the next.
  bool _winAnim = false, _loseAnim = false;  // whether the second pose is due
  int _prevZoneAndLevel = -1;
  int _numberOfRetries = 0;
};

}  // namespace Uvro
