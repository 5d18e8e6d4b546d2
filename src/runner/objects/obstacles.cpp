/*
 * Moves, sounds and removes the things the hero can run into, and reports jumps and ducks to the
 * run's board. Enabling a moving obstacle starts a routine that waits until the track runs and the
 * hero is near; from then on the fixed steps carry it forward, until an impact or the end of the
 * level switches it off through Obstacle::DestroyObstacle. Predators add hiding below the ground
 * until their start. Obstacles are reused, so the speed an impact takes away is given back on the
 * return to the pool.
 */
#include "runner/objects/obstacles.h"

#include "data/constants.h"
#include "engine/animation/animation.h"
#include "engine/animation/animator.h"
#include "engine/audio/audio.h"
#include "engine/physics/physics.h"
#include "engine/render/mesh_renderer.h"
#include "engine/storage/preferences.h"
#include "runner/hero/character_movement_controller.h"
#include "runner/run_context.h"
#include "runner/track/track_manager.h"
#include "shell/common/audio_manager.h"

namespace Uvro {

void Obstacle::Describe(Fields& f) {
  f("speed", speed);
  f("destructionEffect", destructionEffect);
  f("puff", puff);
  f("type", type);
  f("destroyedByRoll", destroyedByRoll);
  f("objectToDisable", objectToDisable);
  f("movePlayerUpwardsOnPoroporo", movePlayerUpwardsOnPoroporo);
}

void Obstacle::DestroyObstacle(bool pPlayAudio) {
  constexpr Vec3 kPuffOffset{0, 0.5f, 2};
  // With objectToDisable set only that part disappears, and the rest of the obstacle stays active.
  SceneObject& target = objectToDisable ? *objectToDisable : Object();
  target.SetActive(false);
  if (!destructionEffect) return;
  // The effects go under the target's parent, because the target itself has just been switched
  // off.
  SpawnEffect(destructionEffect, target.Parent(), target.Position(), target.Rotation());
  SpawnEffect(puff, target.Parent(), target.Position() + kPuffOffset, target.Rotation());
  if (pPlayAudio) PlaySound(Random::Range(0, 2) == 0 ? AudioClips::ObstacleSmash1 : AudioClips::ObstacleSmash2);
}

void FixedObstacle::Impacted() {
  if (auto* animation = Object().GetInChildren<Animation>()) animation->Play();
}

void LaneAligned::Describe(Fields& f) {
  f("lane", lane);
  f("shouldFlip", shouldFlip);
  f("applyOffset", applyOffset);
}

void MovingObstacle::Describe(Fields& f) {
  Obstacle::Describe(f);
  f("audioSource", audioSource);
  f("additionalAudioSource", additionalAudioSource);
  f("_movingObstacleType", _movingObstacleType);
  f("MovingAudio", MovingAudio);
  f("OccasionalAudio", OccasionalAudio);
  f("BeatAudio", BeatAudio);
  f("DeathAudio", DeathAudio);
  f("minOccasionalGap", minOccasionalGap);
  f("maxOccasionalGap", maxOccasionalGap);
  f("distanceToEnable", distanceToEnable);
  f("reposition", reposition);
  f("animator", animator);
}

void MovingObstacle::ListenForLevelEnd() {
  // Subscribed on creation and not on enabling, so the message also reaches obstacles that are
  // switched off; the handler checks for that.
  if (const auto track = TrackManager::instance()) {
    track->blackboard.Subscribe<AllMissionsCompletedMsg>(this, &MovingObstacle::OnAllMissionsCompleted);
  }
}

void MovingObstacle::OnCreated() {
  ListenForLevelEnd();
  if (!animator) animator = Get<Animator>();
  // Starting at a random point of the animation keeps obstacles of the same kind from moving in
  // step.
  if (animator) animator->Play(animator->CurrentState().shortNameHash, Random::Value());
}

void MovingObstacle::OnEnabled() {
  SetAudio();
  StopAudio();
  _moving = false;
  _track = TrackManager::instance();
  // Without a track there is no watch, so _moving stays false and the obstacle stands still.
  if (_track) StartRoutine(WatchDistance());
}

void MovingObstacle::OnDisabled() {
  StopAudio();
  StopAllRoutines();
}

void MovingObstacle::OnReturnedToPool() {
  _moving = false;
  // After an impact at speed 6 this puts 6 back and forgets it. An obstacle that was not hit has
  // nothing remembered and keeps its speed.
  speed = std::exchange(_speedBeforeImpact, std::nullopt).value_or(speed);
}

float MovingObstacle::HeroZ() const { return _track->characterController->Object().Position().z; }

Routine MovingObstacle::WatchDistance() {
  // Taken before Reposition, so the distance to the hero is measured from the place on the panel
  // and not from the spot it was moved back to.
  _placedZ = Object().Position().z;
  if (reposition) Reposition();
  co_await Until([this] { return _track && _track->isMoving(); });
  co_await Until([this] { return _track && _placedZ - HeroZ() <= distanceToEnable; });
  _moving = true;
  StartedMoving();
}

void MovingObstacle::Reposition() {
  // Sets it back by the way it will cover while the hero runs distanceToEnable at top speed, so
  // both reach the original place together. With a distance of 40, a top speed of 20 and a speed
  // of 5, the hero needs 2 seconds and the obstacle starts 10 units back.
  Object().SetPosition(Object().Position() - kForward * (distanceToEnable / _track->maxSpeed() * speed));
}

void MovingObstacle::StartedMoving() {
  if (audioSource) AudioManager::Instance()->PlayAudio(MovingAudio, true, false, 1, 1, audioSource.Get());
  // Stopping the earlier routine first keeps two of them from playing sounds side by side.
  _occasionalSounds.Stop();
  _occasionalSounds = StartRoutine(PlayOccasionalSounds());
}

Routine MovingObstacle::PlayOccasionalSounds() {
  while (OccasionalAudio != AudioClips::None && additionalAudioSource) {
    AudioManager::Instance()->PlayAudio(OccasionalAudio, false, false, 1, 1, additionalAudioSource.Get());
    co_await Seconds(Random::Range(minOccasionalGap, maxOccasionalGap));
    // Gives way for a frame in every round, so the loop cannot spin even if both gaps are 0.
    co_await NextFrame();
  }
}

void MovingObstacle::SetAudio() {
  // Read on each enabling, so a changed sound setting takes hold when the obstacle is next
  // enabled. With nothing stored, sound is on.
  const bool soundOn = Preferences::GetInt(Constants::SfxStatus, 1) == 1;
  for (const auto& source : {audioSource, additionalAudioSource}) {
    if (source) source->mute = !soundOn;
  }
}

void MovingObstacle::StopAudio() {
  for (const auto& source : {audioSource, additionalAudioSource}) {
    if (source) source->Stop();
  }
  _occasionalSounds.Stop();
}

bool MovingObstacle::Advancing() const { return _moving && _track && _track->isMoving(); }

// By the step in force, as the track and the hero do: a quality preset may set another.
void MovingObstacle::OnFixedStep() {
  if (Advancing()) Object().SetLocalPosition(Object().LocalPosition() + kForward * (speed * Time::FixedDelta()));
}

void MovingObstacle::Impacted() {
  PlaySound(BeatAudio);
  // Only the first impact stores the speed. A second one would store the 0 set below, and the
  // obstacle would come back from its pool unable to move.
  if (!_speedBeforeImpact) _speedBeforeImpact = speed;
  speed = 0;
  // Naming the base version passes over the override and its DeathAudio, so an impact plays
  // BeatAudio and, given a destruction effect, a smash.
  Obstacle::DestroyObstacle(true);
}

void MovingObstacle::DestroyObstacle(bool pPlayAudio) {
  if (pPlayAudio) PlaySound(DeathAudio);
  // The general smash sound is left out when the obstacle has a death sound of its own, so the two
  // do not overlap.
  Obstacle::DestroyObstacle(pPlayAudio && DeathAudio == AudioClips::None);
}

void MovingObstacle::SilentDestroyIfMoving() {
  if (_moving) Obstacle::DestroyObstacle(true);
}

// One that waits in its pool, or is gone already, has nothing to leave behind.
void MovingObstacle::OnAllMissionsCompleted(AllMissionsCompletedMsg) {
  if (Object().ActiveInHierarchy()) Obstacle::DestroyObstacle(false);
}

void Predator::OnCreated() {
  // This replaces the base method without calling it, so the subscription has to be made here as
  // well.
  ListenForLevelEnd();
  animator = Object().GetInChildren<Animator>();
}

// It hides first: the distance watch may bring it up again at once.
void Predator::OnEnabled() {
  Object().SetPosition(Object().Position() - kUp * kHidingDepth);
  MovingObstacle::OnEnabled();
  if (animator) animator->Play("run");
}

void Predator::StartedMoving() {
  // Setting the local height to 0 brings it up from its hiding depth, whatever that was, and
  // leaves its lane and its distance alone.
  Object().SetLocalPosition(Object().LocalPosition() * Vec3(1, 0, 1));
  MovingObstacle::StartedMoving();
}

void Predator::OnFixedStep() {
  if (!Advancing()) return;
  MovingObstacle::OnFixedStep();
  // A positive difference means the predator is ahead of the hero. Once it has run far enough away
  // it switches off, which also stops its sounds and routines.
  if (Object().Position().z - HeroZ() > kHideDistance) SetActive(false);
}

void Predator::Impacted() {
  // The base may switch off only objectToDisable, so the colliders are disabled first to keep the
  // remaining parts from being hit again.
  for (Collider* collider : Object().GetAllInChildren<Collider>()) collider->SetEnabled(false);
  MovingObstacle::Impacted();
}

void RandomMaterial::Describe(Fields& f) {
  f("materials", materials);
  f("obstacle", obstacle);
  f("puffs", puffs);
}

void RandomMaterial::OnEnabled() {
  if (materials.empty()) return;
  const auto choice = static_cast<size_t>(Random::Range(0, static_cast<int>(materials.size())));
  Ref(Get<MeshRenderer>())->material = materials[choice];
  // The puffs run parallel to the materials: choice 2 takes the third of each. With an obstacle
  // set, there must be at least as many puffs as materials.
  if (obstacle) obstacle->puff = puffs.at(choice);
}

void RandomSpawn::OnEnabled() {
  // Rolled anew on each enabling: a chance of 0.3 keeps the object about three times in ten.
  if (Random::Value() > spawnChance) SetActive(false);
}

// The collider is not examined, so whatever enters counts as one duck. The two jump detectors
// below work the same way.
void DuckDetector::OnTriggerEnter(Collider&) {
  TrackManager::instance()->blackboard.Broadcast(DuckedUnderObstacleMsg{});
}

void JumpDetector::OnTriggerEnter(Collider&) {
  TrackManager::instance()->blackboard.Broadcast(JumpedOverObstacleMsg{});
}

void PredatorJumpDetector::OnTriggerEnter(Collider&) {
  TrackManager::instance()->blackboard.Broadcast(JumpedOverPredatorMsg{});
}

}  // namespace Uvro
