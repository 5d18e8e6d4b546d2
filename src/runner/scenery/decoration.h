// Small components that dress a level scene.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "data/track/zones.h"
#include "engine/animation/animator.h"
#include "engine/engine.h"
#include "runner/hero/character.h"

namespace Engine {
class Camera;
class MeshRenderer;
}  // namespace Engine

namespace Uvro {

class ZoneDependentObject : public Component {
 public:
  std::vector<Zones> ActiveInZoneList;

  void CheckActivation(Zones zone);
  void Describe(Fields& f) override { f("ActiveInZoneList", ActiveInZoneList); }
};

// Scrolls its renderer's material.
class Clouds : public Component {
 public:
  float cloudsSpeed = 0.05f;
  Ref<MeshRenderer> rend;

  void Describe(Fields& f) override { f("cloudsSpeed", cloudsSpeed); }
  void OnStarted() override;
  void OnFrame() override;
};

class ProceduralPlane : public Component {
 public:
  Vec2 scale{2, 2};

  void Describe(Fields& f) override { f("scale", scale); }
};

// On entering its state, sets an integer parameter to a number below `count`.
class RandomAnimation : public StateBehaviour {
 public:
  std::string parameter;
  int count = 0;

  void Describe(Fields& f) override;
  void OnStateEnter(Animator& animator) override { animator.SetInteger(parameter, Random::Range(0, count)); }
};

class ConstantRotation : public Component {
 public:
  Vec3 _speed;  // degrees a second

  void Describe(Fields& f) override { f("_speed", _speed); }
  void OnStarted() override { _angles = ToEuler(Object().LocalRotation()); }
  void OnFrame() override;

 private:
  Vec3 _angles;  // kept, as angles read back from a rotation cannot pitch past the vertical
};

// On a camera: small things are not drawn far off.
class LayerDistanceCulling : public Component {
 public:
  Ref<Camera> cam;

  void OnStarted() override;
};

// Both merge the static meshes below their object.
class StaticBatchRoot : public Component {
 public:
  void OnStarted() override;
};
class StaticBatching : public Component {
 public:
  void OnCreated() override;
};

// Marks the animator that others follow. It keeps no history.
class AnimatorSynchronizerSource : public Component {
 public:
  static constexpr float OFFSET_TO_STORE = 2;
  struct SyncState {
    float timeCaptured;
    AnimatorId shortNameHash;
    float normalizedTime;
  };

  std::optional<SyncState> GetStateWithOffset(float /*seconds*/) const { return std::nullopt; }
  void OnCreated() override { _animator = Get<Animator>(); }

  Ref<Animator> _animator;
  std::vector<SyncState> _storedSyncStates;
};

// Makes a second animator do what the hero's does, running half a stride apart.
class AnimatorSynchronizer : public Component {
 public:
  Ref<Animator> _animatorToSynchronize, _sourceAnimator;
  Ref<AnimatorSynchronizerSource> _synchronizerSource;
  Ref<Character> _character;
  AnimatorId runCycleHash = Character::s_RunCycleHash;

  void Describe(Fields& f) override;
  void OnFrame() override;
};

}  // namespace Uvro
