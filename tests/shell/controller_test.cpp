#include <gmock/gmock.h>

#include "app/game.h"
#include "app/states.h"
#include "data/constants.h"
#include "data/save/player_data.h"
#include "engine/animation/animation.h"
#include "engine/audio/audio.h"
#include "engine/storage/preferences.h"
#include "engine/ui/ui.h"
#include "framework/messenger.h"
#include "services/analytics/firebase_manager.h"
#include "services/cloud/playfab_manager.h"
#include "shell/start_states.h"
#include "shell/state_parameters.h"
#include "shell/transitions.h"
#include "support/test_app.h"

namespace Uvro {
namespace {

using enum GameStates;
using testing::Contains;

// The real start, after which every state is an empty one.
void AddStartStates(UvroMenusController& controller) {
  controller.AddState<InitState>(INIT);
  controller.AddState<LoadingOSXState>(LOADING_RIR);
  controller.AddState<CharityLogoState>(CHARITY_LOGO);
  for (const GameStates state : EnumValues<GameStates>()) {
    // Relies on the order of the enum: only states declared after CHARITY_LOGO get an empty state
    // here, so one declared before it has to be added by hand above.
    if (state > CHARITY_LOGO) controller.AddState<PCState>(state);
  }
}

class ControllerTest : public testing::Test {
 protected:
  // The state table is static and outlives the fixture, so the game's own table is put back for
  // whichever test runs next.
  ~ControllerTest() override { UvroMenusController::SetStateTable(AddGameStates); }

  // The settings are replaced after ConfigureGame, so the text given here wins over what that call
  // set. `developer` must be a JSON object, as it is pasted into a larger one.
  void Launch(const std::string& developer = "{}") {
    app.emplace([developer](AppOptions& options, Backends&) {
      ConfigureGame(options);
      UvroMenusController::SetStateTable(AddStartStates);
      options.settings = Data::Parse(R"({"developer": )" + developer + "}", "the test's settings");
    });
  }
  // Waits for the transition as well, because a state is already current while the screen is still
  // covered. The result must be checked: false means the state was never reached.
  [[nodiscard]] bool Reach(GameStates state) {
    return app->RunUntil([state] { return In(state) && !Controller().InTransition(); });
  }
  static UvroMenusController& Controller() { return *UvroMenusController::_instance; }
  // There may be no current state early in the start, hence the check before asking for its id.
  // The controller itself must already exist.
  static bool In(GameStates state) {
    return Controller().CurrentState() && Controller().CurrentState()->Id() == EnumName(state);
  }

