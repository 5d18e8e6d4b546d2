// The overlays of a paused run. They leave the time scale to the run below them, and they save nothing.
#pragma once

#include "runs/states/run_screens.h"
#include "shell/menus_controller.h"
#include "shell/state_parameters.h"

namespace Uvro {

// The part common to both overlays. A subclass calls Open from its own OnEnter, after reading its
// parameters, and supplies the screen, the mission details and the two ways out.
class PauseState : public UvroMenuState {
 public:
  void OnExit() override;

 protected:
  // The end of the entry.
  void Open(RunScreen& hud, std::string levelScene, Action onResume);

 private:
  // Used by both Open and OnExit, so the screen must be loaded in Initialize, before the first
  // entry.
  virtual PauseScreen& View() const = 0;
  virtual void FillMissionInfo(const TrackManager& track) = 0;
  // This and ShowMap are called with the level scene already unloaded and the overlay popped, so
  // they have only the change of state left to do.
  virtual void StartRunAgain() = 0;
  virtual void ShowMap() = 0;

  void ShowHud(bool shown);
  void Resume();
  void Restart();
  void Home();
  void ActuallyRestart();
  void ActuallyGoHome();

  Ref<RunScreen> _hud;
  // The scene to unload when the run is restarted or left.
  std::string _levelScene;
  Action _onResume;
};

class InGamePauseState : public PauseState {
 public:
  void Initialize() override { _pauseSc = LoadScreen<InGamePauseScreen>(); }
  void OnEnter() override;

 private:
  PauseScreen& View() const override { return *_pauseSc; }
  void FillMissionInfo(const TrackManager& track) override { _pauseSc->ShowQuest(track); }
  void StartRunAgain() override;
  void ShowMap() override;

  Ref<InGamePauseScreen> _pauseSc;
};

class EndlessGamePauseState : public PauseState {
 public:
  void Initialize() override { _pauseSc = LoadScreen<EndlessGamePauseScreen>(); }
  void OnEnter() override;

 private:
  PauseScreen& View() const override { return *_pauseSc; }
  void FillMissionInfo(const TrackManager& track) override;
  void StartRunAgain() override;
  void ShowMap() override;

  Ref<EndlessGamePauseScreen> _pauseSc;
  // Replaced at every entry by the run that was paused.
  EndlessStateParameters _run;
};

}  // namespace Uvro
