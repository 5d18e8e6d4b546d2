/*
 * Plays whole levels to check how deeds become mission results, how gameplay states hand over to
 * one another, and how tutorial prompts stop and release time. A test sets the missions on the
 * level before Start; deeds are then reported through messages on the track's blackboard, and End
 * returns the progress. Keys go in through the driver or the autoplayer, so they pass the states
 * that turn them round or refuse them. Time's scale and fixed step are global, not members of a
 * run.
 */
#include "runner/missions/missions.h"

#include "data/save/player_data.h"
#include "engine/animation/camera_rig.h"
#include "engine/render/atmosphere.h"
#include "engine/storage/preferences.h"
#include "runner/camera/camera_manager.h"
#include "runner/missions/tutorials.h"
#include "runner/run_app.h"
#include "shell/menus_controller.h"

namespace Uvro {
namespace {

constexpr const char* kChase = R"({"cameraBehaviour": "CHASE"})";

TEST(Missions, EachKindCountsItsOwnDeedInARealRun) {
  struct Case {
    MissionType type;
    Lines lines;
    const char* summary;
    const char* more = "{}";
  };
  const Case cases[] = {
      {MissionType::CollectFeathers, {"feather R 20..24"}, "3/2 Feathers Collected"},
      {MissionType::SaveTorrik, {"track/tutorial/lost_torrik L 10..20/10"}, "2/2 Torrik Saved"},
      {MissionType::CollectRumiSeeds, {"pickups/seed L 10", "pickups/golden_seed R 25"}, "2/2 Rimu Seeds"},
      {MissionType::JumpObstacles, {"low L 10..25/15"}, "2/2 jumps"},
      {MissionType::DuckUnderObjects, {"overhead R 10..25/15"}, "2/2 ducks"},
      {MissionType::KOPredators, {"stoat L 10", "rat_running R 25"}, "2/2 predators KO"},
      {MissionType::JumpPredators, {"stoat L 10..25/15"}, "2/2 predator jumps"},
      {MissionType::CompletePursuits, {"view_end M 20"}, "1/2 pursuits survived", kChase}};
  RunApp app;
  for (const Case& test : cases) {
    const auto level = app.Level(app.Panel(test.lines, 60, test.more));
    // The target is 2 in every row, and counting goes on past it: a feather every 2 m from 20 to
    // 24 makes three, hence 3/2. The chase row has a single pursuit and stays at 1/2.
    level->mission2 = {test.type, 2};
    app.Start(level);
    EXPECT_TRUE(app.Autoplay([&] { return app.Z() > 70; }));
    EXPECT_EQ(app.Track().levelMissions.at(2)->ResultSummary(), test.summary);
  }
}

TEST(Missions, TheLevelEndsTwoSecondsAfterThemAndLettersCountOnlyWithThem) {
  struct Case {
    int metres, letters, zone;
    int missionsMessages, allMessages;
    bool missionDone, lettersDone;
  };
  // Four letters with the distance done give the all-missions message, three give the plain one.
  // In zone 0 the full message needs no letters, yet the progress does not mark them completed.
  // The last row does not reach 999 m, so its letters count for nothing.
  const Case cases[] = {{10, 4, 1, 0, 1, true, true},
                        {10, 3, 1, 1, 0, true, false},
                        {10, 0, 0, 0, 1, true, false},
                        {999, 4, 1, 0, 0, false, false}};
  RunApp app;
  for (const Case& test : cases) {
    const auto level = app.Level(app.Panel({}));
    level->mission1 = {MissionType::TravelMeters, test.metres};
    app.Start(level);
    UvroMenusController::_instance->currentZone = test.zone;
    const int &missions = app.Count<MissionsCompletedMsg>(), &all = app.Count<AllMissionsCompletedMsg>();
    for (int i = 0; i < test.letters; ++i) app.Track().blackboard.Broadcast(LetterCollectedMsg{});
    ASSERT_TRUE(app.RunUntil([&] { return app.Track().worldDistance() >= 10; }));
    app.RunFor(1.9);
    // 1.9 s and then 0.2 s bracket the two-second wait. The hero is already invincible during it,
    // so a collision before the message cannot undo a finished level.
    EXPECT_EQ(app.Body().m_Invincible, test.missionDone);
    EXPECT_EQ(missions + all, 0);
    app.RunFor(0.2);
    EXPECT_EQ(std::tie(missions, all), std::tie(test.missionsMessages, test.allMessages));
    const LevelProgress progress = app.Track().End();
    EXPECT_EQ(std::tie(progress.missionCompleted, progress.uvroLettersCompleted),
              std::tie(test.missionDone, test.lettersDone));
  }
}

TEST(Missions, TheFinalLevelRunsOnIntoTheEndingWhichCompletesIt) {
  RunApp app;
  const auto level = app.Level(app.Panel({}));
  level->mission1 = {MissionType::TravelMeters, 1};
  app.Start(level, {.maxSpeed = 17, .finalLevel = true});
  const int& completions = app.Count<AllMissionsCompletedMsg>();
  ASSERT_TRUE(app.RunUntil([] { return Preferences::GetInt("GAME_COMPLETE") == 1; }));
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(app.Track().segments().size(), 1u);
  // The first completion comes from the mission and leads into the ending; the second comes out of
  // the ending itself.
  EXPECT_TRUE(app.RunUntil([&] { return completions == 2; }));
}

TEST(Gameplay, AChaseSwapsLeftAndRightAndSwingsTheCameraThereAndBack) {
  RunApp app;
  app.Start(app.Level(app.Panel({"view_end M 30"}, 60, kChase)));
  const States::CameraManager& cameras = *app.run->gameplay->cameraManager;
  app.PressAt(5, Key::Left);
  // During the chase the camera stands ahead of the hero, as checked at 20, and Left leads to lane
  // 2. After view_end at 30 the same key goes from 2 back to 1.
  EXPECT_EQ(app.Hero().currentLane, 2);
  EXPECT_EQ(cameras.chaseTransition, CameraRig::Main()->LiveCamera());
  app.RunTo(20);
  EXPECT_GT(CameraRig::Main()->Object().Position().z, app.Feet().z);
  app.PressAt(50, Key::Left);
  EXPECT_EQ(app.Hero().currentLane, 1);
  EXPECT_EQ(cameras.behind_in_lane, CameraRig::Main()->LiveCamera());
}

TEST(Gameplay, APursuitThatEndsInADeathIsNotSurvived) {
  RunApp app;
  const auto level = app.Level(app.Panel({"stoat_chaser M 50"}, 80, kChase));
  level->mission1 = {MissionType::CompletePursuits, 1};
  app.Start(level);
  const int& ended = app.Count<PursuitEndedMsg>();
  app.RunTo(60);
  // Leaving the chase for the game over posts PursuitEndedMsg too, so a mission that went by the
  // message alone would count this pursuit as survived.
  app.run->gameplay->GotoGameOver();
  EXPECT_EQ(ended, 1);
  EXPECT_FALSE(app.Track().End().missionCompleted);
}

TEST(Gameplay, ThreeQuartersHoldsTheMiddleLaneWithoutFogUntilARewindLeavesIt) {
  RunApp app;
  const auto level = app.Level(app.Panel({"low_wide M 14"}, 60, R"({"cameraBehaviour": "THREE_QUARTERS"})"));
  app.Start(level);
  app.Hero().SetLane(0);
  app.PressAt(12, Key::Right);
  // With the lane held, the Right has no effect; had the key been taken after the move to the
  // middle, the hero would be in lane 2.
  EXPECT_EQ(app.Hero().currentLane, 1);
  EXPECT_FALSE(SceneFog().enabled);
  app.RunTo(20);
  app.Track().RewindTorrik();
  app.Step(2);
  EXPECT_TRUE(app.run->gameplay->IsIn(GameplayState::SINGLE_LANE));
  EXPECT_TRUE(SceneFog().enabled);
}

TEST(Gameplay, OneSwitchIsHeldAThirdIsRefusedAndABadNameChangesNothing) {
  RunApp app;
  app.Start(Lines{});
  States::GameplayStateManager& gameplay = *app.run->gameplay;
  app.log.ExpectError("Can't find the state named NOWHERE");
  app.log.ExpectError("Can't pop states, only one in stack.");
  app.log.ExpectError("Cannot switch to: OUTRO\nA state change to: GAME_OVER was already requested");
  gameplay.SwitchState("NOWHERE");
  gameplay.PopState();
  const int& chasesLeft = app.Count<PursuitEndedMsg>();
  // CHASE is started, GAME_OVER is held until that change is over, and OUTRO finds the one place
  // for a held request taken. The single PursuitEndedMsg below proves that the chase was really
  // entered on the way to GAME_OVER.
  for (const char* state : {"CHASE", "GAME_OVER", "OUTRO"}) gameplay.SwitchState(state);
  EXPECT_TRUE(gameplay.IsIn(GameplayState::SINGLE_LANE));
  app.RunFor(7);
  EXPECT_EQ(chasesLeft, 1);
  EXPECT_TRUE(gameplay.IsIn(GameplayState::GAME_OVER));
}

TEST(Tutorial, BothAreCompletedByKeysAloneAndRecorded) {
  for (const auto& [name, steps, kills] : {std::tuple("short", 8, 1), std::tuple("normal", 13, 3)}) {
    RunApp app;
    app.Start(Assets::Load<LevelDefinition>(std::string("levels/tutorial/") + name), {.maxSpeed = 10, .intro = true});
    const int& knockOuts = app.Count<KilledPredatorMsg>();
    const LevelMission& tutorial = *app.Track().levelMissions.at(1);
    EXPECT_TRUE(app.Autoplay([&] { return tutorial.WasCompleted(); })) << name << " ended at " << app.Z();
    EXPECT_EQ(tutorial.Max(), steps);
    EXPECT_EQ(knockOuts, kills);
    PlayerData::Create();
    EXPECT_TRUE(PlayerData::instance().tutorialDone);
  }
}

TEST(Tutorial, APromptHoldsTheRunUntilItsOwnMoveWhichIsThenMade) {
  RunApp app;
  const auto level = app.Level(app.Panel({"track/tutorial/steps/welcome M 2", "track/tutorial/steps/jump M 10"}));
  level->mission1 = {MissionType::TutorialMission};
  app.Start(level);
  ASSERT_TRUE(app.RunUntil([] { return Time::Scale() == 0; }));
  app.driver.Run("wait 0.5 \n tap closeButton");
  ASSERT_TRUE(app.RunUntil([] { return Drive::Driver::Shows("SWIPE UP"); }));

  Time::SetScale(1);  // as the end of a pause does
  app.driver.Run("key Left \n key Down \n wait 1");
  // A second at 10 m/s would carry the hero about ten metres on. Staying near the prompt at 10
  // shows that the tutorial keeps holding the run although the time scale is 1 again.
  EXPECT_LT(app.Z(), 10.5f);
  EXPECT_EQ(app.Hero().currentLane, 1);
  EXPECT_FALSE(app.Hero().isSliding);
  app.driver.Swipe(Key::Up);
  EXPECT_TRUE(app.Hero().isJumping);
  EXPECT_EQ(Time::Scale(), 1);
}

TEST(Tutorial, EndingTheRunStartsTimeAgainAtTheUsualStep) {
  RunApp app;
  const auto level = app.Level(app.Panel({"track/tutorial/steps/welcome M 2"}));
  level->mission1 = {MissionType::TutorialMission};
  app.Start(level);
  ASSERT_TRUE(app.RunUntil([] { return Time::Scale() == 0; }));
  app.driver.Run("wait 0.5 \n tap closeButton");
  // Leaves a coarser step and stopped time for End to clear away. At 0.05 the second measured
  // below would hold 20 steps instead of 1 / kFixedDelta.
  Time::SetFixedDelta(0.05f);
  Time::SetScale(0);
  app.Track().End();
  EXPECT_EQ(Time::Scale(), 1);
  const int64_t steps = Time::FixedStepCount();
  const double end = Time::Now() + 1;
  ASSERT_TRUE(app.RunUntil([end] { return Time::Now() >= end; }));
  EXPECT_NEAR(static_cast<double>(Time::FixedStepCount() - steps), 1 / Time::kFixedDelta, 1);
}

TEST(Tutorial, EachLessonReplacesOnePanelOnceAndIsSafeFromEveryLane) {
  struct Case {
    MissionType type;
    const char* more;
    bool PlayerRecord::*done;
  };
  for (const Case& test :
       {Case{MissionType::CompletePursuits, R"({"flags": ["pursuit"]})", &PlayerRecord::chaseTutorialDone},
        Case{MissionType::KOPredators, R"({"flags": ["enemy"]})", &PlayerRecord::enemyTutorialDone}}) {
    for (int lane = 0; lane < 3; ++lane) {
      // A new app for each lane: once End has recorded the lesson as done, a later Start adds no
      // lesson, and the wait for stopped time would fail.
      RunApp app;
      const auto level = app.Level(app.Panel({}, 60, test.more));
      level->theme->emptySegment = app.Panel({}, 40);
      level->mission1 = {test.type, 9};
      app.Start(level, {.maxSpeed = 13});
      ASSERT_TRUE(app.Autoplay([] { return Time::Scale() == 0; }));
      // Time stands still here, so the hero goes into the lesson from the chosen lane, wherever
      // the autoplayer had steered before.
      app.Hero().SetLane(lane);
      EXPECT_TRUE(app.Autoplay([&] { return app.Z() > 170; })) << "lane " << lane << " ended at " << app.Z();
      EXPECT_TRUE(app.Hero().changeLaneEnabled);
      app.Track().End();
      EXPECT_TRUE(PlayerData::instance().*test.done);

      app.Start(level);
      EXPECT_TRUE(app.Track().extraMissions.empty());
    }
  }
}

}  // namespace
}  // namespace Uvro
