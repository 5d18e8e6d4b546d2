/*
 * Handles what happens when a pick-up is hit, and how pick-ups look while they wait. An Impacted
 * hides the object with a puff, then changes the track's state, and sends its messages last, so
 * that listeners find the track up to date. The objects are reused, so the OnEnabled methods set
 * afresh what an earlier use may have left behind. Coins stand apart: they only hover.
 */
#include "runner/objects/collectables.h"

#include "engine/animation/animator.h"
#include "engine/physics/physics.h"
#include "engine/render/mesh_renderer.h"
#include "runner/hero/character_movement_controller.h"
#include "runner/run_context.h"
#include "runner/track/track_manager.h"

namespace Uvro {
namespace {

constexpr AnimatorId kAskingHelp{"AskingHelp"};
constexpr float kAskingDistance = 25;

TrackManager& Track() { return *TrackManager::instance(); }

struct BirdsShown {
  size_t count = 0;
};

}  // namespace

void Collectable::Describe(Fields& f) {
  f("skipFirstTimeTutorial", skipFirstTimeTutorial);
  f("puff", puff);
}

void Collectable::Vanish(Vec3 puffPosition) {
  SetActive(false);
  SpawnEffect(puff, nullptr, puffPosition, Object().Rotation());
}

void Collectable::Announce(TorrikPowerupType type) const {
  if (!skipFirstTimeTutorial && !_skipsPopupThisTime) Track().blackboard.Broadcast(PowerupGrabbedMsg{type});
}

void Seed::Describe(Fields& f) {
  Collectable::Describe(f);
  f("isGolden", isGolden);
}

void Seed::Impacted() {
  Vanish(Object().Position() + kPuffOffset);
  if (isGolden) {
    Track().ActivateSpecialPoroporo();
  } else {
    Track().CollectSeed();
  }
  Announce(isGolden ? TorrikPowerupType::PoroporoSeed : TorrikPowerupType::RimuSeed);
  // Sent for golden and plain seeds alike, and even when Announce stays silent, so a mission that
  // counts seeds misses neither.
  Track().blackboard.Broadcast(SeedCollectedMsg{});
}

void UvroLetter::Describe(Fields& f) {
  Collectable::Describe(f);
  f("letters", letters);
}

void UvroLetter::OnEnabled() {
  if (!TrackManager::instance()) return;
  // No count equals -1, so the call below always refreshes the letters, even if the number
  // collected is the same as at the last use.
  _lastShown = -1;
  Track().blackboard.Subscribe<LetterCollectedMsg>(this, &UvroLetter::ShowCurrentLetter);
  ShowCurrentLetter({});
}

void UvroLetter::OnDisabled() {
  if (TrackManager::instance())
    Track().blackboard.Unsubscribe<LetterCollectedMsg>(this, &UvroLetter::ShowCurrentLetter);
}

void UvroLetter::ShowCurrentLetter(LetterCollectedMsg) {
  const int next = Track().LettersCollected();
  if (std::exchange(_lastShown, next) == next) return;
  // The number collected is also the index of the next letter: with 2 found, letters[2], the
  // third, is shown. Once the count reaches the size of the list none is shown, and the collider
  // and the object go off.
  for (size_t i = 0; i < letters.size(); ++i) letters[i]->SetActive(static_cast<int>(i) == next);
  const bool anyLeft = next < std::ssize(letters);
  Ref(Get<Collider>())->SetEnabled(anyLeft);
  if (!anyLeft) SetActive(false);
}

void UvroLetter::Impacted() {
  Vanish(Object().Position() + kPuffOffset);
  // The count must rise before the broadcast, because ShowCurrentLetter reads it from the track
  // and not from the message.
  Track().CollectLetter();
  const bool anyLeft = Track().LettersCollected() < std::ssize(letters);
  PlaySound(anyLeft ? AudioClips::CollectedLetter : AudioClips::CollecteAllLetters);
  Track().blackboard.Broadcast(LetterCollectedMsg{});
}

void TorrikBase::Describe(Fields& f) {
  Collectable::Describe(f);
  f("possibleMaterials", possibleMaterials);
  f("renderers", renderers);
  f("animator", animator);
}

void TorrikBase::OnEnabled() {
  // One counter serves all birds, and a bird without materials uses up a turn too. With 3
  // materials, turns 0, 1, 2 and 3 take materials 0, 1, 2 and 0.
  const size_t turn = AppLocal<BirdsShown>().count++;
  if (possibleMaterials.empty()) return;
  for (const auto& renderer : renderers) {
    if (renderer) renderer->material = possibleMaterials[turn % possibleMaterials.size()];
  }
}

void TorrikBase::Rescue(Vec3 birdPosition) {
  Vanish(birdPosition + Vec3(0, 0.5f, 1));
  Track().ActivateSpecialOneUp();
}

void Torrik::Describe(Fields& f) {
  TorrikBase::Describe(f);
  f("torrikPos", torrikPos);
  f("particles", particles);
}

void Torrik::OnEnabled() {
  // OnFixedStep only ever switches the call for help on, so a reused bird has to be quietened
  // here.
  if (animator) animator->SetBool(kAskingHelp, false);
  if (particles) particles->SetLocalScale({Object().LocalScale().x < 0 ? -1 : 1, 1, 1});
  TorrikBase::OnEnabled();
}

void Torrik::OnFixedStep() {
  const auto& hero = CharacterMovementController::Instance;
  if (hero && animator && std::abs(Object().Position().z - hero->Object().Position().z) < kAskingDistance) {
    animator->SetBool(kAskingHelp, true);
  }
}

void Torrik::Impacted() {
  Rescue((torrikPos ? *torrikPos : Object()).Position());
  Announce(TorrikPowerupType::OneUp);
}

void LootEggCollectable::Impacted() {
  Vanish(Object().Position() + kPuffOffset);
  Track().SetLootEggGrabbed();
  // Broadcast directly and not through Announce, so the settings that skip a popup do not silence
  // the egg.
  Track().blackboard.Broadcast(PowerupGrabbedMsg{TorrikPowerupType::LootEgg});
}

void Coin::Describe(Fields& f) {
  f("feather", feather);
  f("hoverCurve", hoverCurve);
  f("_offset", _offset);
}

void Coin::OnEnabled() {
  constexpr int kMaxTurn = 45;
  hover = true;
  _startHeight = Visual().LocalPosition().y;
  // A random phase keeps neighbouring feathers from bobbing in step.
  _phase = Random::Range(0.0f, _offset);
  Object().SetLocalScale(Vec3(1));
  Visual().SetLocalRotation(AngleAxis(static_cast<float>(Random::Range(-kMaxTurn, kMaxTurn)), kUp));
}

void Coin::OnFrame() {
  if (!hover) return;
  // A triangle wave with a period of 4 seconds: 0 at time 0, 0.5 at 1, 1 at 2, 0.5 at 3 and 0
  // again at 4.
  const auto upAndDown = static_cast<float>(1 - std::abs(std::fmod(Time::Now() * 0.5, 2) - 1));
  Vec3 position = Visual().LocalPosition();
  position.y = _startHeight - 2 * hoverCurve.Evaluate(_phase + upAndDown);
  Visual().SetLocalPosition(position);
}

void FeatherLayout::Describe(Fields& f) {
  f("featherPrefab", featherPrefab);
  f("xVariation", xVariation);
  f("xDistance", xDistance);
  f("coins", coins);
}

}  // namespace Uvro
