#include <gmock/gmock.h>

#include "runner/run_app.h"

namespace Uvro {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

constexpr float kTopSpeed = 20;  // of the endless zones

// pellowin_rehearse does the same for one theme or panel.
TEST(Panels, EveryOneCanBePassedFromEveryLaneMirroredOrNotAtTopSpeed) {
  RunApp app;
  int tried = 0;
  for (const std::string& path : Assets::List("track")) {
    if (!path.ends_with("/theme")) continue;
    const auto theme = Assets::Load<ThemeData>(path);
    for (const auto& panel : Drive::PanelsOf(*theme)) {
      for (const std::string& mistake : Drive::FindPanelMistakes(*panel)) ADD_FAILURE() << mistake;
      if (const auto unfair = Drive::FindUnfairPass(app.driver, *theme, panel, kTopSpeed)) ADD_FAILURE() << *unfair;
      ++tried;
    }
  }
  EXPECT_GT(tried, 0);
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
