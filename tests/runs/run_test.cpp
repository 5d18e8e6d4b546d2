// A run from its loading to its end: pausing, dying, power-ups and the ways out.
#include "engine/audio/audio.h"
#include "run_game.h"
#include "shell/common/audio_manager.h"
#include "shell/state_parameters.h"

namespace Uvro {
namespace {

bool Overlaid() { return !RunGame::Controller().SubStates().empty(); }
bool HeroRuns() {
  // Compares the animation rather than the speed, which shows whether the hero has left his
  // waiting or fallen pose.
  return RunGame::Hero().character->animator->CurrentState().shortNameHash == Character::s_RunCycleHash;
}

TEST(Pause, HoldsTheRunAndResumesAfterACountdown) {
  for (const auto& [run, overlay] : {std::pair{"forest 0", "INGAME_PAUSED"}, {"endless forest", "ENDLESS_PAUSED"}}) {
    RunGame game;
    game.Start(run);
    game.player.Tap("pauseButton");
    game.player.Until(overlay);
    const float distance = game.Track().worldDistance();
    game.player.Expect(fmt::format("{}m", game.Track().DistanceTraveled()));
    // Declining the restart has to lead back to the pause. The countdown still holds the run 1.3
    // after the resume and has let it go 0.5 later, so it ends between 1.3 and 1.8.
    game.Play(
        "wait 2 \n tap RestartButton \n until YES_NO_POPUP \n tap no \n wait 0.3 \n tap ResumeButton \n wait 1.3");
    EXPECT_EQ(game.Track().worldDistance(), distance);
    game.player.Wait(0.5);
    EXPECT_GT(game.Track().worldDistance(), distance);

    // Losing the focus has to open the same pause without any key, within 1.
    App::SetFocused(false);
    game.player.Until(overlay, 1);
  }
}

TEST(Pause, RestartLoadsTheLevelAfreshAndHomeLeavesItWithMenuMusic) {
  for (const auto& [run, map] : {std::pair{"forest 0", "LEVEL_SELECT"}, {"endless forest", "LOCATION_VIEW"}}) {
    RunGame game;
    game.Start(run);
    game.Collect(3);
    game.Play("key Escape \n tap RestartButton \n until YES_NO_POPUP \n tap yes \n expect LOADING");
    game.AwaitRun();
    EXPECT_EQ(game.Track().FeathersCollected(), 0);
    // Inactive objects are counted too, so a track of the abandoned run that was merely switched
    // off would show up here.
    EXPECT_EQ(FindComponents<TrackManager>(Inactive::Include).size(), 1u);

    game.Collect(3);
    game.Play("key P \n tap HomeButton \n until YES_NO_POPUP \n tap yes");
    game.player.Until(map);
    EXPECT_FALSE(TrackManager::instance());
    // The pause was open when the player left, and a time scale other than 1 would carry over into
    // the menus.
    EXPECT_EQ(Time::Scale(), 1);
    // The three feathers of a run that was left do not reach the slot.
    EXPECT_EQ(game.Slot().GetFeathers(), 0);
    const auto menuMusic = AudioManager::Instance()->GetMusicTrack(MusicTracks::MainMenu);
    EXPECT_TRUE(std::ranges::any_of(FindComponents<AudioSource>(), [&](const AudioSource* source) {
      return source->Clip() == menuMusic && source->IsPlaying();
    }));
  }
}

TEST(Pause, InARewindsCountdownRestoresThePitchAndTheHeroStillGetsGoing) {
  RunGame game;
  game.Start("forest 0");
  game.Die();
  game.player.Until("QUESTION_POPUP");
  game.player.Tap(game.AnswerButton(true));
  const auto audio = AudioManager::Instance();
  // A pitch above 1 marks the rewind as under way, which is the moment at which the pause has to
  // come.
  ASSERT_TRUE(game.RunUntil([&] { return audio->GetMixerPitch() > 1; }));

  game.Play("key P \n until INGAME_PAUSED");
  EXPECT_EQ(audio->GetMixerPitch(), 1);
  game.Play("tap ResumeButton \n wait 2");
  // Checked again after the resume, since the interrupted rewind must not raise the pitch once
  // more.
  EXPECT_EQ(audio->GetMixerPitch(), 1);
  EXPECT_TRUE(game.Track().isMoving());
  EXPECT_TRUE(HeroRuns());
}

TEST(Keys, DoNothingWhileLoadingUnderTheQuizOrOnTheScoreCard) {
  RunGame game;
  game.Start("forest 0");
  game.Slot().SetPowerupAmount(TorrikPowerupType::RimuSeed, 2);
  // P and Escape would pause the run and LeftControl would spend a seed, so the two seeds in the
  // slot reveal a key that got through.
  const char* const keys = "key P \n key Escape \n key LeftControl";
  game.Die();
  game.player.Until("QUESTION_POPUP");
  game.Play(keys);
  EXPECT_FALSE(game.Controller().IsSubstateActive(GameStates::INGAME_PAUSED));

  game.player.Tap("skipButton");
  // The state changes before its screen is in, and the keys are pressed during that gap as well as
  // on the finished card.
  ASSERT_TRUE(game.RunUntil([] { return Driver::State() == "GAME_OVER"; }));
  while (!Driver::IsIn("GAME_OVER")) game.Play(keys);
  game.Play(keys);
  game.player.Tap("RetryMiddle");
  // The keys go in as raw events, with a single step after each round, to cover the loading frame
  // by frame. An overlay ends the loop at once and fails the check after it.
  while (Driver::Shows("LOADING") && !Overlaid()) {
    for (const Key key : {Key::P, Key::Escape, Key::LeftControl}) {
      Input::Send({InputEvent::Type::KeyDown, key});
      Input::Send({InputEvent::Type::KeyUp, key});
    }
    game.Step();
  }
  EXPECT_FALSE(Overlaid());
  EXPECT_EQ(Driver::State(), "INGAME");
  EXPECT_EQ(game.Slot().GetPowerupAmount(TorrikPowerupType::RimuSeed), 2);
}

TEST(Quiz, OnlyItsFirstOutcomeCounts) {
  struct Case {
    const char* name;
    double thinking;
    std::optional<bool> answer;
    bool rewinds;
  };
  // An answer after 14.4 still counts, while 15 without one is too late and ends the run like a
  // wrong answer.
  for (const Case& c : {Case{"right", 0, true, true}, Case{"wrong", 0, false, false},
                        Case{"right at the last moment", 14.4, true, true}, Case{"too late", 15, {}, false}}) {
    SCOPED_TRACE(c.name);
    RunGame game;
    game.Start("forest 0");
    game.Die();
    game.player.Until("QUESTION_POPUP");
    game.player.Wait(c.thinking);
    if (c.answer) {
      // The chosen answer is followed by the opposite one and by skipping. For "right" the later
      // taps must not cancel the rewind, and for "wrong" they must not bring one about.
      for (const std::string& button : {game.AnswerButton(*c.answer), game.AnswerButton(!*c.answer), {"skipButton"}}) {
        game.player.Tap(button);
      }
    }
    game.player.Wait(5);
    EXPECT_EQ(Driver::State(), c.rewinds ? "INGAME" : "GAME_OVER");
    EXPECT_EQ(game.Track().isMoving(), c.rewinds);
    EXPECT_FALSE(Overlaid());
  }
}

TEST(Quiz, AQuestionWithoutOneRightAndOneWrongAnswerIsRefused) {
  Testing::TestApp app;
  // Neither answer is marked as right, so the pool has to be refused when it is loaded, before a
  // quiz could show it.
  app.WriteContent("text/bad.json", R"({"questions": [{"questionText": "Why?", "answers": [{}, {}]}]})");
  EXPECT_THROW(Assets::Load<QuestionPool>("text/bad"), ContentError);
}

TEST(Rewind, ComesOnceARunAndARightAnswerHoldsForRetriesOnly) {
  RunGame game;
  game.Start("forest 0");
  game.Die();
  game.player.Until("QUESTION_POPUP");
  game.player.Tap(game.AnswerButton(true));
  game.AwaitRun();
  EXPECT_EQ(game.Hero().currentLife, 1);

  // The rewind of this run is used up, so the second death leads to the card without a question.
  game.Die();
  game.Play("until GAME_OVER 2 \n tap RetryMiddle");
  game.AwaitRun();
  game.Die();
  // The retry remembers the right answer: in place of the question, a popup offers the rewind,
  // which again comes once.
  game.Play("until SIMPLE_POPUP 3 \n expect REWIND \n tap confirm");
  game.AwaitRun();
  game.Die();
  game.player.Until("GAME_OVER", 2);

  // Starting the level anew, rather than retrying it, forgets the answer, and the question is
  // back.
  game.Start("forest 0");
  game.Die();
  game.player.Until("QUESTION_POPUP", 3);
}

TEST(Rewind, ALevelCompletedWhileTheHeroIsDownIsWonAfterIt) {
  for (const int letters : {0, 2, 4}) {
    RunGame game;
    game.Start("forest 0");
    game.Die();
    // The tenth feather comes after the death, so the level is complete while the hero lies down.
    // With 2 letters, a hero on his feet would be offered to run on; here the script expects the
    // card in all three cases.
    game.Collect(RunGame::kFeathersToWin, letters);
    game.Play("until QUESTION_POPUP \n wait 3");
    game.player.Tap(game.AnswerButton(true));
    game.Play("until GAME_OVER 4 \n tap PlayMiddle");
  }
}

TEST(Letters, WithEnoughOfThemThePlayerMayRunOnForTheRest) {
  RunGame game;
  game.Start("forest 0");
  game.Collect(RunGame::kFeathersToWin, 2);
  game.Play("until UVRO_POPUP \n tap no \n until GAME_OVER 2");
  // The first flag stands for the feathers, the second for the letters: declining the offer still
  // wins the level.
  EXPECT_EQ(PlayerData::instance().GetLevelProgress(1, 0), (LevelProgress{true, false}));

  game.player.Tap("RetryLeft");
  game.AwaitRun();
  game.Collect(RunGame::kFeathersToWin, 3);
  // Three letters are one short of the set. The level stays open for the 6 that follow, and the
  // fourth letter then ends it and sets the second flag.
  game.Play("until UVRO_POPUP \n tap yes \n wait 6");
  EXPECT_TRUE(game.Track().isMoving());
  EXPECT_TRUE(HeroRuns());
  game.Collect(0, 1);
  game.player.Until("GAME_OVER", 4);
  EXPECT_EQ(PlayerData::instance().GetLevelProgress(1, 0), (LevelProgress{true, true}));
}

TEST(PowerUps, AKindIsExplainedOnceAndTheRunGoesOnWithoutACountdown) {
  RunGame game;
  game.Start("forest 0");
  game.Track().blackboard.Broadcast(PowerupGrabbedMsg{TorrikPowerupType::RimuSeed});
  game.player.Until("POWERUP_POPUP");
  EXPECT_FALSE(game.Track().isMoving());
  // A wait of 0.05 is far shorter than the countdown after a pause, so a track that moves by then
  // had none.
  game.Play("tap confirmButton \n wait 0.05");
  EXPECT_TRUE(game.Track().isMoving());
  game.Track().blackboard.Broadcast(PowerupGrabbedMsg{TorrikPowerupType::RimuSeed});
  EXPECT_FALSE(Overlaid());
}

TEST(PowerUps, BoughtOnesHaveButtonsThatSpendOneAtATime) {
  using enum TorrikPowerupType;
  RunGame game;
  game.player.Until("TITLE_SCREEN");
  // The amounts are set on the title screen, before the run starts. OneUp gets none, which is why
  // its button cannot be tapped.
  game.Slot().SetPowerupAmount(PoroporoSeed, 2);
  game.Slot().SetPowerupAmount(RimuSeed, 1);
  game.Start("endless forest");
  EXPECT_FALSE(Driver::CanTap("specialOneUpButton"));

  // The second tap falls while the first seed still works and must spend nothing: the amount goes
  // from 2 to 1, not to 0.
  game.Play("tap specialPoroporoButton \n wait 1 \n tap specialPoroporoButton");
  EXPECT_TRUE(game.Hero().characterCollider->GetPoroporoSeedActive());
  EXPECT_EQ(game.Slot().GetPowerupAmount(PoroporoSeed), 1);
  // By now the first seed has worn off, so this tap spends the last one. The tap after that finds
  // none left and must not start the effect again, while RightControl spends the one RimuSeed.
  game.Play(
      "wait 1 \n tap specialPoroporoButton \n expect x 0 \n wait 2 \n tap specialPoroporoButton \n key RightControl");
  EXPECT_EQ(game.Slot().GetPowerupAmount(PoroporoSeed), 0);
  EXPECT_EQ(game.Slot().GetPowerupAmount(RimuSeed), 0);
  EXPECT_FALSE(game.Hero().characterCollider->GetPoroporoSeedActive());
}

TEST(FinalLevel, LeavingBeforeTheEndingDoesNotCutTheNextRunsEndingShort) {
  RunGame game;
  game.Start("city 1");
  game.Track().InvokeMissionsComplete();
  // The restart falls into the ending that has just begun. If anything of that ending lived on, it
  // could finish the next run early.
  game.Play("key P \n tap RestartButton \n until YES_NO_POPUP \n tap yes \n wait 1");
  game.AwaitRun();
  game.Track().InvokeMissionsComplete();
  // After 3 the second ending still has to be playing, so the state is not GAME_OVER yet.
  game.player.Wait(3);
  EXPECT_EQ(Driver::State(), "INGAME");
}

TEST(Tutorial, StartsOverUntilItIsCompleted) {
  RunGame game;
  game.Start("tutorial 0");
  EXPECT_FALSE(Driver::CanTap("pauseButton"));
  game.Die();
  // Giving up the rewind in the tutorial leads to LOADING again, where a level would show its
  // score card.
  game.Play("until QUESTION_POPUP \n tap skipButton \n wait 1.5 \n expect LOADING");
  game.AwaitRun();
  EXPECT_EQ(Driver::State(), "INGAME");
}

TEST(Loading, AFailureIsLoggedAndLeadsBackToTheTitle) {
  for (const bool listIsBroken : {true, false}) {
    RunGame game;
    // Announced before anything runs, so that the log accepts this error when it comes.
    game.log.ExpectError("The run cannot start");
    if (listIsBroken) {
      game.WriteContent("levels/zone_list.json", "{");
      // An unreadable list may also log errors of its own that name the zone.
      game.log.AllowError("zone");
    }
    game.player.Until("TITLE_SCREEN");
    game.Controller().currentZone = 1;
    // Each zone has the levels 0 and 1, so with an intact list it is the missing level 7 that
    // makes the loading fail.
    game.Controller().currentLevel = 7;
    game.Controller().ChangeState(GameStates::INGAME);
    game.Play("until SIMPLE_POPUP \n expect COULD NOT BE LOADED \n tap confirm \n until TITLE_SCREEN");
    // The half-loaded scene and the loading screen with its hint both have to be gone, or they
    // would stay beneath the title.
    EXPECT_FALSE(Scenes::Find("InGame"));
    EXPECT_FALSE(Driver::Shows("DID YOU KNOW"));
  }
}

}  // namespace
}  // namespace Uvro
