/*
 * Sorts trigger contacts by layer into feathers, pick-ups, obstacles and weak spots. An obstacle
 * hit is settled in a fixed order: invincibility, the Poroporo seed, the extra life, a slide, and
 * at last death through the movement controller. The frame update runs the clock of the current
 * power-up and draws caught feathers towards the hero. Both halves share _powerup, so starting or
 * ending a power-up changes what the next obstacle does. The controller and its trackManager must
 * be set before the first contact.
 */
#include "runner/hero/character_collider.h"

#include "data/config/in_game_config.h"
#include "data/powerups/powerups.h"
#include "data/save/player_data.h"
#include "engine/audio/audio.h"
#include "engine/physics/physics.h"
#include "engine/render/atmosphere.h"
#include "runner/duration_disc.h"
#include "runner/hero/character_movement_controller.h"
#include "runner/objects/collectables.h"
#include "runner/objects/obstacles.h"
#include "runner/run_context.h"
#include "runner/track/track_manager.h"

namespace Uvro {
namespace {

using enum TorrikPowerupType;

constexpr const char* kPitch = "PitchSFX";
constexpr float kPitchPerFeather = 0.05f;
constexpr float kPitchHoldSeconds = 0.5f;
constexpr const char* kBlinkingValue = "_BlinkingValue";
constexpr float kBlinkSeconds = 0.1f;
constexpr float kLiftHeight = 1.7f;

}  // namespace

void CharacterCollider::Describe(Fields& f) {
  f("controller", controller);
  f("rimuEffect", rimuEffect);
  f("poroporoEffect", poroporoEffect);
  f("koParticle", koParticle);
  f("coinSound", coinSound);
  f("mixer", mixer);
  f("poofPoint", poofPoint);
  f("poofEffect", poofEffect);
  f("_miniTorrikGO", _miniTorrikGO);
}

void CharacterCollider::OnCreated() {
  _featherLayer = LayerMask::Of({"Coins"});
  _pickUpLayer = LayerMask::Of({"Collectable"});
  // Water is an obstacle here, so touching it goes through HitObstacle, while the movement
  // controller's pit check counts it as a floor.
  _obstacleLayers = LayerMask::Of({"Obstacle", "MovingHazard", "WaterPit"});
  _weakSpotLayer = LayerMask::Of({"PredatorHurt"});
}

// The mixer outlives the run, and the routine that would reset its pitch stops here.
void CharacterCollider::OnDisabled() {
  if (mixer && mixer->GetFloat(kPitch) != 1) mixer->SetFloat(kPitch, 1);
}

TrackManager& CharacterCollider::Track() const { return *controller->trackManager; }
BoxCollider& CharacterCollider::Shape() const { return *Ref(Get<BoxCollider>()); }

void CharacterCollider::SkipSweep() {
  if (auto* body = Get<ContactBody>()) body->SkipSweep();
}

// Clearing the flag also ends a running Blink, whose loop tests it. Power-ups are left as they
// are.
void CharacterCollider::Init() {
  Show(koParticle, false);
  m_Invincible = false;
}

// Moves the centre by half the change in height, which keeps the bottom in place: size 2 at centre
// 1 becomes size 1 at centre 0.5, and both span from 0 upwards. The calls must alternate, since a
// second true would halve the box again; the controller's isSliding sees to that.
void CharacterCollider::Slide(bool sliding) {
  BoxCollider& shape = Shape();
  const float height = shape.size.y * (sliding ? 0.5f : 2);
  shape.center.y += (height - shape.size.y) / 2;
  shape.size.y = height;
}

void CharacterCollider::OnTriggerEnter(Collider& other) {
  SceneObject& touched = other.Object();
  if (_featherLayer.Contains(touched.layer)) {
    TakeFeather(touched);
  } else if (_pickUpLayer.Contains(touched.layer)) {
    if (auto* pickUp = touched.Get<Collectable>()) pickUp->Impacted();
  } else if (_obstacleLayers.Contains(touched.layer)) {
    HitObstacle(touched);
  } else if (_weakSpotLayer.Contains(touched.layer)) {
    Log::Info("TORRIK KILLED PREDATOR2");
    Track().blackboard.Broadcast(KilledPredatorMsg{});
    if (auto* predator = touched.GetInParents<Obstacle>()) predator->DestroyObstacle(true);
  }
}

void CharacterCollider::TakeFeather(SceneObject& feather) {
  feather.SetActive(false);
  // A pulled feather has left its panel, which would have given it back.
  if (std::erase(_pulledFeathers, &feather) > 0 && !Track().multiPooler->FreeObject(feather)) feather.Destroy();
  // Counted twice on purpose of different totals: here for the player's data, in the next line for
  // the run.
  ++PlayerData::instance().coins;
  Track().CollectFeather();

  PlaySound(coinSound);
  if (!mixer) return;
  // Feathers in quick succession climb in pitch: three of them, each within half a second of the
  // last, lead from 1 to 1.15.
  mixer->SetFloat(kPitch, mixer->GetFloat(kPitch).value_or(1) + kPitchPerFeather);
  // Without stopping the earlier wait, it would reset the pitch in the middle of a longer series.
  // The half second counts from the latest feather.
  _pitchReset.Stop();
  _pitchReset = StartRoutine(ResetPitchLater());
}

Routine CharacterCollider::ResetPitchLater() {
  co_await Seconds(kPitchHoldSeconds);
  mixer->SetFloat(kPitch, 1);
}

void CharacterCollider::HitObstacle(SceneObject& touched) {
  Log::Info("TORRIK HIT OBSTACLE: " + touched.name);
  if (m_Invincible || controller->IsCheatInvincible()) return Log::Info("TORRIK IS INVINCIBLE");
  Obstacle* obstacle = touched.GetInParents<Obstacle>();
  if (!obstacle) return Log::Warning("Collision with non obstacle: " + touched.HierarchyPath());

  const bool enemy = obstacle->type == ObstacleType::Enemy;
  // Read before UseExtraLife changes both conditions; the branch after Impacted still needs the
  // answer from the moment of contact.
  const bool shielded = HasExtraLife() || IsWithinExtraLifeBuffer();
  // Comes before the shield, so a hit under the Poroporo seed does not restart the extra life
  // buffer.
  if (GetPoroporoSeedActive()) return BreakThrough(*obstacle, enemy);
  if (shielded && !(enemy && controller->isSliding)) {  // a slide may knock it out for free
    UseExtraLife();
    return BreakThrough(*obstacle, enemy);
  }

  // Positive when the obstacle's origin lies in front: obstacle at z 12, hero at z 10 facing +z
  // gives 2. A roll does not destroy what the hero has already passed.
  const bool ahead = glm::dot(obstacle->Object().Position() - Object().Position(), Object().Forward()) > 0;
  if (obstacle->destroyedByRoll && controller->isSliding && ahead) {
    obstacle->DestroyObstacle(true);
    Log::Info("TORRIK KILLED PREDATOR");
    if (enemy) Track().blackboard.Broadcast(KilledPredatorMsg{});
    return;
  }

  // Reached without a shield, or with one when a slide into an enemy failed to knock it out. In
  // the second case the life is spent after all, and the enemy's removal does not count as a kill.
  Log::Info("TORRIK HIT OBSTACLE: " + touched.HierarchyPath());
  obstacle->Impacted();
  if (shielded) {
    UseExtraLife();
    BreakThrough(*obstacle, false);
  } else if (!Track().config->debugSettings->invincible) {
    controller->Die(obstacle->type);
  }
}

void CharacterCollider::BreakThrough(Obstacle& obstacle, bool countsAsKill) {
  // Such an obstacle stays in place and the hero is set on top at a fixed local height; no kill is
  // posted.
  if (obstacle.movePlayerUpwardsOnPoroporo) {
    const Vec3 position = Object().LocalPosition();
    Object().SetLocalPosition({position.x, kLiftHeight, position.z});
    SkipSweep();
    return;
  }
  if (countsAsKill) Track().blackboard.Broadcast(KilledPredatorMsg{});
  obstacle.DestroyObstacle(true);
}

bool CharacterCollider::IsWithinExtraLifeBuffer() const {
  return Time::Now() - _extraLifeEnd < TrackManager::EXTRA_LIFE_BUFFER_DURATION;
}

// Also called for hits inside the buffer, which starts the buffer afresh. EndPowerup clears
// _powerup only if it is the extra life, so another running power-up survives this.
void CharacterCollider::UseExtraLife() {
  _extraLifeEnd = Time::Now();
  EndPowerup(OneUp);
}

void CharacterCollider::SetDurationDisc(DurationDisc* disc) {
  durationDisc = disc;
  if (disc) disc->SetVisible(false);
}

void CharacterCollider::StartPowerup(TorrikPowerupType type) {
  const bool unstack = Track().config->debugSettings->unstackPowerups;
  // Reset before the early return below: with unstackPowerups on, grabbing the running type again
  // just refills its time, without replaying effects.
  _powerupSeconds = 0;
  if (unstack && _powerup == type) return;
  // Must precede the assignment of _powerup, which it would otherwise clear. It passes through
  // UseExtraLife, so a switch of power-up opens the extra life buffer too.
  if (unstack || _powerup) DeactivateAllPowerups();

  _powerup = type;
  // Asking reads the save slot, and no upgrade can be bought during a run: once is enough.
  _powerupDuration = TorrikPowerupManager::Instance->GetDuration(type);
  if (durationDisc) durationDisc->SetIconImage(type);
  if (type == OneUp) {
    Poof();
    Show(_miniTorrikGO, true);
  } else {
    Show(type == RimuSeed ? rimuEffect : poroporoEffect, true);
    LoopSound(type == RimuSeed ? AudioClips::BoomingPowerup : AudioClips::PoroporoPowerup);
  }
}

// The effects play whether or not that power-up was running.
void CharacterCollider::EndPowerup(TorrikPowerupType type) {
  // Ending a type that is not running leaves the current one active; DeactivateAllPowerups relies
  // on this when it goes through all three.
  if (_powerup == type) _powerup.reset();
  if (durationDisc) durationDisc->SetVisible(false);
  if (type == OneUp) {
    Poof();
    Show(_miniTorrikGO, false);
    PlaySound(AudioClips::OneUpFinished);
  } else {
    Show(type == RimuSeed ? rimuEffect : poroporoEffect, false);
    StopSound(type == RimuSeed ? AudioClips::BoomingPowerup : AudioClips::PoroporoPowerup);
  }
}

void CharacterCollider::DeactivateAllPowerups() {
  UseExtraLife();
  EndPowerup(PoroporoSeed);
  EndPowerup(RimuSeed);
}

void CharacterCollider::Poof() const {
  if (poofPoint) SpawnEffect(poofEffect, poofPoint->Parent(), poofPoint->Position(), poofPoint->Rotation());
}

void CharacterCollider::OnFrame() {
  // The clock stands still during a pause. Feathers already caught are moved regardless of the
  // power-up, so they still arrive after it has ended.
  if (_powerup && !Track().GetPaused()) RunPowerup();
  if (_pulledFeathers.empty()) return;
  const float step = Track().config->magnetSpeed * Time::Delta();
  for (const auto& feather : _pulledFeathers) {
    if (feather) feather->SetPosition(MoveTowards(feather->Position(), Object().Position(), step));
  }
}

void CharacterCollider::RunPowerup() {
  if (_powerup == RimuSeed) CatchFeathers();
  _powerupSeconds += Time::Delta();
  if (durationDisc) {
    durationDisc->SetVisible(true);
    // With a duration of 10 and 2.5 seconds gone, the disc shows 7.5 / 10 = 0.75. The test keeps a
    // zero duration from dividing.
    durationDisc->SetProgress(_powerupDuration > 0 ? GetPowerupRemainingTime() / _powerupDuration : 0);
  }
  // Last, because EndPowerup hides the disc that was just shown. The type is passed by value, as
  // EndPowerup resets _powerup itself.
  if (_powerupSeconds > _powerupDuration) EndPowerup(*_powerup);
}

void CharacterCollider::CatchFeathers() {
  const Vec3 reach(Track().config->magnetRange);
  const int found = Physics::OverlapBox(Object().Position(), reach, _magnetResults, _featherLayer);
  for (Collider* collider : std::span(_magnetResults).first(static_cast<size_t>(found))) {
    SceneObject& feather = collider->Object();
    Coin* coin = feather.Get<Coin>();
    // A caught feather can still lie within the box in later frames; a second entry would move it
    // twice per frame.
    if (!coin || std::ranges::find(_pulledFeathers, Ref(feather)) != _pulledFeathers.end()) continue;
    coin->hover = false;
    // Under the hero's root, the feather travels along with the run while OnFrame closes the
    // remaining distance.
    feather.SetParent(&controller->Object());
    _pulledFeathers.emplace_back(feather);
  }
}

void CharacterCollider::SetInvincible(float seconds) { StartRoutine(Blink(seconds)); }

Routine CharacterCollider::Blink(float seconds) {
  m_Invincible = true;
  float value = 1, sinceToggle = 0;
  // Ends early once m_Invincible is cleared elsewhere, as by Init or SetInvincibleExplicit(false).
  for (float elapsed = 0; elapsed < seconds && m_Invincible; elapsed += Time::Delta()) {
    ShaderGlobals::Set(kBlinkingValue, value);
    co_await NextFrame();
    sinceToggle += Time::Delta();
    // At 0.03 seconds a frame the sums are 0.03, 0.06, 0.09 and 0.12, so the value flips between 1
    // and 0 on the fourth frame.
    if (sinceToggle > kBlinkSeconds) {
      sinceToggle = 0;
      value = 1 - value;
    }
  }
  // Leaves the global shader value at rest even if the loop stopped while it was 1.
  ShaderGlobals::Set(kBlinkingValue, 0);
  m_Invincible = false;
}

}  // namespace Uvro
