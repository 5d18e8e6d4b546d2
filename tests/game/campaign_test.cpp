// The whole game from its first launch, by keys and taps, without a developer's switch.
#include "drive/autoplay.h"
#include "engine/core/utf8.h"
#include "game/player.h"
#include "runner/track/track_manager.h"

namespace Testing {
namespace {

// Indexed by zone number. The campaign plays zones 1 to 3, so entry 0 is never tapped.
constexpr const char* kZoneButtons[] = {"", "forest", "coastline", "city"};
constexpr int kMostTries = 4;  // the player is good, but the letters do not always come in time

class Campaign : public testing::Test {
 protected:
  // Returns a copy, so a result kept by a test does not change while the game plays on.
  static LevelProgress Progress(int zone, int index) { return PlayerData::instance().GetLevelProgress(zone, index); }

  // A popup can cover the state that is awaited, so popups are dismissed until the state is
  // reached and none is left.
  void WaitFor(const std::string& state) {
    Drive::DismissPopupsUntil(
        player, [&] { return Driver::IsIn(state) && !Drive::HasPopup(); }, state);
  }

  void RelaunchKeepingEverything() {
    // A copy, not a reference, since the relaunch reads the player's data anew and the comparison
    // needs the values from before it.
    const LevelTable progress = PlayerData::instance().levelsProgress;
    const int feathers = Slot().GetFeathers();
    game.Relaunch();
    Drive::GoHome(player);
    player.Wait(1);  // the cloud copy arrives
    EXPECT_EQ(PlayerData::instance().levelsProgress, progress);
    EXPECT_EQ(Slot().GetFeathers(), feathers);
  }

  void ReadInfoPoint(int zone, int index) {
    const int feathers = Slot().GetFeathers();
    TapPastPopups(player, fmt::format("level{}", index));
    player.Until("LEVEL_SELECT_INFO");
    // Turns at most one page a second and gives up after 60 s. The reward button becomes tappable
    // only after the pages have been gone through.
    for (int second = 0; second < 60 && !Driver::CanTap("rewardButton"); ++second) {
      if (Driver::CanTap("rightArrow")) player.Tap("rightArrow");
      player.Wait(1);
    }
    player.Tap("rewardButton");
    ASSERT_TRUE(player.WaitFor([] { return !Drive::HasPopup(); }, 30));
    EXPECT_TRUE(Progress(zone, index).infoRead);
    EXPECT_GT(Slot().GetFeathers(), feathers);
  }

  void WinWithAllLetters(int zone, int index) {
    EnterLevel(player, index);
    // A level may be won without all its letters, so it is repeated until they are complete. With
    // kMostTries at 4, the check below passes after tries 1 to 3 and fails after the fourth, so
    // there are at most four runs.
    for (int tries = 1;; ++tries) {
      const double start = Time::Now();
      player.Run("autoplay");
      ASSERT_TRUE(player.WaitFor([] { return Driver::IsIn(Driver::State()); }, 10));
      const LevelProgress progress = Progress(zone, index);
      fmt::print("{} {}: {:.0f} s, won {}, letters {}\n", kZoneButtons[zone], index, Time::Now() - start,
                 progress.missionCompleted, progress.uvroLettersCompleted);
      if (progress.uvroLettersCompleted) break;
      ASSERT_LT(tries, kMostTries);
      // The score card offers its retry button in a different place after a win than after a loss.
      TapPastPopups(player, progress.missionCompleted ? "RetryLeft" : "RetryMiddle");
    }
    EXPECT_TRUE(Progress(zone, index).missionCompleted);
  }

