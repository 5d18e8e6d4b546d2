// The hero's body: what its contacts mean, and the three timed power-ups, of which one runs at a time.
#pragma once

#include <array>
#include <limits>
#include <optional>
#include <vector>

#include "data/kinds.h"
#include "engine/engine.h"
#include "shell/common/audio_ids.h"

namespace Engine {
class AudioMixer;
class BoxCollider;
}  // namespace Engine

namespace Uvro {

class CharacterMovementController;
class DurationDisc;
class Obstacle;
class TrackManager;

class CharacterCollider : public Component {
 public:
  Ref<CharacterMovementController> controller;
  Ref<SceneObject> rimuEffect, poroporoEffect;
  Ref<SceneObject> koParticle;  // the run states show it
  AudioClips coinSound = AudioClips::CoinSound;
  // May be null; then feathers still sound, but without the rising pitch.
  std::shared_ptr<AudioMixer> mixer;
  Ref<SceneObject> poofPoint;
  std::shared_ptr<Template> poofEffect;
  Ref<SceneObject> _miniTorrikGO;

  bool m_Invincible = false;  // obstacles are ignored altogether

  void Init();
  void Slide(bool sliding);  // halves or restores the height; the feet stay
  void SkipSweep();          // call after putting the hero somewhere else
  BoxCollider& Shape() const;

  void ActivateRimu() { StartPowerup(TorrikPowerupType::RimuSeed); }
  void GetExtraLife() { StartPowerup(TorrikPowerupType::OneUp); }
  void ActivateInvincibility() { StartPowerup(TorrikPowerupType::PoroporoSeed); }
  void DeactivateAllPowerups();
  bool PowerupActive() const { return _powerup.has_value(); }
  bool GetPoroporoSeedActive() const { return _powerup == TorrikPowerupType::PoroporoSeed; }
  bool HasExtraLife() const { return _powerup == TorrikPowerupType::OneUp; }
  // Counts down from the full duration, and is 0 when nothing runs. RunPowerup ends a power-up
  // only once its time is exceeded, so the value can fall slightly below 0 within that frame.
  float GetPowerupRemainingTime() const { return _powerup ? _powerupDuration - _powerupSeconds : 0; }
  bool IsWithinExtraLifeBuffer() const;
  void SetDurationDisc(DurationDisc* disc);

  void SetInvincible(float seconds);  // and blinks meanwhile
  // False also cuts a running blink short; true by itself sets no time limit.
  void SetInvincibleExplicit(bool invincible) { m_Invincible = invincible; }

  void Describe(Fields& f) override;
  void OnCreated() override;
  void OnFrame() override;
  void OnDisabled() override;
  void OnTriggerEnter(Collider& other) override;

 private:
  static constexpr size_t kMagnetSlots = 20;

  TrackManager& Track() const;
  void TakeFeather(SceneObject& feather);
  void HitObstacle(SceneObject& touched);
  // The obstacle is destroyed, or the hero is lifted onto it if the obstacle asks for that.
  void BreakThrough(Obstacle& obstacle, bool countsAsKill);
  void StartPowerup(TorrikPowerupType type);
  void EndPowerup(TorrikPowerupType type);
  void UseExtraLife();
  void RunPowerup();
  void CatchFeathers();
  void Poof() const;
  Routine ResetPitchLater();
  Routine Blink(float seconds);

  // May be null. It is hidden when set and appears with the first unpaused frame of a power-up.
  Ref<DurationDisc> durationDisc;
  LayerMask _featherLayer, _pickUpLayer, _obstacleLayers, _weakSpotLayer;
  // Empty when none runs. A single slot is what keeps the power-ups exclusive.
  std::optional<TorrikPowerupType> _powerup;
  float _powerupSeconds = 0, _powerupDuration = 0;
  // The lowest double makes the time since the last life enormous, so no buffer applies before one
  // has been set.
  double _extraLifeEnd = std::numeric_limits<double>::lowest();
  // Filled by CatchFeathers and emptied one by one as TakeFeather collects them; it outlasts the
  // power-up.
  std::vector<Ref<SceneObject>> _pulledFeathers;
  // Scratch space for CatchFeathers. Just the entries found by the latest query are meaningful,
  // and the pointers are not used after that call.
  std::array<Collider*, kMagnetSlots> _magnetResults{};
  RoutineHandle _pitchReset;
};

}  // namespace Uvro
