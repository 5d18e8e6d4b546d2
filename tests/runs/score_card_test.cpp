/*
 * Plays quest and endless runs through RunGame and checks the card that follows: its text, its
 * buttons and the bird's pose, and what ends up in the wallet, the preferences and the
 * leaderboard. A run is started, given feathers or letters, ended, and then awaited by the name of
 * a screen before anything is read. Match events are taken from the log, so a Matches must be
 * listening before the step that sends one.
 */
#include "data/constants.h"
#include "engine/storage/preferences.h"
#include "run_game.h"
#include "runs/score_card/game_over_state.h"
#include "runs/score_card/torrik_render_scene.h"
#include "services/cloud/playfab_manager.h"

namespace Uvro {
namespace {

constexpr char kWithAnalytics[] = R"({"useFirebase": true})";

// Compares by the hash of the state's name, so expected poses go through AnimatorId. The scene is
// not checked for null: call this only while the card is up.
AnimatorId BirdsPose() { return FindComponent<TorrikRenderScene>()->torrikAnimator->CurrentState().shortNameHash; }

std::vector<std::string> Buttons() {
  std::vector<std::string> shown;
  // The result follows this list, not the screen, so expected lists keep the same order. A button
  // missing here goes unnoticed.
  for (const char* name : {"PlayMiddle", "RetryMiddle", "BackLeft", "RetryLeft", "homeButton", "retryEndless"}) {
    if (Driver::CanTap(name)) shown.emplace_back(name);
  }
  return shown;
}

// The "match" events, as the log tells of them.
class Matches {
 public:
  std::vector<std::string> events;

