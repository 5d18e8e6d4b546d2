/*
 * Sweeps the game's themes and lets the autoplayer and the rehearsal checks look for panels that
 * cannot be passed. Themes come from the asset listing, their speeds from the zones that use them,
 * and a panel is tried at each of those speeds plus the highest. A long run then covers what
 * single panels cannot show, namely how they follow one another. The last test feeds in bad panels
 * to see that the checks speak up.
 */
#include <gmock/gmock.h>

#include <set>

#include "runner/run_app.h"

namespace Uvro {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

constexpr float kTopSpeed = 20;  // of the endless zones

std::vector<std::shared_ptr<ThemeData>> Themes() {
  std::vector<std::shared_ptr<ThemeData>> themes;
  for (const std::string& path : Assets::List("track")) {
    if (path.ends_with("/theme")) themes.push_back(Assets::Load<ThemeData>(path));
  }
  return themes;
}

// A slower zone carries the hero less far in a jump, so a panel is tried at the top speed of every zone that plays its
// theme, as well as at the highest of all.
std::set<float> TopSpeedsOf(const ThemeData& theme) {
  const auto list = Assets::Load<ZoneList>("levels/zone_list");
  std::vector<std::shared_ptr<ZoneData>> zones = list->zones;
  zones.insert(zones.end(), {list->endlessForestZone, list->endlessCoastlineZone, list->endlessCityZone,
                             list->endlessDockZone, list->normalTutorial, list->shortTutorial});
  std::set<float> speeds;
  // Zones left unset in the list are null and must go before the loop dereferences them.
  std::erase(zones, nullptr);
  for (const auto& zone : zones) {
    for (const auto& level : zone->levels) {
      // Themes are matched by path, so two loaded copies of one theme still count as the same.
      if (level->theme && level->theme->Path() == theme.Path()) {
        speeds.insert(std::max(zone->maxSpeed, zone->maxSpeedEndless));
      }
    }
  }
  return speeds;
}

// pellowin_rehearse does the same for one theme or panel.
TEST(Panels, EveryOneCanBePassedFromEveryLaneMirroredOrNotAtTheTopSpeedOfEachZoneThatPlaysIt) {
  RunApp app;
  int tried = 0;
  for (const auto& theme : Themes()) {
    std::set<float> speeds = TopSpeedsOf(*theme);
    EXPECT_FALSE(speeds.empty()) << "no zone plays " << theme->Path();
    speeds.insert(kTopSpeed);
    for (const auto& panel : Drive::PanelsOf(*theme)) {
      for (const std::string& mistake : Drive::FindPanelMistakes(*panel)) ADD_FAILURE() << mistake;
      for (const float speed : speeds) {
        if (const auto unfair = Drive::FindUnfairPass(app.driver, *theme, panel, speed)) ADD_FAILURE() << *unfair;
      }
      ++tried;
    }
  }
  // Guards against an empty asset listing, with which the loops above would pass without checking
  // a thing.
  EXPECT_GT(tried, 0);
}

TEST(Panels, FollowEachOtherFairlyThroughALongRunWithPowerUps) {
  RunApp app;
  for (const auto& theme : Themes()) {
    const auto level = Drive::Rehearsal::LevelOf(*theme);
    level->rimuInterval = level->torrikInterval = {5, 15};
    app.Start(level, {.maxSpeed = kTopSpeed, .maxSpeedEndless = kTopSpeed, .endless = true});
    EXPECT_TRUE(app.Autoplay([&] { return app.Z() > 4000; }, 300))
        << theme->Path() << ": died on " << app.Track().currentSegment()->Object().name << " at "
        << app.Track().currentSegmentDistance() << " m";
  }
}

TEST(Panels, TheCheckNamesWhatIsWrongWithABadOne) {
  RunApp app;
  const auto theme = app.Level(nullptr)->theme;
  const auto unfair = [&](Lines lines) {
    return Drive::FindUnfairPass(app.driver, *theme, app.Panel(lines), kTopSpeed).value_or("");
  };
  // Three walls side by side leave no lane. Two at 8 m leave the right one free but come too soon
  // for a hero starting on the left, and at 16 m the same pair is fair.
  EXPECT_THAT(unfair({"tall LMR 30"}), HasSubstr("no way past Tall at 30 m"));
  EXPECT_THAT(unfair({"tall LM 8"}), HasSubstr("no way past Tall"));
  EXPECT_EQ(unfair({"tall LM 16"}), "");
  EXPECT_THAT(Drive::FindPanelMistakes(*app.Panel({"low M 30"}, 60, R"({"flags": ["jumpable", "duckable"]})")),
              ElementsAre(HasSubstr("flag duckable"), HasSubstr("track/common/low has no model")));
}

}  // namespace
}  // namespace Uvro
