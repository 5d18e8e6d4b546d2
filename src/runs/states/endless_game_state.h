// An endless run: one life, and a ladder of rivals from the environment's distance leaderboard.
#pragma once

#include "runs/states/run_state.h"
#include "shell/state_parameters.h"

namespace Uvro {

class EndlessGameState : public RunState {
 public:
  static constexpr char kDefaultScene[] = "Forest_EndlessMode";

  void Initialize() override { endlessSc = LoadScreen<EndlessGameScreen>(); }
  void OnEnter() override;
  void OnExit() override;

 private:
  RunScreen& Hud() const override { return *endlessSc; }
  std::string SceneName() const override { return _run.sceneName; }
  Course ChooseCourse() override;
  Routine BeforeTrackBuilt() override;
  void UpdateUI() override;
  void OnHeroDied() override;
  void PushPauseOverlay() override;
  void ShowScoreCard() override;
  void StartOver() override;

  void LoadLadderLeaderboard(std::string playerId);  // the rivals ahead of that player, when it is time to ask
  void AskForRivalsWhenDue();
  Routine LoadLadderBar(std::string playerId);

  Ref<EndlessGameScreen> endlessSc;
  EndlessStateParameters _run{kDefaultScene, nullptr, {}};  // an entry without a record repeats the last run
  std::string _distanceLeaderboardId;
  bool _isPlayerInFirstPlace = false;
  bool _noRivalAhead = false;                // a reply of this run brought none, and no more are asked for
  std::optional<std::string> _rivalsAround;  // the player whose rivals are to be asked for next
  double _rivalsAskedAt = 0;                 // in unscaled seconds
  bool _noInternetRun = false;               // the connection was missing in some frame of this run
};

}  // namespace Uvro
