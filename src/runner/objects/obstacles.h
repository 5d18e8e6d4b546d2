// What stands or moves in the hero's way. The hero's body decides what a contact means; these only answer.
#pragma once

#include <vector>

#include "engine/engine.h"
#include "runner/messages.h"
#include "runner/objects/obstacle_type.h"
#include "runner/track/pools.h"
#include "shell/common/audio_ids.h"

namespace Engine {
class Animator;
class AudioSource;
class Material;
class MeshRenderer;
}  // namespace Engine

namespace Uvro {

class TrackManager;

class Obstacle : public Component {
 public:
  float speed = 0;  // along the panel's z
  std::shared_ptr<Template> destructionEffect, puff;
  ObstacleType type = ObstacleType::FullHeight;
  bool destroyedByRoll = false;
  Ref<SceneObject> objectToDisable;          // on destruction, instead of its own
  bool movePlayerUpwardsOnPoroporo = false;  // a protected hero is lifted over it, and it stays

  virtual void Setup() {}
  virtual void Impacted() {}
  virtual void DestroyObstacle(bool pPlayAudio);

  void Describe(Fields& f) override;
};

class FixedObstacle : public Obstacle {
 public:
  void Impacted() override;
};

// A note for whoever lays out panels.
class LaneAligned : public Component {
 public:
  int lane = -1;
  bool shouldFlip = false;
  bool applyOffset = true;

  void Describe(Fields& f) override;
};

NAMED_ENUM(MovingObstacleType, Stoat, Rat, RollingRock, Car, Train)

// Waits until the hero is near the place where it was put, then moves while the track does.
class MovingObstacle : public Obstacle, public Reusable {
 public:
  Ref<AudioSource> audioSource, additionalAudioSource;
  MovingObstacleType _movingObstacleType = MovingObstacleType::Stoat;
  AudioClips MovingAudio = AudioClips::None, OccasionalAudio = AudioClips::None;
  AudioClips BeatAudio = AudioClips::None, DeathAudio = AudioClips::None;
  float minOccasionalGap = 0.666f, maxOccasionalGap = 1.5f;
  float distanceToEnable = 30;
  bool reposition = false;  // starts from so far off that it meets the hero where it was put
  Ref<Animator> animator;

  void Impacted() override;
  void DestroyObstacle(bool pPlayAudio) override;
  void SilentDestroyIfMoving();
  void SetAudio();  // follows the sound switch
  void StopAudio();
  void Reposition();
  bool IsMoving() const { return _moving; }
  float PlacedZ() const { return _placedZ; }

  void Describe(Fields& f) override;
  void OnCreated() override;
  void OnEnabled() override;
  void OnDisabled() override;
  void OnFixedStep() override;
  void OnReturnedToPool() override;

 protected:
  virtual void StartedMoving();
  void ListenForLevelEnd();
  bool Advancing() const;
  float HeroZ() const;

 private:
  void OnAllMissionsCompleted(AllMissionsCompletedMsg);
  Routine WatchDistance();
  Routine PlayOccasionalSounds();

  Ref<TrackManager> _track;
  bool _moving = false;
  float _placedZ = 0;
  std::optional<float> _speedBeforeImpact;
  RoutineHandle _occasionalSounds;
};

// Hides under the track, then overtakes the hero from behind and vanishes.
class Predator : public MovingObstacle {
 public:
  static constexpr float kHideDistance = 2;  // ahead of the hero
  static constexpr float kHidingDepth = 10;

  void Impacted() override;
  void OnCreated() override;
  void OnEnabled() override;
  void OnFixedStep() override;

 protected:
  void StartedMoving() override;
};

// Takes one of its materials whenever enabled, and gives its obstacle the puff that matches.
class RandomMaterial : public Component {
 public:
  std::vector<std::shared_ptr<Material>> materials;
  Ref<Obstacle> obstacle;
  std::vector<std::shared_ptr<Template>> puffs;

  void Describe(Fields& f) override;
  void OnEnabled() override;
};

class RandomSpawn : public Component {
 public:
  float spawnChance = 0;

  void Describe(Fields& f) override { f("spawnChance", spawnChance); }
  void OnEnabled() override;
};

// Volumes that only a hero passing under or over an obstacle reaches.
class DuckDetector : public Component {
 public:
  void OnTriggerEnter(Collider&) override;
};
class JumpDetector : public Component {
 public:
  void OnTriggerEnter(Collider&) override;
};
class PredatorJumpDetector : public Component {
 public:
  void OnTriggerEnter(Collider&) override;
};

}  // namespace Uvro
