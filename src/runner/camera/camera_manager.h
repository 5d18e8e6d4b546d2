// Chooses the live virtual camera for each gameplay state.
#pragma once

#include <array>

#include "data/track/gameplay_state.h"
#include "engine/engine.h"

namespace Engine {
class Camera;
class Director;
class VirtualCamera;
}  // namespace Engine

namespace Uvro {

class WorldCurver;

class IntroSequence : public Component {
 public:
  Ref<Director> director;

  float Duration() const;
  void Describe(Fields& f) override;
};

}  // namespace Uvro

namespace Uvro::States {

class CameraManager : public Component {
 public:
  Ref<VirtualCamera> behind_in_lane, chaseTransition, chase, gameOver, three_quarters;
  Ref<IntroSequence> introSequence;

  void StartTransition(GameplayState behaviour);
  void ResetCamera();  // makes the live camera forget its damping, as after a rewind
  VirtualCamera* GetCamera(GameplayState behaviour) const;

  void Describe(Fields& f) override;
  void OnStarted() override;
  void OnFrame() override;

 private:
  std::array<VirtualCamera*, 5> cams() const;
  void ChangeLiveCam(VirtualCamera& live);
  void LeaveView();
  void EnterView(GameplayState behaviour);
  void EaseBaseCurve(float seconds, float from, float to);
  Routine Swing(float from, float to, Ref<VirtualCamera> arrival);  // 0 is behind the hero and 1 ahead

  GameplayState _lastBehaviour = GameplayState::SINGLE_LANE;
  RoutineHandle _currentTransition;
  Ref<Camera> _mainCam;
  Ref<WorldCurver> _curver;
};

}  // namespace Uvro::States
