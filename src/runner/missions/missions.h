// The kinds of mission. Make them with Mission::GetMission.
#pragma once

#include "runner/messages.h"
#include "runner/missions/level_mission.h"

namespace Engine {
class Image;
class Text;
}  // namespace Engine

namespace Uvro {

// Complete once its counter reaches the target. Its texts and its panel flag go by its type.
class TargetMission : public LevelMission {
 public:
  TargetMission(MissionType type, int target) : _type(type), _target(target) {}

  bool WasCompleted() const override;
  std::string Description() const override;
  PanelFlags RelatedPanels() const override;
  int Max() const override { return _target; }
  std::string ResultSummary() const override;
  MissionType Type() const override { return _type; }

 private:
  MissionType _type;
  int _target;
};

// Follows one of the track's counters.
class CollectionMission : public TargetMission {
 public:
  using TrackCounter = int (TrackManager::*)() const;
  CollectionMission(MissionType type, int target, TrackCounter counter)
      : TargetMission(type, target), _counter(counter) {}

  void Initialize(TrackManager& track) override;
  int Counter() const override;

 private:
  Ref<TrackManager> _track;
  TrackCounter _counter;
};

struct CollectFeathers : CollectionMission {
  explicit CollectFeathers(int amount);
};
struct SaveTorrik : CollectionMission {
  explicit SaveTorrik(int amount);
};
struct TravelDistance : CollectionMission {
  explicit TravelDistance(int amount);
};

// Counts one kind of message on the run's board.
template <class Message, MissionType kType>
class CounterMission : public TargetMission {
 public:
  explicit CounterMission(int amount) : TargetMission(kType, amount) {}

  void Initialize(TrackManager& track) override;
  int Counter() const override { return _counter; }

 protected:
  virtual bool Counts() const { return true; }

 private:
  void Count(Message) { _counter += Counts() ? 1 : 0; }

  int _counter = 0;
};

using JumpOverObstacles = CounterMission<JumpedOverObstacleMsg, MissionType::JumpObstacles>;
using CollectSeeds = CounterMission<SeedCollectedMsg, MissionType::CollectRumiSeeds>;
using KillPredators = CounterMission<KilledPredatorMsg, MissionType::KOPredators>;
using DuckUnderObstacles = CounterMission<DuckedUnderObstacleMsg, MissionType::DuckUnderObjects>;
using JumpOverPredators = CounterMission<JumpedOverPredatorMsg, MissionType::JumpPredators>;

struct CollectUvroLetters : CounterMission<LetterCollectedMsg, MissionType::CollectUVROLetters> {
  static constexpr int kLetters = 4;
  CollectUvroLetters();
};

class SurvivePursuits : public CounterMission<PursuitEndedMsg, MissionType::CompletePursuits> {
 public:
  using CounterMission::CounterMission;

 private:
  bool Counts() const override;  // not one that ended in a death
};

// A row that shows how a mission went.
class MissionResult : public Component {
 public:
  Ref<Image> CompleteBackground, IncompleteBackground, Check;
  Ref<Text> resultDescription;

  void ShowInfo(const LevelMission& mission);
  void Describe(Fields& f) override;
};

}  // namespace Uvro
