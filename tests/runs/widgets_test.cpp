/*
 * Checks two widgets without playing a run: which mission MissionReports shows next, and which tip
 * a LoadingInfoPanel shows. The first needs no app, only missions whose counts the test moves by
 * hand; the second loads two panels from templates.
 */
#include "engine/ui/text.h"
#include "runner/missions/level_mission.h"
#include "runs/states/in_game_state.h"
#include "runs/widgets/hud_widgets.h"
#include "support/test_app.h"

namespace Uvro {
namespace {

struct CountedMission : LevelMission {
  explicit CountedMission(MissionType kind) : type(kind) {}
  void Initialize(TrackManager&) override {}
  bool WasCompleted() const override { return count >= Max(); }
  std::string Description() const override { return {}; }
  PanelFlags RelatedPanels() const override { return PanelFlags::EMPTY; }
  int Max() const override { return 3; }
  int Counter() const override { return count; }
  std::string ResultSummary() const override { return {}; }
  MissionType Type() const override { return type; }

  MissionType type;
  // Set directly by the test; the mission counts as completed from 3 on, as Max() says.
  int count = 0;
};

TEST(MissionReports, ShowWhatAdvancedButTheDistanceOnlyWhenNothingElseIsLeft) {
  const auto travel = std::make_shared<CountedMission>(MissionType::TravelMeters);
  const auto jumps = std::make_shared<CountedMission>(MissionType::JumpObstacles);
  const auto ducks = std::make_shared<CountedMission>(MissionType::DuckUnderObjects);
  MissionReports reports;
  for (const auto& mission : {travel, jumps, ducks}) {
    reports.entries.push_back(std::make_shared<MissionAndProgress>(MissionAndProgress{mission}));
  }
  const auto nextAfter = [&reports](const std::shared_ptr<LevelMission>& last) {
    const auto entry = reports.FindNextMissionToDisplay(last.get());
    return entry ? entry->mission : nullptr;
  };

  // Travel is first in the list but is passed over while another mission is open.
  EXPECT_EQ(nextAfter(nullptr), jumps);
  travel->count = jumps->count = 1;
  EXPECT_EQ(nextAfter(jumps), nullptr);
  ducks->count = 1;
  EXPECT_EQ(nextAfter(jumps), ducks);
  travel->count = 2;
  ducks->count = 3;
  EXPECT_EQ(nextAfter(ducks), jumps);
  // Jumps and ducks now both stand at 3, so travel, at 2, gets its turn.
  jumps->count = 3;
  EXPECT_EQ(nextAfter(jumps), travel);
}

TEST(LoadingTips, GoRoundInTurnAcrossPanels) {
  Testing::TestApp app;
  app.WriteContent("text/tips.json", R"({"tips": [{"message": "one"}, {"message": "two"}]})");
  app.Load(R"([{"template": "ui/runs/loading_panel"}, {"template": "ui/runs/loading_panel"}])");
  const auto panels = FindComponents<LoadingInfoPanel>(Inactive::Include);
  std::string shown;
  // Three calls on two panels give one, two, one: the place in the list is shared and wraps round.
  // A place kept by each panel would give one, one, two.
  for (LoadingInfoPanel* panel : {panels[0], panels[1], panels[1]}) {
    panel->Show();
    shown += panel->Object().FindDescendant("_infoText")->Get<Text>()->text + " ";
  }
  EXPECT_EQ(shown, "one two one ");
}

}  // namespace
}  // namespace Uvro
