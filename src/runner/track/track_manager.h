// The one track of a level scene. It lives, with its board and its pools, as long as that scene.
//
// A run state awaits Initialize, subscribes to currentSegmentChanged and to the board, calls StartRun, then UpdateGame
// every fixed step and UpdateMissions every frame, with StopMove and StartMove(false) around interruptions, and End.
#pragma once

#include <deque>
#include <memory>
#include <optional>
#include <vector>

#include "data/track/theme_data.h"
#include "engine/engine.h"
#include "framework/blackboard.h"
#include "runner/messages.h"
#include "runner/missions/level_mission.h"
#include "runner/track/panel_selector.h"
#include "runner/track/pools.h"
#include "runner/track/track_segment.h"

namespace Engine {
class MeshRenderer;
}

namespace Uvro {

class CharacterMovementController;
struct InGameConfig;
struct LevelDefinition;
struct Interval;
struct LevelProgress;
namespace States {
class GameplayStateManager;
}

class TrackManager : public Component {
 public:
  static constexpr float k_StartingSegmentDistance = 2;
  static constexpr int k_DesiredSegmentCount = 4;
  static constexpr float k_SegmentRemovalDistance = -90;
  static constexpr float k_Acceleration = 1;
  static constexpr int MAX_SEEDS = 1;
  static constexpr float EXTRA_LIFE_BUFFER_DURATION = 0.5f;

  static Ref<TrackManager> instance() { return s_Instance; }

  // Set in the scene.
  Ref<CharacterMovementController> characterController;
  bool invincible = false;
  bool isEndless = false;
  Ref<SceneObject> parallaxRoot;
  float parallaxRatio = 0.5f;
  Ref<MeshRenderer> skyDome;
  int startingZone = 0;

  // Set by the quest run.
  bool forceLetterSpawn = false;      // every spawn point yields a letter
  bool isAskingConfirmation = false;  // holds the celebration back

  Blackboard blackboard;
  Event<TrackSegment&> currentSegmentChanged;
  Event<TrackSegment&> newSegmentCreated;  // once all its contents are placed
  std::shared_ptr<InGameConfig> config;
  std::optional<MultiPooler> multiPooler;
  MissionList levelMissions;  // the letters first
  MissionList extraMissions;  // lessons, which never count for the level

  // The game time before which no spawn point yields that kind.
  double nextLetterSpawnTime = 0, nextSeedSpawnTime = 0, nextTorrikSpawnTime = 0;

  // The run
  Routine Initialize(std::shared_ptr<InGameConfig> pConfig, std::shared_ptr<LevelDefinition> pLevelDefinition,
                     float pMaxSpeed, float pMaxSpeedEndless, bool pIsFinalLevel);
  void StartRun();
  void UpdateGame();
  void StartMove(bool isRestart);
  void StopMove() { m_IsMoving = false; }
  void RewindTorrik();  // always to a place with room to run on
  LevelProgress End();
  void NextZone();
  void InitZone(const MissionList& pMissions);
  void TickEndlessTimer() { _endlessZoneTimer += Time::Delta(); }
  void AddScore(int amount) { m_Score += amount; }
  void SetPaused(bool paused) { _paused = paused; }  // holds the power-up timers
  bool GetPaused() const { return _paused; }
  bool IsInPursuit() const;
  float SpeedAfterStep(float speed, bool boosted) const;

  bool isLoaded() const { return _isLoaded; }
  bool isMoving() const { return m_IsMoving; }
  float laneDistance() const { return _laneDistance; }
  float speed() const { return m_Speed; }
  float minSpeed() const { return 0.7f * _maxSpeed; }
  float maxSpeed() const { return _maxSpeed; }
  float startingSpeed() const { return _startingSpeed; }
  float maxSpeedEndless() const { return _maxSpeedEndless; }
  float speedRatio() const { return (m_Speed - minSpeed()) / (_maxSpeed - minSpeed()); }
  int score() const { return m_Score; }
  float currentSegmentDistance() const { return m_CurrentSegmentDistance; }
  float worldDistance() const { return m_TotalWorldDistance; }
  int currentZone() const { return m_CurrentZone; }
  TrackSegment* currentSegment() const { return m_Segments.empty() ? nullptr : m_Segments.front().Get(); }
  const std::deque<Ref<TrackSegment>>& segments() const { return m_Segments; }
  const std::shared_ptr<ThemeData>& currentTheme() const { return m_CurrentThemeData; }

  // Missions
  void UpdateMissions();
  void AddTutorial(std::shared_ptr<LevelMission> mission);
  Routine CheckMissionCompletion();
  Routine CheckUvroMission();  // start it on the track
  void InvokeMissionsComplete() { blackboard.Broadcast(AllMissionsCompletedMsg{}); }
  void PlayCelebration(bool pAllLettersCompleted);

