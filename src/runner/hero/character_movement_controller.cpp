/*
 * Moves the hero's body inside a root that the track carries forward. Lane changes, jumps and
 * slides only set targets, speeds and flags; the fixed step then glides the body sideways, checks
 * for pits, follows the ground and applies gravity. The collider is kept in step with a slide, and
 * the sounds and animator with each change of state. Moves are ignored until StartMoving has
 * opened the run. After StopMoving the sideways motion ends, but the vertical part goes on, so a
 * hero stopped in the air still comes down.
 */
#include "runner/hero/character_movement_controller.h"

#include "data/constants.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/storage/preferences.h"
#include "runner/hero/character_collider.h"
#include "runner/run_context.h"
#include "runner/scenery/debug_views.h"
#include "runner/track/track_manager.h"

namespace Uvro {
namespace {

constexpr Vec3 kStartingPosition{0, 0, 2};
constexpr float kProbeHeight = 2;  // above the feet: the highest step that the hero takes
// Starting 2 above the feet, the ray ends 0.1 below them, so ground is noticed shortly before
// landing.
constexpr float kProbeLength = 2.1f;
constexpr float kProbeSlack = 0.001f;  // feet exactly on the ground stand on it
constexpr float kPitDepth = -0.1f;
constexpr float kTurnBackWithin = 0.2f;
constexpr float kTackleLeadSeconds = 0.1f;

// How far the track carries the hero in the next step.
float OneStepAhead(const TrackManager& track) { return track.speed() * Time::FixedDelta(); }

}  // namespace

void CharacterMovementController::Describe(Fields& f) {
  f("trackManager", trackManager);
  f("character", character);
  f("characterCollider", characterCollider);
  f("slideEffect", slideEffect);
  f("scampEffect", scampEffect);
  f("laneChangeSpeed", laneChangeSpeed);
  f("slideTime", slideTime);
  f("jumpForce", jumpForce);
  f("gravity", gravity);
  f("maxLife", maxLife);
}

// The collider's object is what moves within the lanes; Object() is the root.
SceneObject& CharacterMovementController::Body() const { return characterCollider->Object(); }

// Lanes lie around the starting lane: with a distance of 1.5, lanes 0, 1 and 2 are at -1.5, 0 and
// 1.5.
float CharacterMovementController::LaneX(int lane) const {
  return trackManager->laneDistance() * static_cast<float>(lane - k_StartingLane);
}

float CharacterMovementController::SlideTimeLeft() const {
  return isSliding ? slideTime - static_cast<float>(Time::Now() - _slideStart) : 0;
}

void CharacterMovementController::Trigger(AnimatorId trigger) const {
  if (Animator* animator = ModelAnimator()) animator->SetTrigger(trigger);
}

void CharacterMovementController::SetBodyAxis(int axis, float value) const {
  Vec3 position = Body().LocalPosition();
  position[axis] = value;
  Body().SetLocalPosition(position);
}

void CharacterMovementController::Init() {
  Object().SetPosition(kStartingPosition);
  Body().SetLocalPosition({});
  currentLane = k_StartingLane;
  _targetX = 0;
  currentLife = maxLife;
  jumpEnabled = changeLaneEnabled = slideEnabled = true;
  // Water is absent here, so the hero sinks into it instead of standing on it. It is part of
  // _groundAndWater, which keeps IsOverPit from calling it a hole.
  _ground = LayerMask::Of({"Ground", "GroundObject"});
  _predators = LayerMask::Of({"PredatorTrigger"});
  _groundAndWater = LayerMask::Of({"Ground", "GroundObject", "WaterPit"});
}

void CharacterMovementController::Begin() {
  // Keeps the fixed step and the moves idle until StartMoving.
  _inGame = _stopped = false;
  characterCollider->Init();
  SetTorrikSkin();
}

void CharacterMovementController::SetTorrikSkin() {
  character->SetSkin(static_cast<TorrikSkin>(Preferences::GetInt(Constants::TorrikSkin)));
}

void CharacterMovementController::StartRunning() {
  StartMoving();
  LoopSound(character->runSound);
  if (Animator* animator = ModelAnimator()) animator->Play(Character::s_RunCycleHash);
}

void CharacterMovementController::StartMoving() {
  _inGame = true;
  _stopped = false;
}

void CharacterMovementController::StopMoving() {
  // _inGame stays true, which is what lets the fixed step finish a fall.
  _stopped = true;
  StopSound(AudioClips::TorrikRun);
  trackManager->StopMove();
}

void CharacterMovementController::OnFixedStep() {
  if (!_inGame) return;
  const float dt = Time::FixedDelta();
  if (!_stopped) {
    if (isSliding && Time::Now() - _slideStart > slideTime) StopSliding();
    SetBodyAxis(0, MoveTowards(Body().LocalPosition().x, _targetX, laneChangeSpeed * dt));
    // Die sets _stopped, so this block is skipped from then on and the same pit cannot kill twice.
    if (IsOverPit()) return Die(ObstacleType::Hole);
  }

  // A hero on the ground has a small negative speed too: StopJumping sets 0, then gravity takes
  // off, say, 15 * 0.02 = 0.3. That is why the ground is probed again in the next step. While
  // rising it is not probed, or a jump would be pulled back at once.
  if (_verticalSpeed < 0) {
    FollowGround();
  } else {
    SetGrounded(false);
  }
  // Uses the speed that FollowGround has just set to 0 on contact; with gravity applied first, the
  // body would sink a little in each step.
  SetBodyAxis(1, Body().LocalPosition().y + _verticalSpeed * dt);
  _verticalSpeed -= gravity * dt;

  if (Animator* animator = ModelAnimator()) {
    animator->SetFloat(Character::s_UpSpeedHash, _verticalSpeed);
    animator->SetBool(Character::s_GroundedHash, isGrounded);
  }
}

bool CharacterMovementController::IsOverPit() const {
  const Vec3 feet = Body().Position();
  // Cheap tests first: the cast below runs only for a hero who is falling and already under ground
  // level.
  if (_verticalSpeed >= 0 || feet.y >= kPitDepth) return false;
  return !Physics::BoxCast(feet + Vec3(0, 1, -0.5f), Vec3(0.5f), -kUp, 10, _groundAndWater);
}

// Looks one step ahead first, so that the hero climbs a ramp instead of sinking into it.
void CharacterMovementController::FollowGround() {
  const Vec3 feet = Body().Position();
  const Vec3 above = feet + kUp * kProbeHeight;
  auto hit = Physics::Raycast(above + kForward * OneStepAhead(*trackManager), -kUp, kProbeLength, _ground);
  // Ahead there may be a gap while the feet are still on the edge.
  if (!hit) hit = Physics::Raycast(above, -kUp, kProbeLength, _ground);

  if (!hit) {
    Fall();
    // A hit between 2.001 and 2.1 away falls into neither branch: the hero is about to land, and
    // keeps falling without a change of state.
    SetGrounded(false);
  } else if (hit->distance < kProbeHeight + kProbeSlack) {
    // Adds the world difference to the local height. Ground at 0.3 with feet at 0 lifts the body
    // by 0.3.
    SetBodyAxis(1, Body().LocalPosition().y + hit->point.y - feet.y);
    StopJumping();
    SetGrounded(true);
  }
}

void CharacterMovementController::SetGrounded(bool grounded) {
  isGrounded = grounded;
  for (const auto& effect : scampEffect) Show(effect, grounded && trackManager->isMoving());
}

void CharacterMovementController::ChangeLane(int direction) {
  if (_inGame && changeLaneEnabled) ChangeToSpecificLane(currentLane + direction);
}

void CharacterMovementController::ChangeToSpecificLane(int targetLane) {
  if (!MayTurnTo(targetLane)) return;
  const int lanes = targetLane - currentLane;
  // Asked before StopSliding, which doubles the collider's height, so the test uses the shape the
  // hero has at the moment of the turn.
  const bool tackles = WouldTackle(lanes);
  StopSliding();
  currentLane = targetLane;
  _targetX = LaneX(targetLane);
  // Jumps of two lanes, or a turn to the current one, play no lane animation.
  if (lanes == -1) Trigger(Character::s_LaneLeftHash);
  if (lanes == 1) Trigger(Character::s_LaneRightHash);
  if (tackles) Trigger(Character::s_TackleHash);
}

// A change under way may go on in its direction, but not turn back; and never into the side of a ramp or platform.
bool CharacterMovementController::MayTurnTo(int targetLane) const {
  if (targetLane < 0 || targetLane >= k_LaneCount) return false;
  const float offCentre = Body().LocalPosition().x - LaneX(currentLane);
  // Example with lanes 1.5 apart: heading for lane 2 at x 1.5 and still at 0.5, the offset is -1.
  // Lane 1 is refused, as the body has yet to come from that side. Heading for lane 1 from the
  // left at -1, lane 2 is allowed and lane 0 is not.
  if (std::abs(offCentre) > kTurnBackWithin && (offCentre >= 0) != (currentLane >= targetLane)) return false;
  if (targetLane == currentLane) return true;

  const Vec3 chest = Body().Position() + Vec3(0, 0.6f, OneStepAhead(*trackManager));
  const Vec3 direction = kRight * static_cast<float>(targetLane - currentLane);
  return !Physics::BoxCast(chest, {0.1f, 0.5f, 0.1f}, direction, 1, _ground);
}

// Tests the hero's own box in the place it would take: the given lanes to the side and 0.1 seconds
// of running ahead, which is 1 unit at speed 10.
bool CharacterMovementController::WouldTackle(int lanes) const {
  const Vec3 reach{trackManager->laneDistance() * static_cast<float>(lanes), 0,
                   trackManager->speed() * kTackleLeadSeconds};
  const Vec3 center = Body().Position() + reach;
  const Vec3 halfSize = characterCollider->Shape().size / 2.0f;
  Box(center, halfSize).Draw({0, 1, 0}, 1);
  return Physics::CheckBox(center, halfSize, _predators);
}

void CharacterMovementController::Jump() {
  if (!_inGame || !jumpEnabled) return;
  // Running off a ledge sets isJumping through Fall, and for k_JumpGraceTime after it a jump is
  // still granted.
  if (isJumping && Time::Now() - _fallStart > k_JumpGraceTime) return;
  StopSliding();
  Trigger(Character::s_JumpHash);
  StopSound(character->runSound);
  PlaySound(character->jumpSound);
  isJumping = true;
  // Set, not added, so a late jump off a ledge is as strong as one from the ground.
  _verticalSpeed = jumpForce;
}

void CharacterMovementController::Slide() {
  if (!_inGame || !slideEnabled) return;
  // Renewed before the return below, so sliding again during a slide prolongs it without halving
  // the collider twice.
  _slideStart = Time::Now();
  if (isSliding) return;
  isSliding = true;
  if (Animator* animator = ModelAnimator()) animator->SetBool(Character::s_SlidingHash, true);
  StopSound(character->runSound);
  PlaySound(character->slideSound);
  characterCollider->Slide(true);
  Show(slideEffect, true);
  // On the ground, upward speed is dropped; in the air, the slide becomes a dive at jump speed.
  _verticalSpeed = isGrounded ? std::min(_verticalSpeed, 0.0f) : -jumpForce;
}

void CharacterMovementController::StopSliding() {
  // Guards the collider, whose height would be doubled without a slide to undo.
  if (!isSliding) return;
  isSliding = false;
  if (Animator* animator = ModelAnimator()) animator->SetBool(Character::s_SlidingHash, false);
  if (!_stopped) LoopSound(character->runSound);
  characterCollider->Slide(false);
  Show(slideEffect, false);
}

void CharacterMovementController::StopJumping() {
  // Called in each grounded step, so the run sound restarts only on an actual landing.
  if (isJumping && !_stopped) LoopSound(character->runSound);
  isJumping = false;
  _verticalSpeed = 0;
}

void CharacterMovementController::Fall() {
  // Later steps of the same fall must not move _fallStart, or the grace time would never run out.
  // A jump in progress is not a fall either.
  if (isJumping) return;
  isJumping = true;
  _fallStart = Time::Now();
}

void CharacterMovementController::Die(ObstacleType type) {
  StopMoving();
  // Set before characterDied, so listeners already see a dead hero; SurvivePursuits tells a
  // survived pursuit by this value.
  currentLife = 0;
  Trigger(Character::s_HitHash);
  Show(slideEffect, false);
  StopSound(character->runSound);
  PlaySound(type == ObstacleType::Enemy  ? character->predatorDeathSound
            : type == ObstacleType::Hole ? character->pitDeathSound
                                         : character->obstacleDeathSound);
  characterDied.Invoke();
}

void CharacterMovementController::SetLane(int lane) {
  currentLane = lane;
  _targetX = LaneX(lane);
  // Body and target move together; otherwise the next fixed step would glide there.
  SetBodyAxis(0, _targetX);
}

void CharacterMovementController::SetCharacterYPosition(float y) {
  characterCollider->Init();
  SetBodyAxis(1, y);
  StopSliding();
  StopJumping();
}

// The hero cheers towards the camera, so it turns round when filmed from behind.
void CharacterMovementController::PlayCelebration(bool lettersCollected) {
  const Camera* camera = Camera::Main();
  // Equal signs of z mean that both look the same way, so the camera is behind. Without a main
  // camera the hero does not turn.
  const bool seenFromBehind = camera && camera->Object().Forward().z * Object().Forward().z > 0;
  if (Animator* animator = ModelAnimator()) {
    animator->Play(seenFromBehind ? Character::s_WinTurnedHash : Character::s_WinHash);
  }
  PlaySound(lettersCollected ? AudioClips::MajorFanfare : AudioClips::MinorFanfare);
}

bool CharacterMovementController::TutorialMoveCheck(int tutorialLevel) {
  tutorialWaitingForValidation = tutorialLevel != currentTutorialLevel;
  // Outside a tutorial run each move is permitted. Within one, a move of level 2 is refused at
  // level 1 and allowed from level 2 on.
  return !isTutorialRun || currentTutorialLevel >= tutorialLevel;
}

}  // namespace Uvro