  // It starts on the zone's map. Its last level leads by itself over the island to the next zone's.
  void PlayZone(int zone) {
    const auto levels = AllZones()[zone]->levels;
    // An ASSERT in a helper returns from that helper only, so the loop itself has to ask whether
    // one has failed.
    for (int index = 0; index < std::ssize(levels) && !HasFatalFailure(); ++index) {
      SCOPED_TRACE(levels[index]->Path());
      // Relaunches once in the middle of the zone. The progress so far must survive, and the
      // zone's button must lead back to its map.
      if (index == 6) {
        RelaunchKeepingEverything();
        TapPastPopups(player, kZoneButtons[zone]);
      }
      WaitFor("LEVEL_SELECT");
      ASSERT_EQ(UvroMenusController::_instance->currentZone, zone);
      EXPECT_FALSE(PlayerData::instance().madePledge);
      if (levels[index]->IsInfoPoint()) {
        ReadInfoPoint(zone, index);
        continue;
      }
      WinWithAllLetters(zone, index);
      // After the final level there is no next one to tap for. The game goes on by itself, and the
      // wait below the loop covers that.
      if (!UvroMenusController::_instance->IsOnFinalLevel()) TapPastPopups(player, "PlayMiddle");
    }
    ASSERT_TRUE(player.WaitFor([] { return Driver::State() == "LOCATION_VIEW"; }, 60)) << Driver::Dump();
  }

  // The seed is 1 unless the environment sets another, so a run can be repeated with the same
  // luck.
  GameApp game{"{}", [](AppOptions& options, Backends&) { options.seed = FromEnvironment("PELLOWIN_SEED", 1); }};
  Driver& player = game.player;
};

TEST_F(Campaign, IsPlayedFromTheTutorialToTheEndingAndThenEndlessly) {
  player.Run("until INGAME \n autoplay");
  TapPastPopups(player, "PlayMiddle");
  // Stops at the first zone that fails, since the next one can be reached only through it.
  for (int zone = 1; zone <= 3; ++zone) ASSERT_NO_FATAL_FAILURE(PlayZone(zone));

  EXPECT_TRUE(PlayerData::instance().madePledge);
  EXPECT_TRUE(game.Desktop().opened.empty()) << "a declined pledge opens nothing";
  // The two popups come one after the other. The second of waiting lets the first one go, so that
  // its confirm button is not mistaken for the next one's.
  for (const char* unlocked : {"CITY", "DOCKS"}) {
    ASSERT_TRUE(player.WaitFor([] { return Driver::CanTap("confirm"); }, 10)) << Driver::Dump();
    player.Expect(fmt::format("UNLOCKED ENDLESS MODE FOR {}", unlocked));
    player.Run("tap confirm \n wait 1");
  }
  RelaunchKeepingEverything();

  constexpr int kMetres = 600;
  for (const std::string environment : {"forest", "coastline", "city", "dock"}) {
    SCOPED_TRACE(environment);
    PlayEndless(player, environment, kMetres);
    const auto track = TrackManager::instance();
    // The player may run on past the target before the run is ended, so the distance is a lower
    // bound.
    EXPECT_GE(track->DistanceTraveled(), kMetres);
    // The button's name in capitals is also the name of the enumerator: "dock" becomes DOCK.
    EXPECT_EQ(track->currentTheme()->zone, ParseEnum<Zones>(Utf8::ToUpper(environment)));
    Drive::GoHome(player);
  }
  RelaunchKeepingEverything();
}

TEST(FirstLaunch, ATutorialLeftHalfWayIsOfferedAgain) {
  GameApp game;
  game.Play(R"(
    until INGAME
    autoplay 30
    key escape
    tap HomeButton
    until YES_NO_POPUP
    tap yes
    until TITLE_SCREEN
    home)");
  EXPECT_TRUE(PlayerData::instance().tutorialDone);
}

TEST(FirstLaunch, TheTutorialOpensTheForestEvenIfTheGameIsClosedBeforeItsScoreCard) {
  GameApp game;
  game.player.Until("INGAME");
  // Stepped by hand instead of by the autoplay command, so that the loop can stop at the very step
  // that sets tutorialDone and the relaunch comes before the score card. The limit of 300 s keeps
  // a failed run from going on for ever.
  Drive::Autoplayer runner(game.player);
  while (!PlayerData::instance().tutorialDone && Time::UnscaledNow() < 300) runner.Step();
  game.Relaunch();
  game.Play("home \n tap forest \n until LEVEL_SELECT 10");
}

}  // namespace
}  // namespace Testing
