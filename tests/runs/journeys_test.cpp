// The real levels, played by keys and taps alone.
#include "run_game.h"

namespace Uvro {
namespace {

using Testing::GameApp;

// Stops steering, and only closes the explanations of what the hero runs into.
void RunBlindlyUntil(GameApp& game, const std::string& state) {
  const bool reached = game.player.WaitFor(
      [&] {
        // The condition also acts: it closes a power-up popup whenever it finds one, and then
        // looks for the wanted state. A failed assertion ends just this helper, not the test that
        // called it.
        if (Driver::IsIn("POWERUP_POPUP")) game.player.Tap("confirmButton");
        return Driver::IsIn(state);
      },
      180);
  ASSERT_TRUE(reached) << Driver::Dump();
}

TEST(Journey, ANewPlayerCompletesTheTutorialAndAForestLevelAndFindsThemSaved) {
  GameApp game;
  game.Play(R"(
    until TITLE_SCREEN
    until INGAME
    autoplay
    until GAME_OVER
    expect You finished all the missions)");
  const int fromTutorial = RunGame::Slot().GetFeathers();
  game.Play(R"(
    tap PlayMiddle
    until LEVEL_SELECT
    wait 5
    tap level0
    until LEVEL_DETAILS
    tap playButton2
    autoplay
    until GAME_OVER
    expect You finished all the missions)");
  const int feathers = RunGame::Slot().GetFeathers();
  // The slot may gain more than the feathers picked up on the track, hence at least the sum; the
  // strict check below also rules out a level that brought nothing.
  EXPECT_GE(feathers, fromTutorial + RunGame::Track().FeathersCollected());
  EXPECT_GT(feathers, fromTutorial);

  game.Relaunch();
  // The first launch went from the title straight into a run. Reaching the map instead shows that
  // the finished tutorial was read back from the save.
  game.Play("until LOCATION_VIEW");
  EXPECT_TRUE(PlayerData::instance().tutorialDone);
  EXPECT_TRUE(PlayerData::instance().GetLevelProgress(1, 0).missionCompleted);
  EXPECT_EQ(RunGame::Slot().GetFeathers(), feathers);
}

TEST(Journey, ADeathLeadsThroughTheQuizToARewindFromWhichTheLevelIsWon) {
  GameApp game;
  game.Play("start forest 0");
  RunBlindlyUntil(game, "QUESTION_POPUP");
  // Read before the answer is tapped, because the rewind moves the distance back. After 1.2 the
  // hero has to be more than 5 behind the place where he fell.
  const float diedAt = RunGame::Track().worldDistance();
  game.player.Tap(RunGame::AnswerButton(true));
  game.player.Wait(1.2);
  EXPECT_LT(RunGame::Track().worldDistance(), diedAt - 5);
  game.Play("autoplay \n until GAME_OVER \n expect You finished all the missions");
}

TEST(Journey, AnEndlessRunEndsOnItsCard) {
  GameApp game;
  // Steering stops at 300, and from there the hero runs on blindly until something ends the run.
  // That is why the card has to show at least 300.
  game.Play("start endless forest \n autoplay 300");
  RunBlindlyUntil(game, "GAME_OVER");
  game.player.Wait(1.5);
  EXPECT_GE(RunGame::Track().DistanceTraveled(), 300);
  game.player.Expect("Try to get to the top score!");
  // The card is compared with the track itself, so a run of 312 has to read "312m".
  game.player.Expect(fmt::format("{}m", RunGame::Track().DistanceTraveled()));
  EXPECT_EQ(RunGame::Slot().GetFeathers(), RunGame::Track().FeathersCollected());
}

}  // namespace
}  // namespace Uvro
