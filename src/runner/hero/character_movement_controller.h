// The hero's root, which the track carries forward. This moves the body within it: sideways between the lanes, and up
// and down.
#pragma once

#include <vector>

#include "engine/engine.h"
#include "runner/hero/character.h"
#include "runner/objects/obstacle_type.h"

namespace Uvro {

class CharacterCollider;
class TrackManager;

class CharacterMovementController : public Component {
 public:
  static constexpr int k_StartingLane = 1;
  static constexpr int k_LaneCount = 3;
  static constexpr float k_JumpGraceTime = 0.2f;  // after running off a ledge

  static inline Ref<CharacterMovementController> Instance;

  Ref<TrackManager> trackManager;
  Ref<Character> character;
  Ref<CharacterCollider> characterCollider;
  Ref<SceneObject> slideEffect;
  std::vector<Ref<SceneObject>> scampEffect;  // shown while on the ground
  float laneChangeSpeed = 1;
  float slideTime = 0;
  float jumpForce = 4;
  float gravity = 15;
  int maxLife = 3;

  int currentLife = 0;  // a death takes all of them; the run states watch it
  bool jumpEnabled = true, changeLaneEnabled = true, slideEnabled = true;
  bool isJumping = false, isSliding = false, isGrounded = false;
  int currentLane = k_StartingLane;  // 0 is the left one; during a change, the one it is heading for
  Event<> characterDied;

  bool isTutorialRun = false;
  int currentTutorialLevel = 0;
  bool tutorialWaitingForValidation = false;

  void Init();
  void Begin();
  void SetTorrikSkin();
  void StartRunning();  // with sound and animation
  void StartMoving();
  void StopMoving();  // stops the track too

  void ChangeLane(int direction);
  void ChangeToSpecificLane(int targetLane);
  void Jump();
  void Slide();
  void StopSliding();
  void StopJumping();
  void Fall();
  void Die(ObstacleType type);

  void SetLane(int lane);  // at once
  void SetCharacterYPosition(float y);
  void PlayCelebration(bool lettersCollected);
  void CheatInvincible(bool invincible) { m_IsInvincible = invincible; }
  bool IsCheatInvincible() const { return m_IsInvincible; }
  bool TutorialMoveCheck(int tutorialLevel);

  float LaneX(int lane) const;
  float VerticalSpeed() const { return _verticalSpeed; }
  float SlideTimeLeft() const;

  void Describe(Fields& f) override;
  void OnCreated() override { Instance = this; }
  void OnFixedStep() override;

 private:
  SceneObject& Body() const;
  Animator* ModelAnimator() const { return character ? character->animator.Get() : nullptr; }
  void Trigger(AnimatorId trigger) const;
  void SetBodyAxis(int axis, float value) const;
  void SetGrounded(bool grounded);
  bool IsOverPit() const;
  void FollowGround();
  bool MayTurnTo(int targetLane) const;
  bool WouldTackle(int lanes) const;

  float _targetX = 0;
  float _verticalSpeed = 0;
  double _slideStart = 0, _fallStart = 0;
  bool _inGame = false, _stopped = false, m_IsInvincible = false;
  LayerMask _ground, _predators, _groundAndWater;
};

}  // namespace Uvro
