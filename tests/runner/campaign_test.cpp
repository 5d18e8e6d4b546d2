/*
 * Checks the campaign's real level data in two ways: that panels exist for the missions, and that
 * an automatic player can win. Both tests take their levels from QuestLevels, which pairs each
 * with the top speed of its zone.
 */
#include "runner/run_app.h"

namespace Uvro {
namespace {

struct Level {
  std::shared_ptr<LevelDefinition> definition;
  float speed;
};

// Those of the three zones that follow the tutorial.
std::vector<Level> QuestLevels() {
  std::vector<Level> levels;
  const auto list = Assets::Load<ZoneList>("levels/zone_list");
  for (const auto& zone : std::span(list->zones).subspan(1)) {
    for (const auto& level : zone->levels) {
      if (!level->IsInfoPoint()) levels.push_back({level, zone->maxSpeed});
    }
  }
  EXPECT_EQ(levels.size(), 24u);
  return levels;
}

// The selector looks for a mission's panels only among those of the difficulty that is due.
TEST(Campaign, EveryMissionFindsItsPanelsAtEveryDifficulty) {
  RunApp app;
  for (const auto& [level, speed] : QuestLevels()) {
    const auto& panels = level->theme->zones[0].segmentList;
    for (const MissionDefinition& definition : {level->mission1, level->mission2, level->mission3}) {
      const auto mission = Mission::GetMission(definition);
      // Missions that need no particular panels have nothing to look for.
      if (!mission || mission->RelatedPanels() == PanelFlags::EMPTY) continue;
      for (const auto difficulty : {PanelDifficulty::Easy, PanelDifficulty::Medium, PanelDifficulty::Hard}) {
        const auto helps = [&](const auto& panel) {
          return panel->difficulty == difficulty && panel->flags.Check(mission->RelatedPanels());
        };
        EXPECT_TRUE(std::ranges::any_of(panels, helps))
            << level->Path() << ": no " << EnumName(difficulty) << " panel for " << mission->Description();
      }
    }
  }
}

TEST(Campaign, EveryLevelCanBeWonWithAllLettersInAboutOneToThreeMinutes) {
  constexpr double kShortest = 50, kLongest = 180;
  constexpr int kTries = 3;  // panels and pick-ups come at random
  RunApp app;
  // Asks for the track at each call, so it can serve every level and try. The first entry of
  // levelMissions is left out, which requires the list to hold at least one.
  const auto missionsDone = [&] {
    return std::ranges::all_of(std::span(app.Track().levelMissions).subspan(1),
                               [](const auto& mission) { return mission->WasCompleted(); });
  };
  for (const auto& [level, speed] : QuestLevels()) {
    bool won = false;
    std::string outcomes;
    // One good try is enough, and the loop stops there. Each try restarts the level and measures
    // its own time.
    for (int i = 0; i < kTries && !won; ++i) {
      app.Start(level, {.maxSpeed = speed});
      const double start = Time::Now();
      const bool done = app.Autoplay(missionsDone, kLongest);
      const double seconds = Time::Now() - start;
      // Finishing too early or with fewer than four letters counts as a lost try: missions done
      // after 40 s lead to another start. The outcomes of the tries are gathered so that a failure
      // shows which condition was missed.
      won = done && seconds >= kShortest && app.Track().LettersCollected() == 4;
      outcomes += fmt::format("\n{} after {:.0f} s, with {} letters", done ? "done" : "not done", seconds,
                              app.Track().LettersCollected());
    }
    EXPECT_TRUE(won) << level->Path() << outcomes;
  }
}

}  // namespace
}  // namespace Uvro
