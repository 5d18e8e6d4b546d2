/*
 * Plays the game from a cold start through its first screens, with scripted taps and waits, and
 * checks what a new player meets. One test walks from the title to the reward on the map, one
 * samples the title's bar on every frame, and one answers the remote configuration itself. The
 * evidence comes from three sides: the state that the driver reports, the count of log lines and
 * the save data.
 */
#include <gtest/gtest.h>

#include "clients/service.h"
#include "data/save/player_data.h"
#include "data/save/save_load_manager.h"
#include "engine/net/web.h"
#include "shell/common/loading_bar.h"
#include "support/game_app.h"

namespace Testing {
namespace {

using Drive::Driver;

// Nothing is replaced or set up here: it is what a player does on the first day.
TEST(NewPlayer, GoesFromTheSplashToTheFirstStoryReward) {
  GameApp game;
  // Expects a run that is starting or under way, lets it play itself to the end, and returns with
  // the level map open.
  const auto playAndComeBack = [&] {
    game.Play(
        "until INGAME \n autoplay \n until GAME_OVER \n expect You finished all the missions \n wait 3 \n tap "
        "PlayMiddle");
    game.Play("until LEVEL_SELECT \n wait 3");
  };
  // The title fills its bar and starts the short tutorial by itself, and reports the start of the game.
  game.Play("until TITLE_SCREEN");
  // Gathered on every frame up to the run, since a button that showed for one frame would escape a
  // single look at the end.
  bool offered = false;
  ASSERT_TRUE(game.RunUntil([&] {
    offered = offered || Driver::CanTap("startButton");
    return Driver::IsIn("INGAME");
  }));
  EXPECT_FALSE(offered);
  EXPECT_EQ(game.log.Count("Setting up INIT event"), 1);
  EXPECT_EQ(game.log.Count("Setting up Client event"), 1);
  playAndComeBack();
  EXPECT_EQ(game.log.Count("Using short tutorial: True"), 1);
  game.Play("tap backButton \n until LOCATION_VIEW \n tap forest \n until LEVEL_SELECT");
  for (const std::string level : {"level0", "level1"}) {
    game.Play("tap " + level + "\n until LEVEL_DETAILS");
    game.player.Tap(Driver::CanTap("playButton2") ? "playButton2" : "playButton3");
    playAndComeBack();
    EXPECT_FALSE(Uvro::PlayerData::instance().lastLevelPlayedDelta.missionCompleted) << "the map has played it back";
  }

  // Read after the levels are played, so that the 200 is the reward alone.
  const int feathers = Uvro::SaveLoadManager::Instance->GetFeathers();
  game.Play("tap level2 \n until LEVEL_SELECT_INFO \n wait 6");
  // Turns at most four pages, and fewer when the arrow goes earlier.
  for (int page = 0; page < 4 && Driver::CanTap("rightArrow"); ++page) game.Play("tap rightArrow \n wait 8");
  game.Play("wait 2 \n tap rewardButton \n wait 3 \n tap level3 \n expect LEVEL 3");
  EXPECT_EQ(Uvro::SaveLoadManager::Instance->GetFeathers(), feathers + 200);
}

// Frame by frame from the bar's first frame to the start: it fills and never shows less than it did.
TEST(NewPlayer, TheTitlesBarNeverGoesBack) {
  GameApp game;
  std::vector<float> fills;
  bool reached = false;
  ASSERT_TRUE(game.RunUntil([&] {
    const auto bars = FindComponents<Uvro::LoadingBar>();
    if (!bars.empty()) fills.push_back(bars.front()->ShownFill());
    // Needed because the title is not open at the start either: without it the run would end on
    // the first frame.
    reached = reached || Driver::IsIn("TITLE_SCREEN");
    return reached && !Driver::IsIn("TITLE_SCREEN");
  }));
  ASSERT_GT(fills.size(), 60u);
  EXPECT_LT(fills.front(), 0.1f);
  EXPECT_FLOAT_EQ(fills.back(), 1);
  for (size_t frame = 1; frame < fills.size(); ++frame) {
    ASSERT_GE(fills[frame], fills[frame - 1]) << "frame " << frame << " of " << fills.size();
  }
}

// The remote configuration turns both switches off.
TEST(NewPlayer, WaitsOnTheTitleAndPlaysTheLongTutorialWhenTheRemoteSwitchesSaySo) {
  GameApp game("{}", [](AppOptions& options, Backends&) {
    // Routed before the first scene, so that no request of that scene can go out ahead of it.
    options.beforeFirstScene.push_back([] {
      Web::Route(std::string(Clients::kStandInAddress) + "/v1/projects/pellowin/namespaces/firebase:fetch",
                 [](const WebRequest&) {
                   return WebReply{200,
                                   {{"Content-Type", "application/json"}},
                                   R"({"state": "UPDATE", "entries": {"auto_splash_screen": "false",
                                       "short_tutorial": "false"}})"};
                 });
    });
  });
  game.Play("until TITLE_SCREEN \n wait 4");
  EXPECT_TRUE(Driver::IsIn("TITLE_SCREEN"));
  EXPECT_EQ(game.log.Count("Setting AutoScreen: False"), 1);
  EXPECT_EQ(game.log.Count("Setting up INIT event"), 1) << "sent once, with the button shown";
  EXPECT_EQ(game.log.Count("Setting up Client event"), 1);
  game.Play("tap startButton \n until INGAME");
  ASSERT_TRUE(game.RunUntil([&] { return game.log.Count("Using short tutorial") > 0; }));
  EXPECT_EQ(game.log.Count("Using short tutorial: False"), 1);
}

}  // namespace
}  // namespace Testing