  // Counters; they can still be read after End.
  void CollectFeather() { ++m_Coins; }
  void CollectSeed();
  void CollectLetter() { ++m_currentLetterIndex; }
  void SetLootEggGrabbed() { _lootEggGrabbed = true; }
  int FeathersCollected() const { return m_Coins; }
  int SeedsCollected() const { return m_seedsCollected; }  // held now
  int LettersCollected() const { return m_currentLetterIndex; }
  int lettersCollected() const { return m_currentLetterIndex; }
  int TorriksCollected() const { return m_TorriksCollected; }
  int DistanceTraveled() const { return static_cast<int>(std::floor(m_TotalWorldDistance)); }
  bool HasSpawnedLootEgg() const { return _hasSpawnedLootEgg; }
  bool GetLootEggGrabbed() const { return _lootEggGrabbed; }

  // Power-ups
  bool CanActivateRimu() const { return m_seedsCollected > 0; }
  bool ActivateRimu();  // uses the held seed
  void ActivateSpecialRimu();
  void ActivateSpecialOneUp();
  bool CanActivateInvincibility() const { return true; }
  bool ActivateSpecialPoroporo();

  // Where a spawn point wants its pick-up, and how.
  struct PickUpRequest {
    Vec3 localPosition;
    Vec3 localScale{1, 1, 1};
    Ref<SceneObject> segment;
    bool shadow = true;
    LayerMask layerMask;  // what a shadow could fall on; the templates bring their own, so nothing reads it
    bool rotate = false;  // letters only: half a turn, to face a camera that looks back
    bool skipFirstTimeGrabPopup = false;
  };
  void SpawnLetter(PickUpRequest request);
  void SpawnSeed(const PickUpRequest& request);
  void SpawnGoldenSeed(const PickUpRequest& request);
  void SpawnTorrik(const PickUpRequest& request);
  void SpawnLootEgg(const PickUpRequest& request);
  double GetNextSpawnTime(const Interval& pInterval, float pZ) const;

  void Describe(Fields& f) override;
  void OnCreated() override;
  void OnFrame() override { TickEndlessTimer(); }

 private:
  struct SavePoint {
    float totalDistance;
    Ref<TrackSegment> currentSegment;
    float segmentDistance;
    int currentLane;
    float currentY;
  };

  void FillDifficultyBag(float easy, float medium);
  void IncreaseDifficulty();
  void ApplySkyAndFog();
  void PrepareSpecialPanels();
  Routine WarmPools();
  RoutineHandle RequestSegment();
  void HandOver();
  void UpdateTorrikPosition();

  Routine SpawnNewSegment();
  SegmentRef ChooseNextSegment();
  Routine SpawnSegment(SegmentRef pSegmentContents);
  Routine PlaceSegmentContents(Ref<TrackSegment> segment, std::shared_ptr<SegmentContents> contents, bool flip);
  TransformData Mirrored(TransformData placement, int layer) const;
  void Place(SceneObject& instance, const TransformData& placement, const Ref<SceneObject>& panel);
  Routine SpawnInSegmentCR(AssetRef<Template> pAsset, PickUpRequest request);
  void SpawnAnySeed(const AssetRef<Template>& pAsset, const PickUpRequest& request);
  double NextSpawnTimeAfter(const PickUpRequest& request, const Interval& interval) const;
  void FreePooledObjects(TrackSegment& segment);

  void SaveTorrikPosition();
  bool HasRoomToRun(Vec3 feet) const;
  std::optional<SavePoint> TakeSavePoint();
  SavePoint SearchForSafePlace() const;

  void AddMissions(const LevelDefinition& level);
  void FinishLevel();
  LevelProgress EndMissions();

  static constexpr Vec3 _offScreenSpawnPos{-100, -100, -100};
  static inline Ref<TrackManager> s_Instance;

  std::shared_ptr<ThemeData> m_CurrentThemeData;
  std::shared_ptr<LevelDefinition> m_CurrentLevelDefinition;
  Ref<States::GameplayStateManager> _gameplayManager;
  bool _finalLevel = false, _isLoaded = false, _paused = false, m_IsMoving = false;
  float _laneDistance = 0, _maxSpeed = 0, _startingSpeed = 0, _maxSpeedEndless = 0, m_Speed = 0;
  float m_CurrentSegmentDistance = 0, m_TotalWorldDistance = 0;
  int m_Score = 0;
  float m_ScoreAccum = 0;
  float _endlessZoneTimer = 0;

  int m_CurrentZone = 0;
  DifficultyBag _shuffledDifficulties{};
  PanelSelector _panelSelector{true};
  PanelSelector::Sequence _zoneSegments;
  std::deque<Ref<TrackSegment>> m_Segments;      // the current panel first
  std::deque<Ref<TrackSegment>> m_PastSegments;  // oldest first
  int _spawnedSegments = 0;
  bool _keepSpawningSegments = true, _forceOutroSegment = false;
  bool needChaseTutorial = false, needEnemyTutorial = false;
  LayerMask _obstacleLayer, _objectsLayer, _unflippedScaleLayer, _groundLayer;

  std::deque<SavePoint> _savePoints;  // newest first
  float timeOfLastSave = 0;           // a distance

  int m_Coins = 0, m_seedsCollected = 0, m_currentLetterIndex = 0, m_TorriksCollected = 0;
  bool _hasSpawnedLootEgg = false, _lootEggGrabbed = false;
};

}  // namespace Uvro
