// Building a run, moving along it and ending it.
#include "runner/track/track_manager.h"

#include <map>
#include <numeric>

#include "data/config/in_game_config.h"
#include "data/config/zone_list.h"
#include "data/save/player_data.h"
#include "engine/render/atmosphere.h"
#include "engine/render/mesh_renderer.h"
#include "runner/hero/character_collider.h"
#include "runner/hero/character_movement_controller.h"
#include "runner/scenery/debug_views.h"
#include "runner/states/gameplay_states.h"
#include "shell/common/helpers.h"

namespace Uvro {
namespace {

constexpr int kEmptyPanelsAtStart = 3;
constexpr int kPanelsBehindAtStart = 2;
constexpr float kBoostFactor = 1.5f;
constexpr float kBoostAcceleration = 10;

void SeedFromTheClock() {
  using Ticks = std::chrono::duration<int64_t, std::ratio<1, 10'000'000>>;
  // Ticks of 100 nanoseconds. The cast keeps only the low 32 bits, so the seed changes with every
  // tick and comes round again after about 429 seconds.
  const auto localTime = Time::UtcNow().time_since_epoch() + Time::LocalOffset();
  Random::Seed(static_cast<int32_t>(std::chrono::duration_cast<Ticks>(localTime).count()));
}

// A panel's templates, with how many copies of each it holds.
std::map<std::string, int> CopiesOn(const SegmentContents& panel,
                                    std::map<std::string, AssetRef<Template>>& templates) {
  std::map<std::string, int> copies;
  for (const auto& content : panel.contents) {
    templates.emplace(content.assetRef.address, content.assetRef);
    ++copies[content.assetRef.address];
  }
  return copies;
}

// As many copies of each template as the panels that can be on the track at once may hold: the current one, those
// ahead, and those behind that are not yet freed. The selector may lay a panel and its mirror image next to each
// other, so each panel counts at least twice, and a theme of few panels repeats them sooner.
std::map<std::string, int> CopiesOnTrackAtOnce(const std::vector<std::shared_ptr<SegmentContents>>& panels,
                                               std::map<std::string, AssetRef<Template>>& templates) {
  float shortest = std::numeric_limits<float>::max();
  for (const auto& panel : panels)
    shortest = std::min(shortest, glm::distance(panel->entry.position, panel->exit.position));
  // With a shortest panel of 30 units, 90 / 30 + 1 gives 4 panels behind, and 4 + 1 + 4 = 9 on the
  // track. The lower limit of 1 keeps a panel of no length from dividing by zero.
  const int behind =
      static_cast<int>(std::ceil(-TrackManager::k_SegmentRemovalDistance / std::max(shortest, 1.0f))) + 1;
  const auto onTrack = static_cast<size_t>(TrackManager::k_DesiredSegmentCount + 1 + behind);
  // Rounds the division up and adds one for a repeat that straddles two rounds: 9 on the track
  // from 5 panels gives 2 + 1 = 3, while 20 panels give 1 + 1 = 2.
  const size_t repeats = std::max<size_t>(2, (onTrack + panels.size() - 1) / std::max<size_t>(panels.size(), 1) + 1);

  std::map<std::string, std::vector<int>> perPanel;  // copies on each panel that holds the template
  for (const auto& panel : panels) {
    for (const auto& [address, copies] : CopiesOn(*panel, templates)) {
      perPanel[address].insert(perPanel[address].end(), repeats, copies);
    }
  }
  std::map<std::string, int> needed;
  for (auto& [address, copies] : perPanel) {
    std::ranges::sort(copies, std::greater());
    // Adds up the fullest panels that fit on the track, which is the worst case. With 9 on the
    // track and three repeats of panels holding 4, 2 and 1 copies, that is 12 + 6 + 3 = 21.
    needed[address] = std::accumulate(copies.begin(), copies.begin() + std::min(onTrack, copies.size()), 0);
  }
  return needed;
}
}  // namespace

void TrackManager::Describe(Fields& f) {
  f("characterController", characterController);
  f("invincible", invincible);
  f("isEndless", isEndless);
  f("parallaxRoot", parallaxRoot);
  f("parallaxRatio", parallaxRatio);
  f("skyDome", skyDome);
  f("startingZone", startingZone);
}

void TrackManager::OnCreated() {
  s_Instance = this;
  _obstacleLayer = LayerMask::Of({"Obstacle", "PredatorHurt"});
  _objectsLayer =
      LayerMask::Of({"Obstacle", "GroundObject", "MovingHazard", "Coins", "Collectable", "ShowOnlyInEditor"});
  _unflippedScaleLayer = LayerMask::Of({"Coins", "GroundObject", "HideInEditor"});
  _groundLayer = LayerMask::Of({"Ground", "GroundObject"});
}

Routine TrackManager::Initialize(std::shared_ptr<InGameConfig> pConfig,
                                 std::shared_ptr<LevelDefinition> pLevelDefinition, float pMaxSpeed,
                                 float pMaxSpeedEndless, bool pIsFinalLevel) {
  config = std::move(pConfig);
  m_CurrentLevelDefinition = std::move(pLevelDefinition);
  m_CurrentThemeData = m_CurrentLevelDefinition->theme;
  _finalLevel = pIsFinalLevel;
  _laneDistance = config->LaneDistance(m_CurrentThemeData->zone);
  _maxSpeed = _startingSpeed = pMaxSpeed;
  _maxSpeedEndless = pMaxSpeedEndless;
  _endlessZoneTimer = m_TotalWorldDistance = m_ScoreAccum = 0;
  m_Coins = m_Score = 0;
  m_CurrentSegmentDistance = k_StartingSegmentDistance;
  m_CurrentZone = startingZone;
  // Replaces any earlier pools, and has to exist before WarmPools uses it below.
  multiPooler.emplace(config->defaultPoolSize);
  nextLetterSpawnTime = nextSeedSpawnTime = nextTorrikSpawnTime = Time::Now();
  _hasSpawnedLootEgg = false;
  // Must come before the bag is shuffled, or the seed would have no effect on that order.
  SeedFromTheClock();

  SetActive(true);
  characterController->trackManager = this;
  characterController->SetActive(true);
  characterController->Init();
  characterController->CheatInvincible(invincible);

  // The first slot stays, so that a level opens with its easiest kind of panel.
  const auto& difficulty = m_CurrentLevelDefinition->difficulty;
  FillDifficultyBag(static_cast<float>(difficulty.easy), static_cast<float>(difficulty.medium));
  auto laterSlots = std::span(_shuffledDifficulties).subspan(1);
  Extensions::Shuffle(laterSlots);

  // InitZone and PrepareSpecialPanels both read levelMissions, so the missions are added first.
  AddMissions(*m_CurrentLevelDefinition);
  InitZone(levelMissions);
  ApplySkyAndFog();
  characterController->Begin();
  if (!m_CurrentThemeData->emptySegment) {
    Log::Error("Empty segment needs to be defined in " + m_CurrentThemeData->Name());
  }
  // Decides which lesson panels are needed, which WarmPools reads, so it cannot move below the
  // next line.
  PrepareSpecialPanels();
  std::vector<RoutineHandle> spawns{StartRoutine(WarmPools())};
  const int emptyPanels = m_CurrentThemeData->emptySegment ? kEmptyPanelsAtStart : 0;
  for (int i = 0; i < emptyPanels; ++i)
    spawns.push_back(StartRoutine(SpawnSegment({m_CurrentThemeData->emptySegment})));
  while (_spawnedSegments < k_DesiredSegmentCount) spawns.push_back(RequestSegment());

  // This routine belongs to the caller, and can outlive the track.
  const Ref<TrackManager> self = this;
  // Every routine has already been started, so waiting for them in turn takes no longer than the
  // slowest. The loop touches only this routine's own list, since the track may be gone after any
  // wait; self is tested before a member is used again.
  for (const RoutineHandle& spawn : spawns) co_await spawn;
  if (!self || m_Segments.empty()) co_return;

  // Two of the three empty panels go behind the hero, who starts on the third with track already
  // at his back. Without an empty segment nothing is moved.
  for (int i = 0; i < std::min(kPanelsBehindAtStart, emptyPanels); ++i) {
    m_PastSegments.push_back(m_Segments.front());
    m_Segments.pop_front();
  }
  characterController->Object().SetPosition(currentSegment()->GetPointAtInWorldUnit(m_CurrentSegmentDistance));
  characterController->characterCollider->SkipSweep();
  // Set last, because UpdateGame does nothing until it is true.
  _isLoaded = true;
}

void TrackManager::FillDifficultyBag(float easy, float medium) {
  float slot = 0;
  for (PanelDifficulty& difficulty : _shuffledDifficulties) {
    using enum PanelDifficulty;
    // The counts may be fractions, and a slot belongs to a kind if it starts below the limit. With
    // easy 2.5 and medium 4, slots 0 to 2 are easy, 3 to 6 are medium (below 6.5) and 7 to 9 are
    // hard.
    difficulty = slot < easy ? Easy : slot < easy + medium ? Medium : Hard;
    ++slot;
  }
}

void TrackManager::ApplySkyAndFog() {
  const ThemeData& theme = *m_CurrentThemeData;
  if (skyDome) skyDome->material = theme.skyDomeMaterial;
  SceneFog() = {.enabled = true, .color = theme.fogColor, .start = theme.fogStart, .end = theme.fogEnd};
}

void TrackManager::PrepareSpecialPanels() {
  const auto needs = [this](PanelFlags flag) {
    // The flag has to equal the mission's related panels exactly, and only the forest zone has
    // these lessons.
    return m_CurrentThemeData->zone == Zones::FOREST &&
           std::ranges::any_of(levelMissions, [flag](const auto& mission) { return mission->RelatedPanels() == flag; });
  };
  const PlayerData& player = PlayerData::instance();
  needChaseTutorial = config->chaseTutorial && !player.chaseTutorialDone && needs(PanelFlags::pursuit);
  // The chase lesson takes precedence, so a run needs at most one of the two.
  needEnemyTutorial =
      config->enemyTutorial && !player.enemyTutorialDone && !needChaseTutorial && needs(PanelFlags::enemy);

  if (m_CurrentThemeData->emptySegment) m_CurrentThemeData->emptySegment->AddSegmentHash();
  if (config->outroPanel) config->outroPanel->AddSegmentHash();
  if (needChaseTutorial) config->chaseTutorial->AddSegmentHash();
  if (needEnemyTutorial) config->enemyTutorial->AddSegmentHash();
}

// Behind the loading panel, so that no file is read and no copy made in the middle of a run. Pick-ups get their pool's
// usual size.
Routine TrackManager::WarmPools() {
  std::vector<std::shared_ptr<SegmentContents>> panels;
  const auto note = [&panels](const std::shared_ptr<SegmentContents>& panel) {
    if (panel) panels.push_back(panel);
  };
  // All zones are covered, not just the starting one, because NextZone moves on during the run.
  for (const ThemeZone& zone : m_CurrentThemeData->zones) {
    note(zone.forcedFirst);
    note(zone.forcedLast);
    std::ranges::for_each(zone.segmentList, note);
  }
  if (_finalLevel) note(config->outroPanel);
  if (needChaseTutorial) note(config->chaseTutorial);
  if (needEnemyTutorial) note(config->enemyTutorial);

  std::map<std::string, AssetRef<Template>> templates;
  std::map<std::string, int> needed = CopiesOnTrackAtOnce(panels, templates);
  if (const auto& empty = m_CurrentThemeData->emptySegment) {
    // Added to the count rather than compared with it, since the empty panels share the track with
    // ordinary ones at the start: a template found twice on the empty panel needs 3 * 2 = 6 more.
    for (const auto& [address, copies] : CopiesOn(*empty, templates)) needed[address] += kEmptyPanelsAtStart * copies;
  }
  for (const auto* pickUp : {&config->seedPrefab, &config->seedPrefabNoShadow, &config->goldenSeedPrefab,
                             &config->goldenSeedPrefabNoShadow, &config->letterPrefab, &config->torrikPrefab,
                             &config->torrikPrefabNoShadow, &config->lootEggPrefab, &config->lootEggPrefabNoShadow}) {
    if (!*pickUp) continue;
    templates.emplace(pickUp->address, *pickUp);
    // Zero still makes Warm create the pool with its starting copies, and emplace leaves a count
    // already worked out for the same template as it is.
    needed.emplace(pickUp->address, 0);
  }

  std::vector<RoutineHandle> warming;
  for (const auto& [address, copies] : needed) {
    warming.push_back(StartRoutine(multiPooler->Warm(PrehashedString(templates.at(address)), copies)));
  }
  for (const RoutineHandle& warm : warming) co_await warm;
}

void TrackManager::InitZone(const MissionList& pMissions) {
  const ThemeZone& zone = m_CurrentThemeData->zones.at(static_cast<size_t>(m_CurrentZone));
  // Drops whatever was left of the previous sequence. The new one keeps pointers to the zone and
  // the bag, so neither may move while it is in use; a zone number out of range throws.
  _zoneSegments = _panelSelector.SegmentList(zone, _shuffledDifficulties, pMissions);
}

void TrackManager::NextZone() {
  // After the last zone comes the first again: with three zones, 2 leads to 0.
  m_CurrentZone = (m_CurrentZone + 1) % static_cast<int>(m_CurrentThemeData->zones.size());
  if (isEndless) IncreaseDifficulty();
  InitZone(levelMissions);
}

void TrackManager::IncreaseDifficulty() {
  const LevelDefinition& level = *m_CurrentLevelDefinition;
  // A time of zero leaves t at 0, which keeps the starting difficulty and avoids dividing by zero.
  // Otherwise 60 seconds out of 120 give 0.5, so an easy count going from 6 to 2 stands at 4.
  const float t = level.timeToReachMaxDifficulty == 0 ? 0 : _endlessZoneTimer / level.timeToReachMaxDifficulty;
  const auto between = [t](int first, int last) {
    return Lerp(static_cast<float>(first), static_cast<float>(last), t);
  };
  // Worked out from the starting speed and not from the current maximum, so repeated calls do not
  // pile up.
  _maxSpeed = Lerp(_startingSpeed, _maxSpeedEndless, t);
  FillDifficultyBag(between(level.difficulty.easy, level.maxDifficulty.easy),
                    between(level.difficulty.medium, level.maxDifficulty.medium));
  // All ten slots are mixed here, so unlike at the start of a level the first need not be the
  // easiest.
  Extensions::Shuffle(_shuffledDifficulties);
}

void TrackManager::StartRun() {
  // Until this is found, IsInPursuit answers false.
  _gameplayManager = FindComponent<States::GameplayStateManager>();
  StartRoutine(CheckMissionCompletion());
  characterController->StartRunning();
  StartMove(true);
}

void TrackManager::StartMove(bool isRestart) {
  characterController->StartMoving();
  m_IsMoving = true;
  // After an interruption the hero goes on at the speed he had. Only a restart drops him to the
  // minimum, 7 for a maximum of 10, and tells the missions that a run begins.
  if (!isRestart) return;
  m_Speed = minSpeed();
  for (const auto& mission : levelMissions) mission->RunStart();
}

RoutineHandle TrackManager::RequestSegment() {
  const RoutineHandle spawn = StartRoutine(SpawnNewSegment());
  // Counts the request, not the finished panel, so the loops that call this stop at the desired
  // number while panels are still being built. If none were counted and a panel is already there,
  // listeners are told of it now.
  if (_spawnedSegments++ == 0 && currentSegment()) currentSegmentChanged.Invoke(*currentSegment());
  return spawn;
}

void TrackManager::UpdateGame() {
  if (!_isLoaded || m_Segments.empty()) return;
  while (_keepSpawningSegments && _spawnedSegments < k_DesiredSegmentCount) RequestSegment();
  // Panels are requested above this line, so the track still fills up while the hero stands still.
  if (!m_IsMoving) return;

  const float distance = m_Speed * Time::FixedDelta();
  m_ScoreAccum += distance;
  // Only whole points reach the score and the fraction waits for the next step: 0.75 + 0.5 gives 1
  // point and leaves 0.25.
  const float points = std::floor(m_ScoreAccum);
  m_Score += static_cast<int>(points);
  m_ScoreAccum -= points;
  m_CurrentSegmentDistance += distance;
  m_TotalWorldDistance += distance;

  // The last panel is never handed over, so a current one always remains; if the next is late, the
  // distance simply runs on past the panel's end. This comes before the hero is moved, so he is
  // placed on the right panel.
  if (m_Segments.size() > 1 && m_CurrentSegmentDistance > currentSegment()->worldLength()) HandOver();
  UpdateTorrikPosition();
  m_Speed = SpeedAfterStep(m_Speed, characterController->characterCollider->GetPoroporoSeedActive() && !IsInPursuit());
  SaveTorrikPosition();
}

void TrackManager::HandOver() {
  // The overshoot carries over to the next panel: at 30.5 on a panel 30 long, the hero starts the
  // next at 0.5. The old length is needed, so this precedes the pop.
  m_CurrentSegmentDistance -= currentSegment()->worldLength();
  m_PastSegments.push_back(m_Segments.front());
  m_Segments.pop_front();
  // Makes room for UpdateGame to request a replacement on its next step.
  --_spawnedSegments;
  currentSegmentChanged.Invoke(*currentSegment());
}

float TrackManager::SpeedAfterStep(float speed, bool boosted) const {
  // When the boost ends the lower cap holds at once: with a maximum of 10, a speed of 14 falls to
  // 10 in a single step.
  const float cap = boosted ? kBoostFactor * _maxSpeed : _maxSpeed;
  return std::min(cap, speed + (boosted ? kBoostAcceleration : k_Acceleration) * Time::FixedDelta());
}

bool TrackManager::IsInPursuit() const { return _gameplayManager && _gameplayManager->IsIn(GameplayState::CHASE); }

void TrackManager::UpdateTorrikPosition() {
  if (const auto label = UI::DebugPanelNameController::Instance)
    label->UpdatePanelName(currentSegment()->Object().name);

  SceneObject& hero = characterController->Object();
  const Vec3 position = currentSegment()->GetPointAtInWorldUnit(m_CurrentSegmentDistance);
  if (parallaxRoot) {
    // Needs the hero's old position, so the layers move before he does. At a ratio of 0.5 they go
    // 1 unit for every 2 of his, and seem to drift past slowly.
    const Vec3 shift = parallaxRatio * (position - hero.Position());
    for (SceneObject* layer : parallaxRoot->Children()) layer->SetPosition(layer->Position() + shift);
  }
  hero.SetRotation({});
  hero.SetPosition(position);

  // The oldest panel lies furthest back, so the search ends at the first one still near. With the
  // hero at 100, a panel ending at 9 is 91 behind and goes, while one ending at 11 stays.
  while (!m_PastSegments.empty() && m_PastSegments.front()->endPos() - position.z < k_SegmentRemovalDistance) {
    FreePooledObjects(*m_PastSegments.front());
    m_PastSegments.front()->Cleanup();
    m_PastSegments.pop_front();
  }
}

// The panels stay in view behind the score card, and go with the scene.
LevelProgress TrackManager::End() {
  // Stops the spawning and mission routines before the panel lists they work with are emptied.
  StopAllRoutines();
  _spawnedSegments -= static_cast<int>(m_Segments.size());
  m_Segments.clear();
  m_PastSegments.clear();
  SetActive(false);
  characterController->character = nullptr;
  characterController->SetActive(false);
  if (parallaxRoot) {
    for (SceneObject* layer : parallaxRoot->Children()) layer->Destroy();
  }
  return EndMissions();
}

}  // namespace Uvro
