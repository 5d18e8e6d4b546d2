// What the hero picks up.
#pragma once

#include <vector>

#include "engine/animation/clip.h"
#include "engine/engine.h"
#include "runner/messages.h"
#include "runner/track/pools.h"

namespace Engine {
class Animator;
class Material;
class MeshRenderer;
}  // namespace Engine

namespace Uvro {

class Collectable : public Component, public Reusable {
 public:
  bool skipFirstTimeTutorial = false;  // posts no PowerupGrabbedMsg
  std::shared_ptr<Template> puff;

  virtual void Impacted() = 0;
  void SkipPopupThisTime() { _skipsPopupThisTime = true; }  // until it returns to its pool

  void Describe(Fields& f) override;
  void OnReturnedToPool() override { _skipsPopupThisTime = false; }

 protected:
  static constexpr Vec3 kPuffOffset{0, 0.5f, 2};
  void Vanish(Vec3 puffPosition);
  void Announce(TorrikPowerupType type) const;

 private:
  bool _skipsPopupThisTime = false;
};

class Seed : public Collectable {
 public:
  bool isGolden = false;

  void Impacted() override;
  void Describe(Fields& f) override;
};

// Every letter on the track shows the next one to be found.
class UvroLetter : public Collectable {
 public:
  std::vector<Ref<SceneObject>> letters;  // in the word's order

  void Impacted() override;
  void ShowCurrentLetter(LetterCollectedMsg);

  void Describe(Fields& f) override;
  void OnCreated() override { Object().SetLocalScale(Vec3(1)); }
  void OnEnabled() override;
  void OnDisabled() override;

 private:
  int _lastShown = -1;
};

// A bird to rescue. Successive birds take the materials in turn.
class TorrikBase : public Collectable {
 public:
  std::vector<std::shared_ptr<Material>> possibleMaterials;
  std::vector<Ref<MeshRenderer>> renderers;
  Ref<Animator> animator;

  void Impacted() override { Rescue(Object().Position()); }
  void Describe(Fields& f) override;
  void OnEnabled() override;

 protected:
  void Rescue(Vec3 birdPosition);
};

// Calls for help when the hero comes near.
class Torrik : public TorrikBase {
 public:
  Ref<SceneObject> torrikPos, particles;

  void Impacted() override;
  void Describe(Fields& f) override;
  void OnEnabled() override;
  void OnFixedStep() override;
};

class RunningTorrik : public TorrikBase {};

class LootEggCollectable : public Collectable {
 public:
  void Impacted() override;
};

// A feather's look. The hero's body counts feathers itself.
class Coin : public Component {
 public:
  Ref<SceneObject> feather;  // what hovers and is turned; the whole object unless set
  Curve hoverCurve;
  float _offset = 1;  // how far apart the feathers' phases may lie
  bool hover = false;

  void Describe(Fields& f) override;
  void OnEnabled() override;
  void OnFrame() override;

 private:
  SceneObject& Visual() const { return feather ? *feather : Object(); }

  float _startHeight = 0, _phase = 0;
};

// Notes for whoever lays out a row or an arc of feathers.
class FeatherLayout : public Component {
 public:
  std::shared_ptr<Template> featherPrefab;
  float xVariation = 0.2f, xDistance = 0.2f;
  std::vector<Ref<SceneObject>> coins;

  void Describe(Fields& f) override;
};
class CoinZone : public FeatherLayout {
 public:
  static constexpr float kFeatherSpacing = 1.5f;
  static inline bool batchSave = false;  // for a tool that writes many layouts at once
};
class FeatherArc : public FeatherLayout {};

class SelfDestroy : public Component {
 public:
  float time = 2;

  void Describe(Fields& f) override { f("time", time); }
  void OnStarted() override { Object().Destroy(time); }
};

}  // namespace Uvro
