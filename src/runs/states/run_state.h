// What the quest and the endless run share: loading, the intro, the display, pausing, the power-up buttons and the end.
// Each entry loads a level scene next to the menus. Whoever takes the player out of the run unloads it.
#pragma once

#include <array>

#include "runs/states/run_screens.h"
#include "shell/menus_controller.h"

namespace Engine {
class Animator;
}

namespace Uvro {

class CharacterMovementController;
class TrackSegment;
namespace States {
class GameplayStateManager;
}

class RunState : public UvroMenuState {
 public:
  static constexpr int k_MaxLives = 3;
  static constexpr double POWER_UP_OFFSET_ACTIVATION_TIME = 1.5;  // between two uses of one button

  bool IsPlaying() const { return isRunning; }  // not while loading, in the intro, dead or asked something

  void Pause();
  void Resume(bool pRewind, bool pSkipCountdown = false);
  void ActivateRimu();  // uses the seed that the track holds

  // The power-ups that the player has bought.
  bool CanActivateSpecial(TorrikPowerupType type) const;
  void ActivateSpecial(TorrikPowerupType type);
  bool CanActivateSpecialRimu() const { return CanActivateSpecial(TorrikPowerupType::RimuSeed); }
  bool CanActivateSpecialPoroporo() const { return CanActivateSpecial(TorrikPowerupType::PoroporoSeed); }
  bool CanActivateSpecialOneUp() const { return CanActivateSpecial(TorrikPowerupType::OneUp); }
  void ActivateSpecialRimu() { ActivateSpecial(TorrikPowerupType::RimuSeed); }
  void ActivateSpecialPoroporo() { ActivateSpecial(TorrikPowerupType::PoroporoSeed); }
  void ActivateSpecialOneUp() { ActivateSpecial(TorrikPowerupType::OneUp); }

  void OnEnter() override;
  void OnFixedUpdate() override;
  void OnExecute() override;
  void OnExit() override;
  void StopAudio() override;

  void OnFrame() override;
  void OnApplicationFocus(bool focused) override;
  void OnApplicationPause(bool paused) override;

 protected:
  struct Course {
    std::shared_ptr<ZoneData> zone;
    std::shared_ptr<LevelDefinition> level;
    bool isFinalLevel = false;
  };

  virtual RunScreen& Hud() const = 0;
  virtual std::string SceneName() const = 0;
  virtual Course ChooseCourse() = 0;                 // throws when the zone list has no such level
  virtual Routine BeforeTrackBuilt() { return {}; }  // behind the loading panel
  virtual void OnTrackBuilt() {}
  virtual void UpdateUI();
  virtual void OnHeroDied() { EndWithoutRewind(); }
  virtual void PushPauseOverlay() = 0;
  virtual void ShowScoreCard() = 0;
  virtual void StartOver() = 0;

  static std::shared_ptr<LevelDefinition> LevelOf(const std::shared_ptr<ZoneData>& zone, int index);  // or throws

  CharacterMovementController& Hero() const;
  Animator& HeroAnimator() const;
  void ShowHeroDown(bool down);
  void HoldForPopup();
  void CancelCountdown();
  void EndWithoutRewind();

  Ref<TrackManager> _track;  // from the moment it is built until the state is left
  Ref<States::GameplayStateManager> _gameplayManager;
  bool isRunning = false;

 private:
  struct SpecialButton {
    Ref<Button> button;
    Ref<Text> counter;
  };

  Routine Begin();
  Routine LoadLevel(Course& course);
  void OfferWayBack();
  static void CheckZoneDependentActivation(Zones zone);
  void WireHud();
  Routine PlayIntro(Zones environment);
  void StartAudio(Zones environment);
  void HandleStateChange(TrackSegment& segment);

  bool TakesInput() const;  // whether the run may be paused, or a bought power-up spent
  Routine WaitBeforeStart(float countDown);
  Routine WaitForGameOver();

  SpecialButton ButtonOf(TorrikPowerupType type) const;
  void UpdateSeedCounter();
  void UpdatePowerupCountdown();

  std::array<double, 3> _timeLastActivated{};  // by TorrikPowerupType
  RoutineHandle _countDown;
  float _pitchBeforeCountdown = 1;
  bool _ending = false;
  bool _restartStride = false;  // the hero stands idle until a countdown has run to its end
};

}  // namespace Uvro
