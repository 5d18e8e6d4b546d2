/*
 * Bends the world through shader values and steers the level's cameras. WorldCurver keeps a base
 * strength and a live one, and sends the live one to the shaders each frame. The other components
 * work on positions: one eases a target's height, one holds chosen axes still, one follows
 * smoothly. The timeline track finds its camera rig when its playable is created.
 */
#include "runner/camera/camera_components.h"

#include "engine/animation/tween.h"
#include "engine/render/atmosphere.h"
#include "engine/render/camera.h"
#include "runner/hero/character_movement_controller.h"
#include "runner/run_context.h"

namespace Uvro {

void WorldCurver::Describe(Fields& f) {
  SingletonPattern::Describe(f);
  f("curveStrength", curveStrength);
  f("curveStrengthX", curveStrengthX);
  f("enableInGame", enableInGame);
  f("enableInEditor", enableInEditor);
}

void WorldCurver::OnCreated() {
  SingletonPattern::OnCreated();
  ResetCurve();
}

void WorldCurver::OnEnabled() {
  m_CurveStrengthID = ShaderGlobals::Id("_CurveStrength");
  m_CurveStrengthIDX = ShaderGlobals::Id("_CurveStrengthX");
}

// Copies the base strengths over the live ones; a tween started by ModifyCurveOverTime changes the
// live ones only, so this can bring the base back.
void WorldCurver::ResetCurve() {
  currentCurveStrength = curveStrength;
  currentCurveStrengthX = curveStrengthX;
}

void WorldCurver::ModifyCurveOverTime(float seconds, float value) {
  Tweens::To(*this, currentCurveStrength, value, seconds);
  Tweens::To(*this, currentCurveStrengthX, value, seconds);
}

void WorldCurver::Send(float down, float sideways) const {
  ShaderGlobals::Set(m_CurveStrengthID, down / 1000);
  ShaderGlobals::Set(m_CurveStrengthIDX, sideways / 1000);
}

void DampedTracker::Describe(Fields& f) {
  f("movementController", movementController);
  f("torrik", torrik);
  f("trackedPosition", trackedPosition);
  f("dampingMult", dampingMult);
}

void DampedTracker::OnFixedStep() {
  constexpr float kDrop = 0.2f;
  const Vec3 tracked = trackedPosition->Position();
  const float heroY = torrik->Position().y;
  // Takes a new height on the ground, or in the air once the hero is more than 0.2 below the last
  // one taken. After ground at 0, a jump to 1.5 changes nothing, while a fall to -0.3 is followed
  // at once.
  if (movementController->isGrounded || heroY < _lastTorrikY - kDrop) {
    _lastTrackedPosition = tracked;
    _lastTorrikY = heroY;
  }
  // Only the height is eased; x and z follow exactly. A dampingMult of 0 leaves the height where
  // it is.
  const float height = Lerp(Object().Position().y, _lastTrackedPosition.y, Time::Delta() * dampingMult);
  Object().SetPosition({tracked.x, height, tracked.z});
}

void DisablePrevCamera::OnStarted() {
  const Camera* main = Camera::Main();
  // When this object's own camera is already the main one, there is nothing to hide, and hiding it
  // would switch off this object.
  if (!main || main == Get<Camera>()) return;
  _mainCam = main->Object();
  _mainCam->SetActive(false);
}

void DisablePrevCamera::OnDestroyed() { Show(_mainCam, true); }

void LockCameraAxis::Describe(Fields& f) {
  f("lockX", lockX);
  f("lockY", lockY);
  f("lockZ", lockZ);
}

void LockCameraAxis::OnEnabled() { _startingPosition = Ref(Get<VirtualCamera>())->Position(); }

// Replaces the position taken in OnEnabled, so locked axes hold where the previous camera stood
// and do not jump during the change.
bool LockCameraAxis::OnTransitionFrom(VirtualCamera& previous) {
  _startingPosition = previous.Position();
  return true;
}

void LockCameraAxis::AfterBody(Vec3& position) {
  if (lockX) position.x = _startingPosition.x;
  if (lockY) position.y = _startingPosition.y;
  if (lockZ) position.z = _startingPosition.z;
}

void SmoothFollow::Describe(Fields& f) {
  f("_destination", _destination);
  f("_smoothTime", _smoothTime);
}

void SmoothFollow::OnFrame() {
  // _velocity is kept between frames so that the motion carries on smoothly from one call to the
  // next.
  Object().SetPosition(
      SmoothDamp(Object().Position(), _destination->Position(), _velocity, _smoothTime, Time::Delta()));
}

void BindToMainCamera(Director& director, const TimelineTrack& track) {
  // Without a main rig the track's binding is left as it was.
  if (const CameraRig* rig = CameraRig::Main()) director.Bind(track, &rig->Object());
}

std::unique_ptr<Playable> CameraRigAdvTrack::CreatePlayable(Director& director) const {
  BindToMainCamera(director, *this);
  return CameraTrack::CreatePlayable(director);
}

}  // namespace Uvro