  std::optional<Testing::TestApp> app;
};

TEST_F(ControllerTest, TheGameShowsItsSplashForTwoSecondsAndAsksForTheTitle) {
  Launch();
  ASSERT_TRUE(Reach(CHARITY_LOGO));
  EXPECT_EQ(std::filesystem::file_size(app->DataFolder() / "save.bin"), 79u);
  EXPECT_EQ(Time::TargetFrameRate(), 60);
  EXPECT_EQ(Preferences::GetString(Constants::FirstPurchase), "YES");
  // Escape must not cut the splash short: it still stands at 1.9 s and is gone by 2.1 s.
  app->Press(Key::Escape);
  app->RunFor(1.9);
  EXPECT_TRUE(In(CHARITY_LOGO));
  app->RunFor(0.2);
  EXPECT_TRUE(In(TITLE_SCREEN));
  EXPECT_TRUE(PlayFabManager::Instance->IsLoggedInToPlayFab);

  // A release has every developer switch off, but for the one that the released game always had on.
  const Fields switches = Fields::Of(*Controller().config->debugSettings);
  for (const Field& field : switches.All()) {
    // The cast holds only as long as every field of the debug settings is a bool.
    EXPECT_EQ(*static_cast<bool*>(field.value), field.name == "useFirebase") << field.name;
  }
}

TEST_F(ControllerTest, ASettingsFileChoosesTheFirstStateAndTheSwitches) {
  Launch(R"({"firstState": "LOADING_RIR", "switches": {"showFPS": true}})");
  ASSERT_TRUE(Reach(LOADING_RIR));
  app->RunFor(1.5);
  EXPECT_THAT(Ui::VisibleTexts(), Contains(fmt::format("VERSION {}.305", App::Version())));
  EXPECT_TRUE(FindObject("fpsCounter"));
  EXPECT_TRUE(Reach(TITLE_SCREEN));
}

TEST_F(ControllerTest, DebuggingSkipsTheOnlineAndFirstRunSteps) {
  Launch(R"({"debuging": true})");
  ASSERT_TRUE(Reach(TITLE_SCREEN));
  EXPECT_FALSE(PlayFabManager::Instance->IsLoggedInToPlayFab);
  EXPECT_FALSE(Preferences::HasKey(Constants::FirstPurchase));
  EXPECT_FALSE(Preferences::HasKey(Constants::TimesAppOpened));
}

TEST_F(ControllerTest, ASaveFileThatCannotBeWrittenDoesNotStopTheStart) {
  Launch();
  app->log.ExpectError("save.bin");
  // A link that points to itself can't be opened, so each write to it fails. It has to be made
  // before the game first saves, since creating it throws if the file is there.
  std::filesystem::create_symlink("save.bin", app->DataFolder() / "save.bin");
  EXPECT_TRUE(Reach(TITLE_SCREEN));
}

TEST_F(ControllerTest, TheStoredSwitchesSetTheMixer) {
  Launch();
  // A stored 2 takes the effects to -80, while the music, left alone, reads 1 and stays at -9.
  Preferences::SetInt(Constants::SfxStatus, 2);
  app->Step();
  EXPECT_EQ(Controller().mixer->GetFloat("MasterSFXVolume"), -80);
  EXPECT_EQ(Controller().mixer->GetFloat("MusicVolume"), -9);
  EXPECT_EQ(Preferences::GetInt(Constants::MusicStatus), 1);
}

TEST_F(ControllerTest, ASecondControllerRemovesItself) {
  Launch();
  ASSERT_TRUE(Reach(TITLE_SCREEN));
  const Ref<SceneObject> second = app->Load(R"([{"name": "Second", "UvroMenusController": {}}])");
  app->Step(2);
  EXPECT_FALSE(second);
  EXPECT_TRUE(In(TITLE_SCREEN));
}

TEST_F(ControllerTest, EverySceneLoadEmptiesTheMessenger) {
  using DravelEngine::Messenger, DravelEngine::MessageEventType;
  Launch();
  ASSERT_TRUE(Reach(TITLE_SCREEN));
  int calls = 0;
  Messenger::AddListener(MessageEventType::LanguageChanged, DravelEngine::Callback<>([&] { ++calls; }));
  // Any scene load will do, even one with a single empty object; the listener added before it must
  // not be called.
  app->Load("[{}]");
  Messenger::Broadcast(MessageEventType::LanguageChanged);
  EXPECT_EQ(calls, 0);
}

TEST_F(ControllerTest, AZoneListThatFailedToLoadIsTriedAgainAndThenKept) {
  Launch();
  app->log.ExpectError("Could not load zone list");
  app->log.AllowError("zone_list");
  int reports = 0;
  const auto load = [&] {
    // Progress is reported only while a list is really being loaded, so `reports` tells a load
    // from an answer already kept.
    Controller().StartRoutine(Controller().LoadZoneList([&](float) { ++reports; }));
    app->Step(3);
    return Controller().zoneList;
  };
  app->WriteContent("levels/zone_list.json", "{");
  EXPECT_FALSE(load());
  app->WriteContent("levels/zone_list.json", R"({"zones": [{"zoneName": "Only"}]})");
  const auto list = load();
  ASSERT_TRUE(list);
  EXPECT_GT(reports, 0);
  // Emptying the controller's list must leave the loaded asset with its one zone, which shows that
  // the controller holds a copy of its own.
  list->zones.clear();
  EXPECT_EQ(Assets::Load<ZoneList>("levels/zone_list")->zones.size(), 1u);
  reports = 0;
  // The third load returns the very same list, still emptied, and reports no progress.
  EXPECT_EQ(load(), list);
  EXPECT_EQ(reports, 0);
}

TEST_F(ControllerTest, EachChangeIsCoveredByItsTransitionWhichThenGoes) {
  Launch();
  ASSERT_TRUE(Reach(TITLE_SCREEN));
  const auto clouds = FindComponent<CloudTransitionScreen>()->cloudsAnimation;
  const auto white = FindComponent<WhiteFadeinTransitionScreen>()->animation;
  // The cover depends on both ends of a change: LEVEL_SELECT is reached under clouds or white
  // cover from some states and with none from GAME_OVER. Each entry starts from the state before
  // it, so the order matters.
  const std::pair<GameStates, Ref<Animation>> route[] = {
      {LOCATION_VIEW, white},  {LEVEL_SELECT, clouds},  {INGAME, nullptr},  {GAME_OVER, white},
      {LEVEL_SELECT, nullptr}, {LOCATION_VIEW, clouds}, {ENDLESS, nullptr}, {GAME_OVER, white}};
  for (const auto& [state, cover] : route) {
    SCOPED_TRACE(EnumName(state));
    Controller().ChangeState(state);
    EXPECT_EQ(clouds->IsRunning(), cover == clouds);
    EXPECT_EQ(white->IsRunning(), cover == white);
    // With no cover the new state is active at once; with one it is current but inactive until
    // Reach has run the transition.
    EXPECT_EQ(Controller().CurrentState()->Active, !cover) << "the new state waits until the screen is covered";
    ASSERT_TRUE(Reach(state));
    EXPECT_FALSE(clouds->IsRunning() || white->IsRunning());
  }
}

TEST_F(ControllerTest, ComingBackInANewAnalyticsSessionSendsTheInitEvents) {
  Launch(R"({"switches": {"useFirebase": true}})");
  ASSERT_TRUE(Reach(TITLE_SCREEN));
  const auto firebase = FirebaseManager::Instance;
  const int64_t first = firebase->CurrentSessionId;
  App::SetFocused(false);
  app->RunFor(0.5);
  EXPECT_EQ(firebase->lastSessionId, first) << "the session event carries it";

  // Moving the clock on by an hour while the game is out of focus is what makes the return count
  // as a new session. Before that, losing focus alone must leave the last session id as it was.
  app->Clock().start += std::chrono::hours(1);
  App::SetFocused(true);
  app->RunFor(0.5);
  ASSERT_NE(firebase->CurrentSessionId, first);
  EXPECT_EQ(firebase->lastSessionId, firebase->CurrentSessionId);
}

TEST(StateParameters, ConstructorsPutTextsInCapitalsButNotMarkup) {
  // The accented letter shows that capitals aren't limited to ASCII, and the next case that a tag
  // such as <sprite=0> passes through unchanged.
  EXPECT_EQ(YesNoPopupParameters("a", "café?", "b", "c", {}).message, "CAFÉ?");
  const YesNoIAPStorePopupParameters crate("crate", nullptr, "<sprite=0>", 5, "buy?", "yes", "no", {});
  EXPECT_EQ(crate.title + crate.costUnit + crate.message + crate.yesText + crate.noText, "CRATE<sprite=0>BUY?YESNO");
}

TEST_F(ControllerTest, ASceneOpenedOnItsOwnMakesWayForQuickPlay) {
  app.emplace([](AppOptions& options, Backends&) {
    ConfigureGame(options);
    UvroMenusController::SetStateTable(AddStartStates);
    options.firstScene.clear();
  });
  const Ref<SceneObject> alone = app->Load(R"([{"QuickplayLoader": {}}])");
  // The instance is tested first because In dereferences it, and no controller exists until the
  // loader has brought one up.
  ASSERT_TRUE(app->RunUntil([] { return UvroMenusController::_instance && In(TITLE_SCREEN); }));
  EXPECT_FALSE(alone);

  // Now a controller is running, so the same loader has nothing to start and its object stays.
  const Ref<SceneObject> inGame = app->Load(R"([{"QuickplayLoader": {}}])");
  app->Step(10);
  EXPECT_TRUE(inGame);
}

}  // namespace
}  // namespace Uvro
