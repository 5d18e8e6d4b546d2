// Pauses, pick-ups and popups that come just as something else happens.
#include "run_game.h"
#include "runs/states/run_state.h"

namespace Uvro {
namespace {

using enum TorrikPowerupType;

bool Overlaid() { return !RunGame::Controller().SubStates().empty(); }
// The cast to a reference throws std::bad_cast if the current state is no RunState, so a test that
// has left the run fails here instead of reading a wrong object.
RunState& CurrentRun() { return dynamic_cast<RunState&>(*RunGame::Controller().CurrentState()); }
void Grab(TorrikPowerupType type) { RunGame::Track().blackboard.Broadcast(PowerupGrabbedMsg{type}); }

TEST(AwkwardMoments, ARunDoesNotStartWithoutAPlayerWhoLeftDuringTheLoading) {
  RunGame game;
  game.Start("forest 0");
  // The restart is confirmed first, so the focus is lost while LOADING shows; the 15 that follow
  // would be ample for the run to set off.
  game.Play("key P \n tap RestartButton \n until YES_NO_POPUP \n tap yes \n expect LOADING");
  App::SetFocused(false);
  game.player.Wait(15);
  EXPECT_EQ(game.Track().DistanceTraveled(), 0);

  App::SetFocused(true);
  // The pause has to be there within 1 of the focus coming back. The wait of 3 outlasts the
  // countdown, and lane 0 then proves that the hero obeys keys again.
  game.Play("until INGAME_PAUSED 1 \n tap ResumeButton \n wait 3 \n key Left");
  EXPECT_EQ(game.Hero().currentLane, 0);
}

TEST(AwkwardMoments, AJumpCutShortByTheOfferToRunOnGoesOnAfterTheCountdown) {
  RunGame game;
  game.Start("forest 0");
  game.Collect(RunGame::kFeathersToWin, 2);
  // The jump starts shortly before the offer opens, so the popup catches the hero in the air. His
  // height is read as soon as the track moves again, before he could land and jump anew.
  game.Play("wait 1.7 \n key Up \n until UVRO_POPUP \n tap yes");
  ASSERT_TRUE(game.RunUntil([] { return RunGame::Track().isMoving(); }));
  EXPECT_GT(game.Hero().characterCollider->Object().Position().y, 1);
}

TEST(AwkwardMoments, TheLevelEndsAfterAPopupThatOpensInItsLastFrame) {
  // Grabs in the frame in which the track's wait runs out, as a contact would.
  struct LateGrab : Component {
    double from = 0;
    void OnFrame() override {
      // Zero means that the grab is not armed yet. Once the time has come, it repeats in each
      // later frame.
      if (from != 0 && Time::Now() >= from) Grab(RimuSeed);
    }
  };
  RunGame game;
  game.Start("forest 0");
  // Four letters complete the set, so no offer to run on comes between the last feather and the
  // end.
  game.Collect(RunGame::kFeathersToWin, 4);
  ASSERT_TRUE(game.RunUntil([] { return RunGame::Hero().characterCollider->m_Invincible; }));
  game.Track().Object().Add<LateGrab>().from = Time::Now() + 2;
  game.Play("until POWERUP_POPUP \n tap confirmButton \n until GAME_OVER 3");
}

TEST(AwkwardMoments, AHeroWhoIsDownOrHasFinishedOpensNoPopupAndSpendsNothing) {
  for (const bool finished : {false, true}) {
    SCOPED_TRACE(finished ? "finished" : "down");
    RunGame game;
    game.Start("forest 0");
    game.Slot().SetPowerupAmount(RimuSeed, 1);
    finished ? game.Collect(RunGame::kFeathersToWin) : game.Die();
    // Keys and grabs count until the run stops playing, so the test waits for that before it tries
    // them.
    ASSERT_TRUE(game.RunUntil([] { return !CurrentRun().IsPlaying(); }));
    game.Play("key LeftControl \n key P");
    Grab(OneUp);
    EXPECT_FALSE(Overlaid());
    EXPECT_EQ(game.Slot().GetPowerupAmount(RimuSeed), 1);
    EXPECT_FALSE(game.Slot().GetGrabbedPowerup(OneUp));
  }
}

}  // namespace
}  // namespace Uvro
