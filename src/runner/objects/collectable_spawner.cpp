/*
 * Decides, when a spawn point is enabled, whether a pick-up appears there and of which kind.
 * OnEnabled picks the allowed kind with the earliest due time, checks that it falls due before the
 * hero can arrive, and rolls for it; Spawn then turns the point's place on its panel into a
 * request to the track. The due times are the track's and are only read here, so the spawn points
 * share them.
 */
#include "runner/objects/collectable_spawner.h"

#include "runner/hero/character_movement_controller.h"
#include "runner/missions/missions.h"
#include "runner/track/track_manager.h"

namespace Uvro {
namespace {

constexpr float kHighestWithShadow = 0.65f;
constexpr float kSpawnChance = 0.5f;
constexpr float kPlainSeedChance = 0.8f;
constexpr float kLootEggChance = 0.05f;

}  // namespace

void CollectableSpawner::Describe(Fields& f) {
  f("seed", seed);
  f("letter", letter);
  f("torrik", torrik);
  f("forceAppear", forceAppear);
  f("forceSpawn", forceSpawn);
  f("forceRimuSeed", forceRimuSeed);
  f("forceTorrik", forceTorrik);
  f("forceLetter", forceLetter);
  f("skipFirstTimeGrabPopup", skipFirstTimeGrabPopup);
  f("shadow", shadow);
  f("shadowLayer", shadowLayer);
}

void CollectableSpawner::OnEnabled() {
  const auto track = TrackManager::instance();
  if (!track) return;
  // A forced letter skips the due time, the roll and the limits in LongestDue, such as the one on
  // letters already collected.
  if (forceLetter || _forcesLetterThisTime) {
    Log::Info("SPAWNING LETTERS.");
    return Spawn(CollectableType::UVROLetter);
  }

  const auto [type, due] = LongestDue();
  const float distance = Object().Position().z - track->characterController->Object().Position().z;
  // The hero's arrival is reckoned at top speed. With 60 units to go at 20 a second it is 3
  // seconds off, so at time 100 a kind due at 102 may appear and one due at 103 may not.
  if (!forceAppear && due >= Time::Now() + distance / track->maxSpeed()) return;
  const bool lucky = Random::Value() > kSpawnChance;
  // A letter that is due needs no luck; other kinds appear about half the time unless forced.
  if (lucky || forceSpawn || type == CollectableType::UVROLetter) Spawn(type);
}

CollectableSpawner::TypeAndTime CollectableSpawner::LongestDue() const {
  constexpr double kNever = std::numeric_limits<double>::max();
  const TrackManager& track = *TrackManager::instance();
  const bool letterWanted = letter && track.LettersCollected() < CollectUvroLetters::kLetters && !track.isEndless;
  // A kind that is not wanted gets the largest double, so it loses to any real due time. On a tie
  // the first in the list wins: letter, then seed, then torrik.
  return std::ranges::min({TypeAndTime{CollectableType::UVROLetter, letterWanted ? track.nextLetterSpawnTime : kNever},
                           TypeAndTime{CollectableType::RimuSeed, seed ? track.nextSeedSpawnTime : kNever},
                           TypeAndTime{CollectableType::Torrik, torrik ? track.nextTorrikSpawnTime : kNever}},
                          {}, &TypeAndTime::time);
}

void CollectableSpawner::Spawn(CollectableType type) const {
  TrackManager& track = *TrackManager::instance();
  const auto* panel = Object().GetInParents<TrackSegment>();
  const TrackManager::PickUpRequest request{
      .localPosition = Object().LocalPosition(),
      .localScale = Object().LocalScale(),
      .segment = Object().Parent(),
      .shadow = shadow && Object().LocalPosition().y <= kHighestWithShadow,
      .layerMask = shadowLayer,
      .rotate = type == CollectableType::UVROLetter && panel && panel->gameState == GameplayState::CHASE,
      .skipFirstTimeGrabPopup = skipFirstTimeGrabPopup};

  switch (type) {
    case CollectableType::UVROLetter: return track.SpawnLetter(request);
    case CollectableType::RimuSeed:
      // About one seed in five is golden, unless the point insists on a plain one.
      if (Random::Value() <= kPlainSeedChance || forceRimuSeed) return track.SpawnSeed(request);
      return track.SpawnGoldenSeed(request);
    case CollectableType::Torrik:
      // The egg has one chance in twenty, and none once the track reports that it has spawned one.
      if (Random::Value() > kLootEggChance || forceTorrik || track.HasSpawnedLootEgg())
        return track.SpawnTorrik(request);
      return track.SpawnLootEgg(request);
  }
}

}  // namespace Uvro
