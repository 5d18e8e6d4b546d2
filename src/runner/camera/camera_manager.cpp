/*
 * Picks the view for a gameplay state by giving one virtual camera a higher priority than the
 * rest. StartTransition stops a running swing, undoes what the old state changed, sets up the new
 * one and then remembers it. Going into a chase, or from one to the lane view, passes through a
 * moving camera that a routine turns around the hero; other changes of camera raise the new one
 * directly.
 */
#include "runner/camera/camera_manager.h"

#include "engine/animation/camera_rig.h"
#include "engine/animation/timeline.h"
#include "engine/render/atmosphere.h"
#include "engine/render/camera.h"
#include "framework/routines.h"
#include "runner/camera/camera_components.h"

namespace Uvro {

void IntroSequence::Describe(Fields& f) { f("director", director); }
float IntroSequence::Duration() const { return director->Duration(); }

}  // namespace Uvro

namespace Uvro::States {
namespace {

constexpr float kFarClip = 120;
// One camera at 15 and the others at 9 leave a single highest, which ResetCamera relies on to find
// the live one.
constexpr int kIdlePriority = 9, kLivePriority = 15;
constexpr Vec3 kOffsetBehind{0, 3, -4}, kOffsetAhead{0, 3, -6};  // before the heading turns them
constexpr float kBaseCurve = 0.001f;

}  // namespace

void CameraManager::Describe(Fields& f) {
  f("behind_in_lane", behind_in_lane);
  f("chaseTransition", chaseTransition);
  f("chase", chase);
  f("gameOver", gameOver);
  f("three_quarters", three_quarters);
  f("introSequence", introSequence);
}

// The curver is looked for on the main camera's own object; without one, the curve easing does
// nothing.
void CameraManager::OnStarted() {
  _mainCam = Camera::Main();
  if (_mainCam) _curver = _mainCam->Get<WorldCurver>();
}

void CameraManager::OnFrame() {
  if (_mainCam) _mainCam->farClip = kFarClip;
}

std::array<VirtualCamera*, 5> CameraManager::cams() const {
  return {&*behind_in_lane, &*chaseTransition, &*chase, &*gameOver, &*three_quarters};
}

// INTRO and OUTRO give null, so the caller must check. The swing's camera belongs to no state and
// is not returned.
VirtualCamera* CameraManager::GetCamera(GameplayState behaviour) const {
  switch (behaviour) {
    case GameplayState::SINGLE_LANE: return behind_in_lane.Get();
    case GameplayState::CHASE: return chase.Get();
    case GameplayState::THREE_QUARTERS: return three_quarters.Get();
    case GameplayState::GAME_OVER: return gameOver.Get();
    default: return nullptr;
  }
}

void CameraManager::ChangeLiveCam(VirtualCamera& live) {
  for (VirtualCamera* camera : cams()) camera->priority = camera == &live ? kLivePriority : kIdlePriority;
}

void CameraManager::ResetCamera() {
  VirtualCamera* live = std::ranges::max(cams(), {}, &VirtualCamera::priority);
  live->SetEnabled(false);
  live->SetEnabled(true);
  Log::Info("RESET CAMERA");
}

void CameraManager::StartTransition(GameplayState behaviour) {
  // A repeated state must not restart its swing or its easing. The field starts as SINGLE_LANE, so
  // a first call with that state does nothing too.
  if (behaviour == _lastBehaviour) return;
  // A swing left running would later make its own arrival camera live, over the one chosen here.
  std::exchange(_currentTransition, {}).Stop();
  // Both LeaveView and EnterView read _lastBehaviour as the state being left, so it is updated
  // after them.
  LeaveView();
  EnterView(behaviour);
  _lastBehaviour = behaviour;
}

void CameraManager::LeaveView() {
  if (_lastBehaviour == GameplayState::INTRO) introSequence->SetActive(false);
  if (_lastBehaviour == GameplayState::THREE_QUARTERS) {
    // Undoes what EnterView did for this view: fog comes back, and the base curve returns from 0
    // to 0.001 over one second.
    SceneFog().enabled = true;
    EaseBaseCurve(1, 0, kBaseCurve);
  }
}

void CameraManager::EnterView(GameplayState behaviour) {
  switch (behaviour) {
    case GameplayState::SINGLE_LANE:
    case GameplayState::OUTRO:
      // Only a chase leaves the view ahead of the hero, so only then is there a half turn to swing
      // back through.
      if (_lastBehaviour != GameplayState::CHASE) return ChangeLiveCam(*behind_in_lane);
      _currentTransition = StartRoutine(Swing(1, 0, behind_in_lane));
      return;
    case GameplayState::CHASE: _currentTransition = StartRoutine(Swing(0, 1, chase)); return;
    case GameplayState::THREE_QUARTERS:
      SceneFog().enabled = false;
      EaseBaseCurve(2, kBaseCurve, 0);
      return ChangeLiveCam(*three_quarters);
    case GameplayState::INTRO: return introSequence->director->Play();
    case GameplayState::GAME_OVER: return;
  }
}

// The live curve is left alone: without fog, it is the curve that hides the track's far end.
void CameraManager::EaseBaseCurve(float seconds, float from, float to) {
  StartRoutine(Routines::Ease(seconds, [curver = _curver, from, to](float t) {
    if (curver) curver->curveStrength = Lerp(from, to, t);
  }));
}

// The camera arrives by value because a coroutine keeps its own copy of such a parameter; a
// reference could dangle after the first wait.
Routine CameraManager::Swing(float from, float to, Ref<VirtualCamera> arrival) {
  ChangeLiveCam(*chaseTransition);
  // Runs for about one second. The min stops t at exactly 1, and the test after the wait lets that
  // last pose have its frame before the arrival camera takes over.
  for (float t = 0;; t = std::min(1.0f, t + Time::Delta())) {
    const float around = Lerp(from, to, Easing::InOut(t));
    // Halfway, around is 0.5: the heading is turned by 90 degrees and the offset is 3 up and 5
    // back.
    chaseTransition->headingBias = 180 * around;
    chaseTransition->followOffset = Lerp(kOffsetBehind, kOffsetAhead, around);
    co_await NextFrame();
    if (t >= 1) break;
  }
  ChangeLiveCam(*arrival);
}

}  // namespace Uvro::States
