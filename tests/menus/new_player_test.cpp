#include <gtest/gtest.h>

#include "data/save/player_data.h"
#include "data/save/save_load_manager.h"
#include "support/game_app.h"

namespace Testing {
namespace {

// Nothing is replaced or set up here: it is what a player does on the first day.
TEST(NewPlayer, GoesFromTheSplashToTheFirstStoryReward) {
  GameApp game;
  const auto playAndComeBack = [&] {
    game.Play(
        "until INGAME \n autoplay \n until GAME_OVER \n expect You finished all the missions \n wait 3 \n tap "
        "PlayMiddle");
    game.Play("until LEVEL_SELECT \n wait 3");
  };
  game.Play("until TITLE_SCREEN \n wait 1 \n tap startButton");
  playAndComeBack();
  game.Play("tap backButton \n until LOCATION_VIEW \n tap forest \n until LEVEL_SELECT");
  for (const std::string level : {"level0", "level1"}) {
    game.Play("tap " + level + "\n until LEVEL_DETAILS");
    game.player.Tap(Drive::Driver::CanTap("playButton2") ? "playButton2" : "playButton3");
    playAndComeBack();
    EXPECT_FALSE(Uvro::PlayerData::instance().lastLevelPlayedDelta.missionCompleted) << "the map has played it back";
  }

  const int feathers = Uvro::SaveLoadManager::Instance->GetFeathers();
  game.Play("tap level2 \n until LEVEL_SELECT_INFO \n wait 6");
  for (int page = 0; page < 4 && Drive::Driver::CanTap("rightArrow"); ++page) game.Play("tap rightArrow \n wait 8");
  game.Play("wait 2 \n tap rewardButton \n wait 3 \n tap level3 \n expect LEVEL 3");
  EXPECT_EQ(Uvro::SaveLoadManager::Instance->GetFeathers(), feathers + 200);
}

}  // namespace
}  // namespace Testing
