/*
 * Plays the forest's information points through scripted taps and waits, and checks their reward,
 * typed text, buttons and videos. ReachForest writes the points' content and the progress that
 * opens them before it enters the zone, so a test starts by tapping a stop. Timing carries the
 * reward tests: the button comes 15 seconds after a point is opened, and the 200 feathers arrive
 * some time after the press, which leaves room to interrupt them.
 */
#include "menus/story/info_point.h"

#include <gmock/gmock.h>

#include "clients/local/stand_in.h"
#include "data/save/save_slot.h"
#include "engine/storage/preferences.h"
#include "engine/ui/image.h"
#include "engine/video/video_player.h"
#include "road_app.h"
#include "services/cloud/playfab_manager.h"

namespace Testing {
namespace {

using enum GameStates;
using testing::ElementsAre;

struct InfoPoints : Road {
  // The forest's points 2 and 4 are open, and the first has these contents.
  void ReachForest(const std::string& info = R"("infoPages": [{"text": "Hi"}])") {
    // The info text is spliced into an object as it is, so it must be JSON members without outer
    // braces or a trailing comma.
    game.WriteContent("levels/info/forest_2.json", R"({"info": {"infoTextTitle": "First", )" + info + "}}");
    game.WriteContent("levels/info/forest_4.json",
                      R"({"info": {"infoTextTitle": "Second", "infoPages": [{"text": "Yo"}]}})");
    ReachIsland();
    // Winning stop 1 opens point 2 as well as stop 3, and winning stop 3 opens point 4.
    for (const int level : {0, 1, 3})
      PlayerData::instance().SetLevelProgress(1, level, {.missionCompleted = true}, false);
    EnterZone("forest");
  }
  static const std::string& Typed() { return FindComponent<LevelInfoPointScreen>()->info->text; }
  static float QuestionMarkAlpha(const char* stop) {
    return FindObject(stop)->FindDescendant("_goldQuestionMarkImage")->Get<Image>()->color.a;
  }
};

TEST_F(InfoPoints, TheRewardComesAfterFifteenSecondsAndOnlyOnce) {
  ReachForest();
  // The countdown rounds up: after 14.2 of 15 seconds, 0.8 are left and show as 1S. The next wait
  // passes the mark at 15.2.
  game.Play("tap level2 \n wait 14.2 \n expect REWARD IN 1S");
  EXPECT_TRUE(PlayerData::instance().GetLevelProgress(1, 2).infoRead);
  EXPECT_FALSE(CanTap("rewardButton"));
  game.Play("wait 1 \n tap rewardButton \n wait 0.1");
  EXPECT_FALSE(CanTap("rewardButton"));
  game.Play("wait 3 \n expect 200");
  EXPECT_FALSE(IsOpen(LEVEL_SELECT_INFO));
  EXPECT_EQ(QuestionMarkAlpha("level2"), 0.5f);
  game.Play("tap level2 \n wait 16");
  EXPECT_FALSE(Shows("REWARD"));
  EXPECT_EQ(Slot().GetFeathers(), 200);
}

// Another device may have given this reward, with its feathers, and its cloud copy land while they are counted up.
TEST_F(InfoPoints, ARewardThatACloudCopyBroughtMeanwhileIsNotGivenAgain) {
  ReachForest();
  game.Play("tap level2 \n wait 15.1 \n tap rewardButton \n wait 0.1");
  SaveSlotStructure copy = SaveSlotStructure::FromJson(Engine::Preferences::GetString(SaveLoadManager::kSlotKey));
  copy.feathers = 500;
  copy.infoRedeems["1_2"] = true;
  PlayFabManager::Instance->SetPlayerTitleData({{"save", copy.ToJson()}}, {}, {});
  game.Play("wait 0.5");
  Slot().GetSaveFromPlayfab();
  game.Play("wait 0.5");
  ASSERT_TRUE(Slot().GetRewardRedeemed(1, 2)) << "the copy has landed";
  game.Play("wait 3");
  // The reward given on top of the copy would make 700.
  EXPECT_EQ(Slot().GetFeathers(), 500);
  EXPECT_FALSE(IsOpen(LEVEL_SELECT_INFO));
}

// The parameter is the script played while the feathers of a closed point are still being counted
// up.
struct InterruptedReward : InfoPoints, testing::WithParamInterface<const char*> {};

TEST_P(InterruptedReward, GoesToThePointWhoseButtonWasPressed) {
  ReachForest();
  game.Play("tap level2 \n wait 15.1 \n tap rewardButton \n key Escape \n wait 0.3");
  game.Play(GetParam());
  ASSERT_EQ(Slot().GetFeathers(), 0) << "still counting up";
  const bool reopened = IsOpen(LEVEL_SELECT_INFO);
  game.Play("wait 16");
  EXPECT_EQ(Slot().GetFeathers(), 200);
  EXPECT_TRUE(Slot().GetRewardRedeemed(1, 2));
  EXPECT_FALSE(Slot().GetRewardRedeemed(1, 4));
  // The late reward must neither close a point opened since nor open one. Sixteen seconds also
  // bring the second point its own button, while the first, now redeemed, offers none.
  EXPECT_EQ(IsOpen(LEVEL_SELECT_INFO), reopened);
  EXPECT_EQ(CanTap("rewardButton"), Shows("Second"));
}

INSTANTIATE_TEST_SUITE_P(By, InterruptedReward, testing::Values("wait 0.1", "tap level2", "tap level4", "key Escape"));

TEST_F(InfoPoints, TypingShowsWholeCharactersAndATapFinishesItFirst) {
  ReachForest(R"("donate": true, "infoPages": [{"text": "Kō.🌳!"}, {"text": "Long. Long. Long. Long. End."}])");
  game.Play("tap level2");
  std::vector<std::string> shown;
  std::map<std::string, int> frames;
  for (int i = 0; i < 60; ++i, game.Step()) {
    // Text from the first tag on is left out; without a tag, find gives npos and the whole text
    // stays. A character cut between its bytes would appear in the list as an extra entry.
    const std::string visible = Typed().substr(0, Typed().find('<'));
    if (frames[visible]++ == 0 && !visible.empty()) shown.push_back(visible);
  }
  EXPECT_THAT(shown, ElementsAre("K", "Kō", "Kō.", "Kō.🌳", "Kō.🌳!"));
  EXPECT_GT(frames["Kō."], 5 * frames["Kō"]);

  // The last two taps fall into the pause after a full stop.
  game.Play("tap blocker \n wait 0.2 \n tap blocker \n tap blocker \n wait 0.4");
  EXPECT_EQ(Typed(), "Long. Long. Long. Long. End.");
  EXPECT_FALSE(CanTap("share") || CanTap("rightArrow"));
  game.Play("tap donate");
  EXPECT_THAT(game.Desktop().opened, ElementsAre(Constants::AndroidDonateURL.Address()));

  // The wait gives the game time to notice that the services are gone; donating then brings a
  // notice instead of the page.
  Clients::Local::StopStandIn();
  game.Play(
      "wait 11 \n tap donate \n expect CONNECT TO THE INTERNET TO DONATE. \n tap confirm \n wait 0.5 \n key Escape");
  EXPECT_FALSE(IsOpen(LEVEL_SELECT_INFO));
}

TEST_F(InfoPoints, AVideoPlaysOnItsPageAndAMissingOneLeavesThePageUsable) {
  game.log.ExpectError("Cannot play the video");
  ReachForest(R"("infoPages": [{"video": "homecoming", "text": "A"}, {"video": "lost", "text": "B"}, {"text": "C"}])");
  game.Play("tap level2 \n wait 1");
  // The reference is kept across the page turn, to check the same player after its video has gone.
  const VideoPlayer& player = *FindComponent<VideoPlayer>();
  EXPECT_TRUE(player.IsPlaying());
  game.Play("tap rightArrow \n wait 1");
  EXPECT_EQ(Typed(), "B");
  EXPECT_FALSE(player.Get<Image>()->sprite) << "nothing of the last video stays";
  game.Play("tap rightArrow \n tap close");
  EXPECT_FALSE(IsOpen(LEVEL_SELECT_INFO));
}

}  // namespace
}  // namespace Testing
