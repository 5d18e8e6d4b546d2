// Streaming panels in ahead of the hero, and placing pick-ups on them.
#include "data/config/in_game_config.h"
#include "data/config/zone_list.h"
#include "runner/hero/character_movement_controller.h"
#include "runner/missions/tutorials.h"
#include "runner/objects/collectable_spawner.h"
#include "runner/objects/collectables.h"
#include "runner/track/track_manager.h"

namespace Uvro {
namespace {

const char* TrueOrFalse(bool value) { return value ? "True" : "False"; }

}  // namespace

// The choice is made before the first wait; only the filling of the panel takes time. A choice
// without contents spawns nothing.
Routine TrackManager::SpawnNewSegment() {
  const SegmentRef next = ChooseNextSegment();
  if (next.contents) co_await SpawnSegment(next);
}

// A forced outro comes first, then the next panel of the zone, then the first one of the following
// zone, and at last the theme's empty segment. A due tutorial may replace a panel that was found.
SegmentRef TrackManager::ChooseNextSegment() {
  if (_forceOutroSegment) {
    _keepSpawningSegments = false;
    // Drops every queued panel except the front one, so the outro joins directly behind it: of
    // five panels, four go. Pooled objects must be handed back first, since Cleanup destroys
    // whatever is still on the panel.
    for (; m_Segments.size() > 1; m_Segments.pop_back()) {
      FreePooledObjects(*m_Segments.back());
      m_Segments.back()->Cleanup();
    }
    return {config->outroPanel};
  }

  std::optional<SegmentRef> next = _zoneSegments.Next();
  if (!next) {
    NextZone();
    next = _zoneSegments.Next();
  }
  if (!next) {
    Log::Error("Zone {} of {} has no panel to give", m_CurrentZone, m_CurrentThemeData->Path());
    return {m_CurrentThemeData->emptySegment};
  }

  const Flags flags = next->contents->flags;
  // The tutorial panel takes the place of the one just drawn, and clearing the flag keeps it from
  // coming twice. Its mission starts now, when the panel is chosen, not when the hero gets there.
  if (needChaseTutorial && flags.Check(PanelFlags::pursuit)) {
    needChaseTutorial = false;
    AddTutorial(std::make_shared<ChaseTutorialMission>());
    return {config->chaseTutorial};
  }
  // A panel with both flags never brings up the enemy tutorial; that waits for an enemy without a
  // pursuit.
  if (needEnemyTutorial && flags.Check(PanelFlags::enemy) && !flags.Check(PanelFlags::pursuit)) {
    needEnemyTutorial = false;
    AddTutorial(std::make_shared<EnemyTutorialMission>());
    return {config->enemyTutorial};
  }
  return *next;
}

Routine TrackManager::SpawnSegment(SegmentRef pSegmentContents) {
  const auto [contents, flipped] = pSegmentContents;
  const Ref<TrackSegment> segment =
      SceneObject::Create(fmt::format("Panel {} flipped: {}", contents->Name(), TrueOrFalse(flipped)))
          .Add<TrackSegment>();
  segment->gameState = contents->cameraBehaviour;
  segment->entry = contents->entry.position;
  segment->exit = contents->exit.position;
  // Must follow the two assignments above, because the length and the end offset are worked out
  // from them.
  segment->UpdateWorldLength();

  const bool first = m_Segments.empty();
  const Vec3 anchor = first ? Object().Position() : m_Segments.back()->GetPointAt(1);
  segment->Object().SetPosition(_offScreenSpawnPos);
  segment->Object().SetRotation(first ? Object().Rotation() : Quat());
  // GetPointAt(0) depends on the position and rotation just set, so both come first. The
  // off-screen position then cancels out and the entry lands on the anchor: without rotation, an
  // entry at local z -5 and an anchor at z 100 put the panel at z 105.
  segment->Object().SetPosition(_offScreenSpawnPos + anchor - segment->GetPointAt(0));
  segment->Object().SkipInterpolation();
  // Queued before its contents arrive, so the next panel can already line up with its exit.
  m_Segments.push_back(segment);

  co_await PlaceSegmentContents(segment, contents, flipped);
  // The panel may have been dropped for the outro during the wait, and then nobody is told of it.
  if (segment) newSegmentCreated.Invoke(*segment);
}

// Sends off one request per object and lets them run side by side, then waits for them all. The
// contents are held by value, so the list stays alive across the frames this takes.
Routine TrackManager::PlaceSegmentContents(Ref<TrackSegment> segment, std::shared_ptr<SegmentContents> contents,
                                           bool flip) {
  const Ref<SceneObject> panel = segment->Object();
  std::vector<RoutineHandle> requests;
  double sliceStart = Time::RealSinceStartup();
  for (const auto& content : contents->contents) {
    // Captures copies, since the object may arrive after the loop has moved on. The reference to
    // the panel lets Place notice that it is gone.
    const auto place = [this, panel, flip, placement = content.transformData](SceneObject* instance) {
      if (instance) Place(*instance, flip ? Mirrored(placement, instance->layer) : placement, panel);
    };
    requests.push_back(StartRoutine(multiPooler->GetObject(content.hash, {}, place)));
    // Checked after each request, so at least one goes out per frame. With a budget of 2 ms and
    // requests of 1.5 ms, the second brings the total to 3 ms and the loop goes on in the next
    // frame.
    if (Time::RealSinceStartup() - sliceStart > config->maxTimeForSegmentInstantiation) {
      co_await NextFrame();
      sliceStart = Time::RealSinceStartup();
    }
  }
  for (const RoutineHandle& request : requests) co_await request;
}

// Scenery stays as it is. Of what the hero meets, feathers and things to run on move over without being mirrored.
TransformData TrackManager::Mirrored(TransformData placement, int layer) const {
  // Mirroring is across the panel's middle: x 1.5 with a yaw of 30 becomes x -1.5 with a yaw of
  // -30, and the x scale changes sign. Objects on the unflipped layers change only their x
  // position.
  if (!_objectsLayer.Contains(layer)) return placement;
  placement.position.x = -placement.position.x;
  if (_unflippedScaleLayer.Contains(layer)) return placement;
  placement.scale.x = -placement.scale.x;
  placement.rotation = FromEuler(ToEuler(placement.rotation) * Vec3(1, -1, 1));
  return placement;
}

void TrackManager::Place(SceneObject& instance, const TransformData& placement, const Ref<SceneObject>& panel) {
  if (!panel) {  // dropped for the outro while this was loading
    multiPooler->FreeObject(instance);
    return;
  }
  // Told before the object is activated, so the spawner already knows when it wakes.
  if (auto* spawner = forceLetterSpawn ? instance.Get<CollectableSpawner>() : nullptr) spawner->ForceLetterThisTime();
  placement.InitializeTransform(instance);
  // Still under its hidden holder: it wakes once, in its place, and may then switch itself off.
  instance.SetActive(true);
  // Keeping the local values makes the placement written above count from the panel.
  instance.SetParent(panel.Get(), Keep::Local);
  instance.SkipInterpolation();
}

void TrackManager::FreePooledObjects(TrackSegment& segment) {
  const auto children = segment.Object().Children();
  // Goes from the last child to the first, so that one leaving the panel does not shift those
  // still to be visited.
  for (auto child = children.rbegin(); child != children.rend(); ++child) multiPooler->FreeObject(**child);
}

// Takes the request by value and copies it into the callback, because callers start this routine
// and return without waiting.
Routine TrackManager::SpawnInSegmentCR(AssetRef<Template> pAsset, PickUpRequest request) {
  co_await multiPooler->GetObject(PrehashedString(pAsset), {}, [this, request](SceneObject* instance) {
    if (!instance) return;
    if (request.skipFirstTimeGrabPopup) {
      if (auto* pickUp = instance->Get<Collectable>()) pickUp->SkipPopupThisTime();
    }
    TransformData placement;
    placement.position = request.localPosition;
    placement.scale = request.localScale;
    if (request.rotate) placement.rotation = AngleAxis(180, kUp);
    Place(*instance, placement, request.segment);
  });
}

// Counts from the moment the hero would reach pZ at top speed. With 60 units to go, a top speed of
// 20 and an interval of 5 to 10, the result lies 8 to 13 seconds from now. _maxSpeed must not be
// zero.
double TrackManager::GetNextSpawnTime(const Interval& pInterval, float pZ) const {
  const float secondsToReach = (pZ - characterController->Object().Position().z) / _maxSpeed;
  return Time::Now() + secondsToReach + Random::Range(pInterval.min, pInterval.max);
}

double TrackManager::NextSpawnTimeAfter(const PickUpRequest& request, const Interval& interval) const {
  // The request holds a position local to its panel, so the panel's own z is added to get the
  // world z. The panel must still exist here.
  return GetNextSpawnTime(interval, request.localPosition.z + request.segment->Position().z);
}

void TrackManager::SpawnLetter(PickUpRequest request) {
  // A negative width would show the letter in mirror writing; -1 becomes 1. Letters also always
  // keep their popup, whatever the request says.
  request.localScale.x = std::abs(request.localScale.x);
  request.skipFirstTimeGrabPopup = false;
  StartRoutine(SpawnInSegmentCR(config->letterPrefab, request));
  nextLetterSpawnTime = NextSpawnTimeAfter(request, m_CurrentLevelDefinition->letterinterval);
}

void TrackManager::SpawnAnySeed(const AssetRef<Template>& pAsset, const PickUpRequest& request) {
  Log::Info("Spawning seed with shadow: {}", TrueOrFalse(request.shadow));
  StartRoutine(SpawnInSegmentCR(pAsset, request));
  // Plain and golden seeds share this one timer, so either kind puts off the next of both.
  nextSeedSpawnTime = NextSpawnTimeAfter(request, m_CurrentLevelDefinition->rimuInterval);
}

void TrackManager::SpawnSeed(const PickUpRequest& request) {
  SpawnAnySeed(request.shadow ? config->seedPrefab : config->seedPrefabNoShadow, request);
}

void TrackManager::SpawnGoldenSeed(const PickUpRequest& request) {
  SpawnAnySeed(request.shadow ? config->goldenSeedPrefab : config->goldenSeedPrefabNoShadow, request);
}

void TrackManager::SpawnTorrik(const PickUpRequest& request) {
  StartRoutine(SpawnInSegmentCR(request.shadow ? config->torrikPrefab : config->torrikPrefabNoShadow, request));
  nextTorrikSpawnTime = NextSpawnTimeAfter(request, m_CurrentLevelDefinition->torrikInterval);
}

void TrackManager::SpawnLootEgg(const PickUpRequest& request) {
  // Set on request, before the egg has loaded. Eggs have no next spawn time, unlike the other
  // pick-ups here.
  _hasSpawnedLootEgg = true;
  Log::Info("Spawning loot egg with shadow: {}", TrueOrFalse(request.shadow));
  StartRoutine(SpawnInSegmentCR(request.shadow ? config->lootEggPrefab : config->lootEggPrefabNoShadow, request));
}

}  // namespace Uvro