 private:
  // Declared after events, and so destroyed before it: the vector outlives the callback that fills
  // it through this.
  Log::Subscription watch_ = Log::Listen([this](const LogLine& line) {
    if (line.text.find("eventID=match") != std::string::npos) events.push_back(line.text);
  });
};

// Seven feathers lose. Twelve with one letter win the card and 12 feathers, yet the event still
// says QuestLost. Eleven with four letters earn 11 + 96 = 107 and QuestWin.
TEST(QuestCard, ShowsCreditsAndReportsEachResult) {
  struct Case {
    int feathers, letters;
    const char* line;
    std::vector<std::string> buttons;
    int credited;
    const char* pose;
    const char* endReason;
  };
  const int reward = 96;
  const Case cases[] = {
      {7,
       4,
       "Finish all missions",
       {"RetryMiddle", "BackLeft", "homeButton"},
       0,
       "torrik_scorecard_lose_a",
       "QuestLost"},
      {12,
       1,
       "missions for this level",
       {"PlayMiddle", "RetryLeft", "homeButton"},
       12,
       "torrik_scorecard_win_a",
       "QuestLost"},
      {11, 4, "all the UVRO letters", {"PlayMiddle", "homeButton"}, 11 + reward, "torrik_scorecard_win_b", "QuestWin"},
  };
  RunGame game(kWithAnalytics);
  Matches matches;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    game.Start("forest 1");
    game.Controller().config->uvroLettersReward = reward;
    // Both sums start from zero in each case; otherwise the 12 of the second case would turn the
    // third one's 107 into 119.
    game.Slot().SetFeatherAmount(0);
    Preferences::SetInt(Constants::TotalFeathersCollected, 0);
    game.Collect(c.feathers, c.letters);
    if (c.credited == 0) game.LoseQuest();
    game.player.Until("GAME_OVER");
    game.player.Expect(c.line);
    EXPECT_EQ(BirdsPose(), AnimatorId(c.pose));
    game.player.Wait(3);
    EXPECT_EQ(Buttons(), c.buttons);
    // The card shows 7 for the lost run though nothing is credited, and 107 for the full win.
    game.player.Expect(std::to_string(std::max(c.credited, c.feathers)));
    EXPECT_EQ(game.Slot().GetFeathers(), c.credited);
    // The running total leaves out the letters' reward: 11 where the wallet has 107.
    EXPECT_EQ(Preferences::GetInt(Constants::TotalFeathersCollected), c.credited ? c.feathers : 0);

    // Drops whatever came before, so the single event must be the one sent on leaving the card.
    matches.events.clear();
    game.Play("tap homeButton \n until LOCATION_VIEW");
    EXPECT_FALSE(Scenes::Find("InGame") || Scenes::Find(TorrikRenderScene::kSceneName));
    ASSERT_EQ(matches.events.size(), 1u);
    EXPECT_TRUE(matches.events[0].find(c.endReason) != std::string::npos) << matches.events[0];
    EXPECT_TRUE(matches.events[0].find("3_forest-2") != std::string::npos) << matches.events[0];
  }
}

TEST(QuestCard, TheFinalLevelSkipsItAndReportsItsOwnEndReason) {
  RunGame game(kWithAnalytics);
  game.Start("city 1");
  game.LoseQuest();
  game.player.Tap("RetryMiddle");
  game.AwaitRun();

  // Made after the lost first try, so that only the winning run is counted.
  Matches matches;
  game.Collect(RunGame::kFeathersToWin, 4);
  ASSERT_TRUE(game.RunUntil([&] { return Driver::State() == "LEVEL_SELECT"; }, 90));
  ASSERT_EQ(matches.events.size(), 1u);
  EXPECT_TRUE(matches.events[0].find("QuestWin") != std::string::npos) << matches.events[0];
  EXPECT_FALSE(Driver::Shows("PERFECT"));
  PlayerData::Create();
  EXPECT_EQ(PlayerData::instance().GetLevelProgress(3, 1), (LevelProgress{true, true}));
}

TEST(QuestCard, OffersToSkipALevelFailedSoManyTimesInARow) {
  RunGame game;
  game.player.Until("TITLE_SCREEN");
  game.Controller().config->retriesBeforeUnlockOffer = 2;
  PlayerData::instance().madeUnlockPledge = true;
  // Turns down an offer left open by the previous call, then loses again. The last call leaves its
  // popup standing for the tap on yes.
  const auto offeredAfterLosing = [&game](const char* level) {
    if (Driver::IsIn("YES_NO_POPUP")) game.player.Tap("no");
    game.Start(level);
    game.LoseQuest();
    return Driver::IsIn("YES_NO_POPUP");
  };
  // With the limit at 2, the four losses of forest 1 give no, yes, no, yes: an offer starts the
  // count anew, and the loss of forest 0 does not add to it.
  EXPECT_FALSE(offeredAfterLosing("forest 0"));
  EXPECT_FALSE(offeredAfterLosing("forest 1"));
  EXPECT_TRUE(offeredAfterLosing("forest 1"));
  EXPECT_FALSE(offeredAfterLosing("forest 1"));
  ASSERT_TRUE(offeredAfterLosing("forest 1"));

  game.Play("tap yes \n until LEVEL_SELECT");
  PlayerData::Create();
  EXPECT_TRUE(PlayerData::instance().GetLevelProgress(1, 1).missionCompleted);
  EXPECT_FALSE(PlayerData::instance().GetLevelProgress(1, 0).missionCompleted);
}

TEST(EndlessCard, KeepsTheBestDistanceAndPostsTheScore) {
  RunGame game;
  game.Start("endless forest");
  game.player.Wait(5);
  game.Collect(5);
  game.Die();
  game.Play("until GAME_OVER 2 \n wait 2 \n expect BEST!");
  const float best = game.Track().worldDistance();
  EXPECT_EQ(BirdsPose(), AnimatorId("torrik_scorecard_win_a"));

  game.player.Tap("retryEndless");
  game.AwaitRun();
  game.Collect(2);
  game.Die();
  game.Play("until GAME_OVER 2 \n wait 2");
  EXPECT_FALSE(Driver::Shows("BEST!"));
  // The second run replaces the last distance but not the best; its 2 feathers join the first
  // run's 5.
  EXPECT_EQ(Preferences::GetFloat("BEST_DISTANCE_Test"), best);
  EXPECT_EQ(Preferences::GetFloat("LAST_DISTANCE_Test"), game.Track().worldDistance());
  EXPECT_EQ(game.Slot().GetFeathers(), 7);

  int posted = 0;
  PlayFabManager::Instance->LoadLeaderboard("DISTANCE_LEADERBOARD_FOREST", 1,
                                            [&](const auto& board) { posted = board.Leaderboard.at(0).StatValue; }, {});
  game.Step(3);
  // Scores are whole numbers: a distance of 41.7 would be posted as 41.
  EXPECT_EQ(posted, static_cast<int>(best));

  PlayFabManager::Instance->IsLoggedInToPlayFab = false;
  game.Play("tap shareButton \n expect PLEASE CONNECT TO THE INTERNET TO SHARE.");
}

TEST(EndlessCard, OpensAnEggThatWasFoundAndLeadsToTheLeaderboardsAndToSharing) {
  RunGame game;
  game.Start("endless forest");
  game.Track().SetLootEggGrabbed();
  game.Die();
  game.Play("until GAME_OVER \n until LOOT_BOX");
  EXPECT_FALSE(Driver::CanTap("retryEndless"));
  game.Play("wait 2 \n tap openButton \n wait 3 \n tap continueButton");
  game.Play(
      "tap rankEndless \n until LEADERBOARDS \n tap closeButton \n wait 1 \n tap shareButton \n until SHARE_SCORE");
}

// Letter case is ignored, the tutorial gets its id even for level 40, and forest levels -1 and 11
// give an empty id.
TEST(AnalyticsIds, FollowTheEnvironmentInAnyCase) {
  EXPECT_EQ(GameOverState::GetAnalyticsId("Coastline", 5), "18_info-point-5");
  EXPECT_EQ(GameOverState::GetAnalyticsId("DOCK", 10), "34_City-8");
  EXPECT_EQ(GameOverState::GetAnalyticsId("tutorial", 40), "1_Tutorial");
  for (const int beyond : {-1, 11}) EXPECT_EQ(GameOverState::GetAnalyticsId("forest", beyond), "");
}

}  // namespace
}  // namespace Uvro
