#include <gmock/gmock.h>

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

// pellowin_rehearse does the same for one theme or panel.
TEST(Panels, EveryOneCanBePassedFromEveryLaneMirroredOrNotAtTopSpeed) {
  RunApp app;
  int tried = 0;
  for (const auto& theme : Themes()) {
    for (const auto& panel : Drive::PanelsOf(*theme)) {
      for (const std::string& mistake : Drive::FindPanelMistakes(*panel)) ADD_FAILURE() << mistake;
      if (const auto unfair = Drive::FindUnfairPass(app.driver, *theme, panel, kTopSpeed)) ADD_FAILURE() << *unfair;
      ++tried;
    }
  }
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
  EXPECT_THAT(unfair({"tall LMR 30"}), HasSubstr("no way past Tall at 30 m"));
  EXPECT_THAT(unfair({"tall LM 8"}), HasSubstr("no way past Tall"));
  EXPECT_EQ(unfair({"tall LM 16"}), "");
  EXPECT_THAT(Drive::FindPanelMistakes(*app.Panel({"low M 30"}, 60, R"({"flags": ["jumpable", "duckable"]})")),
              ElementsAre(HasSubstr("flag duckable"), HasSubstr("track/common/low has no model")));
}

}  // namespace
}  // namespace Uvro
