// The world's curve, and small helpers of the level's cameras.
#pragma once

#include "engine/animation/camera_rig.h"
#include "engine/animation/timeline.h"
#include "engine/engine.h"
#include "shell/common/singleton.h"

namespace Uvro {

class CharacterMovementController;

// Bends the world away while it is enabled. Strengths are thousandths of the shaders' values.
class WorldCurver : public SingletonPattern<WorldCurver> {
 public:
  float curveStrength = 0.01f, curveStrengthX = 0.01f;
  bool enableInGame = false, enableInEditor = false;
  float currentCurveStrength = 0, currentCurveStrengthX = 0;

  void ResetCurve();
  void ModifyCurveOverTime(float seconds, float value);

  void Describe(Fields& f) override;
  void OnCreated() override;
  void OnEnabled() override;
  void OnFrame() override { Send(currentCurveStrength, currentCurveStrengthX); }
  void OnDisabled() override { Send(0, 0); }

 private:
  void Send(float down, float sideways) const;

  int m_CurveStrengthID = 0, m_CurveStrengthIDX = 0;
};

// The cameras' target: it goes with the hero up a ramp and down a drop, but does not jump.
class DampedTracker : public Component {
 public:
  Ref<CharacterMovementController> movementController;
  Ref<SceneObject> torrik, trackedPosition;
  float dampingMult = 0;

  void Describe(Fields& f) override;
  void OnFixedStep() override;

 private:
  Vec3 _lastTrackedPosition;
  float _lastTorrikY = 0;
};

// Hides the main camera that was there before, for as long as this one exists.
class DisablePrevCamera : public Component {
 public:
  void OnStarted() override;
  void OnDestroyed() override;

 private:
  Ref<SceneObject> _mainCam;
};

class LockCameraAxis : public CameraExtension {
 public:
  bool lockX = false, lockY = false, lockZ = false;

  void Describe(Fields& f) override;
  void OnEnabled() override;
  void AfterBody(Vec3& position) override;
  bool OnTransitionFrom(VirtualCamera& previous) override;

 private:
  Vec3 _startingPosition;
};

class SmoothFollow : public Component {
 public:
  Ref<SceneObject> _destination;
  float _smoothTime = 0;

  void Describe(Fields& f) override;
  void OnFrame() override;

 private:
  Vec3 _velocity;
};

// A camera track that needs no binding: it drives whatever main camera the scene has.
class CameraRigAdvTrack : public CameraTrack {
 public:
  std::unique_ptr<Playable> CreatePlayable(Director& director) const override;
};

void BindToMainCamera(Director& director, const TimelineTrack& track);

}  // namespace Uvro
