/*
 * Builds missions from their definitions and shows their results. One family reads its count from
 * the track on demand; the other counts messages from the track's blackboard, starting at
 * Initialize. Both take their texts and related panels from one table, looked up by mission type.
 */
#include "runner/missions/missions.h"

#include "data/config/in_game_config.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "runner/hero/character_movement_controller.h"
#include "runner/missions/tutorials.h"
#include "runner/run_context.h"
#include "runner/track/track_manager.h"

namespace Uvro {
namespace {

struct MissionKind {
  MissionType type;
  PanelFlags relatedPanels;
  const char* description;
  const char* resultSummary;
};

// Descriptions are given the target as {0}; summaries are given the count as {0} and the target as
// {1}. The strings are parsed at run time, so a wrong placeholder is not caught by the compiler.
constexpr MissionKind kKinds[] = {
    {MissionType::CollectUVROLetters, PanelFlags::uvro, "Collect 4 UVRO letters", "{0}/{1} letters"},
    {MissionType::CollectFeathers, PanelFlags::EMPTY, "Collect {0} feathers", "{0}/{1} Feathers Collected"},
    {MissionType::SaveTorrik, PanelFlags::torrik, "Save {0} Torrik", "{0}/{1} Torrik Saved"},
    {MissionType::JumpObstacles, PanelFlags::jumpable, "jump over {0} obstacles", "{0}/{1} jumps"},
    {MissionType::TravelMeters, PanelFlags::EMPTY, "Travel {0} meters", "{0}/{1} meters"},
    {MissionType::CompletePursuits, PanelFlags::pursuit, "Survive {0} pursuits", "{0}/{1} pursuits survived"},
    {MissionType::CollectRumiSeeds, PanelFlags::rimu, "Collect {0} Rimu Seeds", "{0}/{1} Rimu Seeds"},
    {MissionType::KOPredators, PanelFlags::enemy, "KO {0} predators", "{0}/{1} predators KO"},
    {MissionType::DuckUnderObjects, PanelFlags::duckable, "Duck under {0} obstacles", "{0}/{1} ducks"},
    {MissionType::JumpPredators, PanelFlags::enemy, "jump over {0} predators", "{0}/{1} predator jumps"},
};

// The result of the search is dereferenced unchecked, so the type must have a row in kKinds. A new
// TargetMission type needs one as well.
const MissionKind& KindOf(MissionType type) { return *std::ranges::find(kKinds, type, &MissionKind::type); }

}  // namespace

// The count may pass the target, hence the comparison with >=. The autoWin switch completes the
// mission whatever the count.
bool TargetMission::WasCompleted() const { return DeveloperSwitches().autoWin || Counter() >= _target; }
PanelFlags TargetMission::RelatedPanels() const { return KindOf(_type).relatedPanels; }
std::string TargetMission::Description() const { return fmt::format(fmt::runtime(KindOf(_type).description), _target); }

std::string TargetMission::ResultSummary() const {
  return fmt::format(fmt::runtime(KindOf(_type).resultSummary), Counter(), _target);
}

void CollectionMission::Initialize(TrackManager& track) { _track = track; }
// Calls the TrackManager getter that the constructor chose, so the value is current and nothing
// has to be reset here. Before Initialize there is no track, and the count is 0.
int CollectionMission::Counter() const { return _track ? (*_track.*_counter)() : 0; }

CollectFeathers::CollectFeathers(int amount)
    : CollectionMission(MissionType::CollectFeathers, amount, &TrackManager::FeathersCollected) {}
SaveTorrik::SaveTorrik(int amount)
    : CollectionMission(MissionType::SaveTorrik, amount, &TrackManager::TorriksCollected) {}
TravelDistance::TravelDistance(int amount)
    : CollectionMission(MissionType::TravelMeters, amount, &TrackManager::DistanceTraveled) {}

// Defined in this .cpp, so the template is instantiated where GetMission creates the missions.
template <class Message, MissionType kType>
void CounterMission<Message, kType>::Initialize(TrackManager& track) {
  // Starts from 0 again when the same mission is initialised for another run.
  _counter = 0;
  track.blackboard.Subscribe<Message>(this, &CounterMission::Count);
}

CollectUvroLetters::CollectUvroLetters() : CounterMission(kLetters) {}

// PursuitEndedMsg is also posted when a death ends the pursuit. Die has set currentLife to 0, so
// that one does not count.
bool SurvivePursuits::Counts() const {
  const auto track = TrackManager::instance();
  return track && track->characterController->currentLife != 0;
}

// The amount is ignored for the letters and the tutorial, whose constructors take none. The caller
// still has to call Initialize before anything is counted.
std::shared_ptr<LevelMission> Mission::GetMission(const MissionDefinition& definition) {
  const int amount = definition.amount;
  switch (definition.type) {
    case MissionType::CollectUVROLetters: return std::make_shared<CollectUvroLetters>();
    case MissionType::CollectFeathers: return std::make_shared<CollectFeathers>(amount);
    case MissionType::SaveTorrik: return std::make_shared<SaveTorrik>(amount);
    case MissionType::JumpObstacles: return std::make_shared<JumpOverObstacles>(amount);
    case MissionType::TravelMeters: return std::make_shared<TravelDistance>(amount);
    case MissionType::CompletePursuits: return std::make_shared<SurvivePursuits>(amount);
    case MissionType::CollectRumiSeeds: return std::make_shared<CollectSeeds>(amount);
    case MissionType::KOPredators: return std::make_shared<KillPredators>(amount);
    case MissionType::DuckUnderObjects: return std::make_shared<DuckUnderObstacles>(amount);
    case MissionType::TutorialMission: return std::make_shared<TutorialMission>();
    case MissionType::JumpPredators: return std::make_shared<JumpOverPredators>(amount);
    default: return nullptr;
  }
}

void MissionResult::Describe(Fields& f) {
  f("CompleteBackground", CompleteBackground);
  f("IncompleteBackground", IncompleteBackground);
  f("Check", Check);
  f("resultDescription", resultDescription);
}

void MissionResult::ShowInfo(const LevelMission& mission) {
  const bool complete = mission.WasCompleted();
  CompleteBackground->SetActive(complete);
  Check->SetActive(complete);
  IncompleteBackground->SetActive(!complete);
  // A finished mission repeats its goal, such as "Travel 500 meters"; an unfinished one shows how
  // far it got, such as "320/500 meters".
  resultDescription->text = complete ? mission.Description() : mission.ResultSummary();
}

}  // namespace Uvro
