// How the hero is steered and filmed in each kind of stretch.
#pragma once

#include <vector>

#include "data/track/gameplay_state.h"
#include "runner/input_reader.h"
#include "runner/states/game_manager.h"

namespace Engine {
class ParticleSystem;
}
namespace Uvro {
class CharacterMovementController;
}

namespace Uvro::States {

class CameraManager;

class GameplayStateManager : public GameManager {
 public:
  Ref<CameraManager> cameraManager;
  InputReader inputReader;
  Ref<CharacterMovementController> movementController;

  void GotoIntro() { PushState(EnumName(GameplayState::INTRO)); }
  void GotoSingleLane() { SwitchState(EnumName(GameplayState::SINGLE_LANE)); }
  void GotoGameOver() { SwitchState(EnumName(GameplayState::GAME_OVER)); }
  void HandleStateChange(GameplayState pNewState);  // a new panel's wish; nothing when the last panel wished the same
  bool IsIn(GameplayState state) const { return topState() && topState()->GetName() == EnumName(state); }

  void Describe(Fields& f) override;
  void OnStarted() override;

 private:
  GameplayState _prevState = GameplayState::SINGLE_LANE;
};

// Entering one asks for its camera view.
class UvroState : public AState {
 public:
  Routine Enter(Ref<AState> from) override;
  Routine Exit(Ref<AState>) override { return {}; }
  std::string GetName() const override { return EnumName(_id); }

 protected:
  explicit UvroState(GameplayState id) : _id(id) {}
  GameplayStateManager& gmanager() const { return dynamic_cast<GameplayStateManager&>(*manager); }
  void Steer(int lanesPerRight) const;  // 0 holds the lane
  Routine MoveToMiddleLaneSoon();

 private:
  GameplayState _id;
};

class SingleLane : public UvroState {
 public:
  SingleLane() : UvroState(GameplayState::SINGLE_LANE) {}
  void Tick() override { Steer(1); }
};

// Filmed from ahead, so left and right are swapped.
class Chase : public UvroState {
 public:
  Chase() : UvroState(GameplayState::CHASE) {}
  std::vector<Ref<ParticleSystem>> dustParticles;

  Routine Enter(Ref<AState> from) override;
  Routine Exit(Ref<AState> to) override;
  void Tick() override { Steer(-1); }
  void Describe(Fields& f) override;
};

class ThreeQuarters : public UvroState {
 public:
  ThreeQuarters() : UvroState(GameplayState::THREE_QUARTERS) {}
  Routine Enter(Ref<AState> from) override;
  void Tick() override { Steer(0); }
};

class Intro : public UvroState {
 public:
  Intro() : UvroState(GameplayState::INTRO) {}
};

class Outro : public UvroState {
 public:
  Outro() : UvroState(GameplayState::OUTRO) {}
  Routine Enter(Ref<AState> from) override;  // lasts six seconds
};

class GameOver : public UvroState {
 public:
  GameOver() : UvroState(GameplayState::GAME_OVER) {}
};

// A volume near the end of a chase or three-quarters panel. It makes the rest of its panel an ordinary stretch, so
// that the camera is back behind the hero before the next panel's first obstacle.
class ViewEnd : public Component {
 public:
  void OnTriggerEnter(Collider&) override;
};

}  // namespace Uvro::States
