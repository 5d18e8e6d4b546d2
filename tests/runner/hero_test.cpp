/*
 * Drives the hero over short tracks written as text lines and checks lane, height, life and
 * message counts after scripted key presses. Start builds a new run, RunTo and PressAt advance it
 * to a metre of the test's panel, and the accessors then read the hero, body and track of that
 * run. Count has to follow Start, because it subscribes on the current track's blackboard and
 * counts from that moment. The last test needs no track and feeds finger events straight to an
 * InputReader.
 */
#include "data/powerups/powerups.h"
#include "engine/audio/audio.h"
#include "runner/objects/collectables.h"
#include "runner/run_app.h"

namespace Uvro {
namespace {

// The pace is per second, whatever fixed step a quality preset sets.
TEST(Hero, MovesInTheFrameOfTheKeyAndAtTheTunedPace) {
  RunApp app;
  const auto secondsUntil = [&app](const std::function<bool()>& condition) {
    const double start = Time::Now();
    EXPECT_TRUE(app.RunUntil(condition));
    return Time::Now() - start;
  };
  for (const float step : {0.02f, 0.01f, 0.04f}) {
    SCOPED_TRACE(step);
    Time::SetFixedDelta(step);
    app.Start(Lines{});
    app.PressAt(0, Key::A);
    EXPECT_EQ(app.Hero().currentLane, 0);
    // The equality is exact, so the lane change has to finish on -1.5 itself; a hero that merely
    // came near would run out the wait.
    EXPECT_NEAR(secondsUntil([&] { return app.Feet().x == -1.5f; }), 0.15, 0.03);
    app.Press(Key::Left);
    EXPECT_EQ(app.Hero().currentLane, 0);

    app.Press(Key::Up);
    EXPECT_NEAR(secondsUntil([&] { return !app.Hero().isJumping; }), 0.72, 0.05 + step)
        << "a longer step, a coarser arc";
    for (int frame = 0; frame < 20; ++frame, app.Step()) EXPECT_NEAR(app.Feet().y, 0, 1e-4) << "the hero shivers";
  }
}

TEST(Hero, GoesOnButDoesNotTurnBackInTheMiddleOfALaneChange) {
  RunApp app;
  app.Start(Lines{});
  app.Hero().SetLane(2);
  app.PressAt(0, Key::Left);
  app.Press(Key::Right);
  EXPECT_EQ(app.Hero().currentLane, 1);
  // The Right came before the hero had reached lane 1 and was refused, while A points the same way
  // as the Left and carries on to lane 0.
  app.Press(Key::A);
  EXPECT_EQ(app.Hero().currentLane, 0);
}

TEST(Hero, EachObstacleIsPassedByItsOwnMoveOnlyAtAnyFixedStep) {
  struct Case {
    Lines lines;
    Key key;
    bool survives;
    int jumps = 0, ducks = 0, kills = 0, predatorJumps = 0;
  };
  // Both lists bring ground of their own, so Panel does not lay its full floor underneath, which
  // would close the gap.
  const Lines pit{"ground M 0", "pit M 20", "ground M 40"}, water{"ground M 0", "water M 20", "ground M 40"};
  // Moves start at 26.5. The rat at 27.8 in the left lane is met sideways: a change of 0.15 s at
  // 10 m/s covers 1.5 m, so the hero is still crossing, and that counts as a kill. The last row
  // has no ground at all between 20 and 40.
  const Case cases[] = {{{"low M 30"}, Key::Up, true, 1},
                        {{"low M 30"}, Key::Down, false},
                        {{"low M 30"}, Key::Left, true},
                        {{"overhead_wide M 30"}, Key::Down, true, 0, 1},
                        {{"overhead_wide M 30"}, Key::Up, false},
                        {{"tall M 30"}, Key::Up, false},
                        {{"tall M 30"}, Key::Right, true},
                        {{"moving M 30"}, Key::Space, false},
                        {{"platform M 30"}, Key::Space, false},
                        {{"stoat M 30"}, Key::Space, false},
                        {{"stoat M 30"}, Key::Down, true, 0, 0, 1},
                        {{"rat M 30"}, Key::Up, true, 0, 0, 0, 1},
                        {{"rat L 27.8"}, Key::Left, true, 0, 0, 1},
                        {pit, Key::Up, true, 1},
                        {pit, Key::Space, false},
                        {water, Key::Down, false},
                        {{"ground M 0", "ground M 40"}, Key::Space, false}};
  RunApp app;
  for (const float step : {0.02f, 0.01f, 0.04f}) {
    Time::SetFixedDelta(step);
    for (const Case& test : cases) {
      SCOPED_TRACE(
          fmt::format("{} with {} at a step of {}", test.lines[test.lines.size() / 2], EnumName(test.key), step));
      app.Start(test.lines);
      const int &jumps = app.Count<JumpedOverObstacleMsg>(), &ducks = app.Count<DuckedUnderObstacleMsg>();
      const int &kills = app.Count<KilledPredatorMsg>(), &predatorJumps = app.Count<JumpedOverPredatorMsg>();
      app.PressAt(26.5f, test.key);
      app.RunTo(40);
      EXPECT_EQ(!app.Dead(), test.survives);
      EXPECT_EQ(app.Track().isMoving(), test.survives);
      EXPECT_EQ(std::tie(jumps, ducks, kills, predatorJumps),
                std::tie(test.jumps, test.ducks, test.kills, test.predatorJumps));
    }
  }
}

TEST(Hero, ClimbsARampIsKeptOutOfItsSideAndMayJumpJustAfterALedge) {
  RunApp app;
  const Lines lines{"ramp M 10", "platform M 18", "platform L 36"};
  for (const auto& [delay, jumps] : {std::pair(0.1, true), std::pair(0.3, false)}) {
    app.Start(lines);
    app.RunTo(22);
    EXPECT_NEAR(app.Feet().y, 1.6f, 0.01f);
    ASSERT_TRUE(app.RunUntil([&] { return app.Hero().isJumping; }));
    // Running off the platform already sets isJumping, so the delay counts from the ledge: a jump
    // is still granted 0.1 s later and refused after 0.3 s.
    app.RunFor(delay);
    app.Press(Key::Up);
    EXPECT_EQ(app.Hero().VerticalSpeed() > 0, jumps);
    app.PressAt(39, Key::Left);
    EXPECT_EQ(app.Hero().currentLane, 1);
  }
}

TEST(Hero, AnExtraLifeAbsorbsHitsForHalfASecondAndIsNotSpentOnASlideKnockOut) {
  RunApp app;
  // At 10 m/s the wall at 17 follows the one at 14 by 0.3 s and is absorbed by the same life; the
  // one at 30 comes 1.6 s after the first hit and kills. The slide at 1 takes out the stoat, which
  // must leave the life unspent.
  app.Start({"stoat M 4", "tall M 14", "tall M 17", "tall M 30"});
  app.RunTo(0);
  app.Track().ActivateSpecialOneUp();
  app.PressAt(1, Key::Down);
  app.RunTo(10);
  EXPECT_TRUE(app.Body().HasExtraLife());
  app.RunTo(25);
  EXPECT_FALSE(app.Dead());
  EXPECT_FALSE(app.Body().PowerupActive());
  app.RunTo(35);
  EXPECT_TRUE(app.Dead());
}

TEST(Hero, InvincibilitySpeedsUpSmashesThroughCrossesGapsAndEndsInOneStep) {
  RunApp app;
  app.Start({"ground M 0", "pit M 20", "ground M 40", "stoat M 6", "tall M 12"});
  const int& kills = app.Count<KilledPredatorMsg>();
  app.RunTo(0);
  app.Track().ActivateSpecialPoroporo();
  app.RunTo(42);
  EXPECT_FALSE(app.Dead());
  EXPECT_EQ(kills, 1);
  EXPECT_FLOAT_EQ(app.Track().speed(), 1.5f * RunApp::kSpeed);

  app.Track().ActivateSpecialRimu();  // one power-up at a time
  app.Step(2);
  EXPECT_FLOAT_EQ(app.Track().speed(), RunApp::kSpeed);
}

TEST(Hero, PowerUpTimeRunsOutButNotWhileTheTrackIsPaused) {
  RunApp app;
  app.Start(Lines{});
  const float duration = TorrikPowerupManager::Instance->GetDuration(TorrikPowerupType::RimuSeed);
  app.Track().ActivateSpecialRimu();
  app.Track().SetPaused(true);
  app.RunFor(1);
  EXPECT_EQ(app.Body().GetPowerupRemainingTime(), duration);
  app.Track().SetPaused(false);
  // The unpaused time adds up to 0.1 s less than the duration, then to 0.1 s more, so the end is
  // pinned between the two checks.
  app.RunFor(duration - 0.1);
  EXPECT_TRUE(app.Body().PowerupActive());
  app.RunFor(0.2);
  EXPECT_FALSE(app.Body().PowerupActive());
}

TEST(Hero, TheMagnetBringsInFeathersFromOtherLanesAndLeavesNoneUnderTheHero) {
  RunApp app;
  app.Start({"feather LR 6..14"});
  app.RunTo(0);
  app.Track().CollectSeed();
  app.RunTo(20);
  EXPECT_EQ(app.Track().FeathersCollected(), 10);
  EXPECT_TRUE(app.Hero().Object().GetAllInChildren<Coin>(Inactive::Include).empty());
}

TEST(Hero, QuickFeathersRaiseThePitchUntilAPauseOrTheEndOfTheRun) {
  RunApp app;
  app.Start({"feather M 2..6/1", "feather M 20"});
  const auto pitch = [&app] { return app.Body().mixer->GetFloat("PitchSFX").value(); };
  app.RunTo(7);
  EXPECT_NEAR(pitch(), 1.25f, 1e-4);
  app.RunTo(13);
  EXPECT_EQ(pitch(), 1);
  app.RunTo(20);
  app.Track().End();
  EXPECT_EQ(pitch(), 1);
}

TEST(InputReader, ASwipeGivesItsLargerDirectionOnceItPassesAShareOfTheWidth) {
  struct Case {
    Vec2 percent;
    std::string moves;
  };
  // The limit lies between 2 and 2.6 percent of the width and is held against the larger
  // component, not the length: {2, 2} is 2.83 long and still gives nothing. On a tie, {3, 3},
  // sideways wins.
  const Case cases[] = {{{-3, -2}, "L"}, {{2, 3}, "U"}, {{3, 3}, "R"}, {{0, -2.6f}, "D"}, {{2, 2}, ""}};
  Testing::TestApp app;
  for (const auto& [percent, expected] : cases) {
    InputReader reader;
    std::string moves;
    const auto send = [&](InputEvent::Type type, float share) {
      Input::Send(
          {.type = type, .position = Vec2(200) + percent * share * static_cast<float>(Screen::Size().x) / 100.0f});
      app.Step();
      const InputFlags flags = reader.ReadInput();
      // A flag converts to a count of 0 or 1, so a swipe reported in two frames would show up as a
      // doubled letter.
      moves += std::string(flags.left, 'L') + std::string(flags.right, 'R') + std::string(flags.up, 'U') +
               std::string(flags.down, 'D');
    };
    send(InputEvent::Type::FingerDown, 0);
    send(InputEvent::Type::FingerMove, 1);
    send(InputEvent::Type::FingerUp, 1.2f);
    EXPECT_EQ(moves, expected);
  }
}

}  // namespace
}  // namespace Uvro
