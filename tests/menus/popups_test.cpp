/*
 * Opens the popups, the resource bar, the settings and the calls to action over an otherwise idle
 * game, and checks what they show, what they call back and what they leave behind. The fixture
 * parks the menus in an empty main state; each test then pushes a substate with its parameters,
 * taps by widget name or position, and reads the notes in `heard`, the preferences, the save or
 * the addresses opened. Opening and closing take time, so most steps wait; where a test leaves out
 * the wait, the moment in between is what it is about.
 */
#include <gmock/gmock.h>

#include <nlohmann/json.hpp>

#include "clients/service.h"
#include "data/constants.h"
#include "data/cta/cta_manager.h"
#include "data/resources_board.h"
#include "data/save/player_data.h"
#include "data/save/save_load_manager.h"
#include "engine/audio/audio.h"
#include "engine/net/web.h"
#include "engine/render/graphics.h"
#include "engine/storage/files.h"
#include "engine/storage/preferences.h"
#include "engine/ui/ui.h"
#include "menus/overlays/resource_bar.h"
#include "menus/popups/confirmation_popups.h"
#include "menus/popups/cta_popups.h"
#include "shell/cta_popup_location.h"
#include "shell/fps.h"
#include "shell/state_parameters.h"
#include "support/game_app.h"
#include "support/hostile_files.h"
#include "support/log_lines.h"
#include "support/loopback_server.h"

namespace Testing {
namespace {

using namespace Uvro;
using enum GameStates;
using testing::ElementsAre;
using testing::StartsWith;

// A main state that shows nothing and goes nowhere.
class RestingState : public PCState {};

class Overlays : public testing::Test {
 protected:
  // Waits for the first screen, so that the menus exist, and then leaves the normal flow.
  // Otherwise the game would go on to its next screens underneath the popup under test.
  Overlays() {
    game.Play("until CHARITY_LOGO");
    static_cast<PCFsm&>(Menus()).AddState<RestingState>("RESTING");
    Menus().ChangeState("RESTING");
    game.Play("wait 2");
  }

  static UvroMenusController& Menus() { return *UvroMenusController::_instance; }
  // The wait lets the opening animation end before anything is tapped. Tests that need the moment
  // before that call PushSubState themselves.
  void Open(GameStates state, std::any parameter = {}) {
    Menus().PushSubState(state, std::move(parameter));
    game.Play("wait 2");
  }
  static bool IsOpen(GameStates state) { return Menus().IsSubstateActive(state); }
  static bool Shows(const std::string& text) { return Drive::Driver::Shows(text); }
  // Makes a callback that writes its name into `heard`, so a test can check which callbacks ran,
  // in what order and how often.
  Action Note(std::string what) {
    return [this, what] { heard.push_back(what); };
  }
  static void UseItems(const std::string& items) {
    TorrikCTAManager::Instance->RefreshConfig(R"({"version": 1000, "ctaItems": [)" + items + "]}", [] {});
  }

  GameApp game;
  std::vector<std::string> heard;
  // A point near the screen's corner, used for taps outside the popup's own widgets.
  const Vec2 beside{4, 4};
};

// A line at the margin of the log is always the start of an entry that the game wrote, whatever an entry names: each of
// these held a line break and a terminal code, and wrote a line of its own, in colour.
TEST(TheLog, TextFromOutsideBeginsNoLineOfItsOwn) {
  const auto forged = [](std::string_view source) { return fmt::format("\nerror: FORGED by {}\x1b[31m", source); };
  const char* sources[] = {"the data folder", "the application id", "the device id", "a link"};
  GameApp game(Json{{"applicationId", "org.example.pellowin" + forged("the application id")}}.dump(),
               [&](AppOptions& options, Backends&) { options.dataFolder /= "saves" + forged("the data folder"); });
  game.log.AllowError("Error reading savefile");
  // Stored during the first launch, to be read back by the second.
  Preferences::SetString("DeviceId", "stored" + forged("the device id"));
  game.Quit();
  const std::filesystem::path folder = game.DataFolder() / ("saves" + forged("the data folder"));
  // Both files are cut short while the game is not running, so the relaunch has to report them,
  // and its reports name the folder with the forged text.
  for (const char* name : {"device_id", PlayerData::kFileName}) Files::Replace(folder / name, "cut o");
  game.Relaunch();
  game.Play("until TITLE_SCREEN \n wait 2");
  TorrikCTAManager::Instance->RefreshConfig(
      Json{{"version", 1000},
           {"ctaItems", {{{"ctaDescription", "Plant"}, {"ctaLink", "https://example.org/a" + forged("a link")}}}}}
          .dump(),
      [] {});
  UvroMenusController::_instance->PushSubState(CTA_POPUP);
  game.Play("wait 2");

  for (const char* source : sources) {
    // The quoted form has to be found for every source. Without this the last check would also
    // pass if a text never reached the log.
    EXPECT_GT(game.log.Count(Log::Quote(forged(source))), 0) << source << " reaches the log quoted";
  }
  ExpectEveryLineSound(game.log, "error: FORGED");
}

TEST_F(Overlays, AMessageClosesOnlyInTheWaysItWasGiven) {
  // Without the fourth argument neither a tap beside the message nor the back key closes it, only
  // its button does.
  Open(SIMPLE_POPUP, SimplePopupStateParameters("First", "FINE", Note("first")));
  game.Tap(beside);
  game.Play("key Escape \n expect First \n expect FINE");
  EXPECT_TRUE(IsOpen(SIMPLE_POPUP));
  game.Play("tap confirm");

  Open(SIMPLE_POPUP, SimplePopupStateParameters("Second", "OK", Note("second"), true));
  // Looked up while the button can still be tapped. The tap beside already closes the message, so
  // the tap on this point falls into the closing and must not run the callback again.
  const Vec2 confirm = Ui::FindTapPoint("confirm").value();
  game.Tap(beside);
  game.Tap(confirm);
  EXPECT_THAT(heard, ElementsAre("first", "second"));
}

TEST_F(Overlays, ATimedMessageCountsGameTimeAndForgetsItsTimerWhenPopped) {
  Time::SetScale(0);
  // A number in place of a button text makes a timed message without a button. Game time stands
  // still during the wait in Open(), so its one second has not begun to pass.
  Open(SIMPLE_POPUP, SimplePopupStateParameters("Wait", 1.0f, Note("timed")));
  EXPECT_FALSE(Ui::FindTapPoint("confirm"));
  EXPECT_TRUE(IsOpen(SIMPLE_POPUP));
  Time::SetScale(1);
  game.Play("wait 1.1");
  EXPECT_THAT(heard, ElementsAre("timed"));

  // Two of the three seconds pass in Open() before the pop. A timer left running would end one
  // second into the next message's wait and close that one, or add a second "timed" or a "popped"
  // to the notes.
  Open(SIMPLE_POPUP, SimplePopupStateParameters("Wait", 3.0f, Note("popped")));
  Menus().PopSubState(SIMPLE_POPUP);
  Open(SIMPLE_POPUP, SimplePopupStateParameters("Stay", "OK"));
  EXPECT_TRUE(IsOpen(SIMPLE_POPUP));
  EXPECT_THAT(heard, ElementsAre("timed"));
}

TEST_F(Overlays, AnAnswerMayAskTheNextQuestion) {
  // Runs from inside the first question's answer and pushes the same state again, so the closing
  // of the first must not take the second with it.
  const Action offerToWear = [this] {
    heard.push_back("bought");
    Menus().PushSubState(YES_NO_SHOP_POPUP, YesNoShopPopupParameters("Wear it?", "Yes", "No", false, "Yours!", nullptr,
                                                                     0, Note("worn"), Note("kept")));
  };
  // With `true` the popup shows the price and not the text after it; with `false`, as in the
  // question above, it shows the text and no price.
  Open(YES_NO_SHOP_POPUP, YesNoShopPopupParameters("Buy it?", "Yes", "No", true, "Unseen", nullptr, 750, offerToWear));
  EXPECT_TRUE(Shows("750") && !Shows("UNSEEN"));
  game.Play("tap yes \n wait 0.5 \n expect YOURS! \n expect WEAR IT?");
  EXPECT_FALSE(Shows("750"));
  game.Play("tap no");
  EXPECT_THAT(heard, ElementsAre("bought", "kept"));

  // No callback is given for "No": the popup just closes, and the notes stay at two.
  Open(YES_NO_POPUP, YesNoPopupParameters("Quit", "Sure?", "Yes", "No", Note("quit")));
  game.Play("expect QUIT \n expect SURE? \n tap no");
  EXPECT_FALSE(IsOpen(YES_NO_POPUP));
  EXPECT_EQ(heard.size(), 2u);
}

TEST_F(Overlays, TheRunsPopupsWorkWhileTimeStandsStill) {
  Time::SetScale(0);
  // Nine letters collected light no more than the four there are, and three light the first three.
  // The first round answers "no", which has no callback, so "run on" is heard once.
  for (const auto& [collected, lit] : {std::pair{9, 4}, {3, 3}}) {
    Open(UVRO_POPUP, UVROPopupParams{collected, Note("run on"), {}});
    const auto& letters = FindComponent<UVROPopupScreen>()->_letterGOs;
    for (int i = 0; i < 4; ++i) EXPECT_EQ(letters.at(i)->ActiveSelf(), i < lit);
    game.player.Tap(collected == 3 ? "yes" : "no");
  }
  Open(POWERUP_POPUP, PowerupPopupParameters{TorrikPowerupType::PoroporoSeed, Note("resumed")});
  EXPECT_TRUE(Shows("POROPORO SEED") && Shows("INVINCIBLE"));
  // The first tap closes the popup and the second comes while it is closing: "resumed" may be
  // heard only once.
  game.Tap(beside);
  game.Tap(beside);
  EXPECT_THAT(heard, ElementsAre("run on", "resumed"));
}

TEST_F(Overlays, TheResourceBarFollowsItsBoardWhileItIsShown) {
  SaveLoadManager& save = *SaveLoadManager::Instance;
  const ResourcesScreen& bar = *FindComponent<ResourcesScreen>();
  Preferences::SetString(Constants::FirstPurchase, "SHOW");
  Open(RESOURCES);
  EXPECT_FALSE(bar.outfitCalloutMarker->Object().ActiveSelf());
  EXPECT_TRUE(bar.pointer->ActiveSelf());

  // Adds the difference, which brings the total to exactly 4321 whatever the save held. The bar
  // learns of it from the message broadcast below.
  save.UpdateFeatherAmount(4321 - save.GetFeathers());
  save.SetCalloutMark(Constants::CALLOUT_UNAPPLIED_OUTFIT, true);
  resourcesBlackboard().Broadcast<UpdateFeathersAndRimuMsg>();
  resourcesBlackboard().Broadcast<UpdateOutfitCalloutMarkerMsg>();
  EXPECT_TRUE(Shows("4321"));
  EXPECT_TRUE(bar.outfitCalloutMarker->Object().ActiveSelf());

  // A popped bar no longer listens: its text stays at 4321 although the save has 4322. Opening it
  // again reads the save afresh.
  Menus().PopSubState(RESOURCES);
  save.UpdateFeatherAmount(1);
  resourcesBlackboard().Broadcast<UpdateFeathersAndRimuMsg>();
  EXPECT_EQ(bar.featherCount->text, "4321");
  Open(RESOURCES);
  game.Play("expect 4322 \n tap characterButton \n wait 0.1");
  // Following the pointer once is enough: it goes, and the preference is set so that it does not
  // come back.
  EXPECT_FALSE(bar.pointer->ActiveSelf());
  EXPECT_EQ(Preferences::GetString(Constants::FirstPurchase), "NO");
}

TEST_F(Overlays, TheResourceBarShowsCountsBelowZeroInACloudCopyAsZero) {
  const ResourcesScreen& bar = *FindComponent<ResourcesScreen>();
  Open(RESOURCES);
  // No message is broadcast here, so taking over the cloud copy has to refresh the open bar by
  // itself. The counts of -5 and -100 show as 0, and the valid 3 is left alone.
  SaveLoadManager::Instance->SetSaveFromPlayFab(
      {{{"save", {R"({"feathers": -5, "powerupSaves": {"RimuSeed": -100, "OneUp": 3}})"}}}});
  EXPECT_EQ(bar.featherCount->text, "0");
  EXPECT_EQ(bar.rimuCount->text, "0");
  EXPECT_EQ(bar.oneUpCount->text, "3");
}

TEST_F(Overlays, TheSwitchesSetTheMixerThePreferencesAndThePlayerRecord) {
  const auto& mixer = Menus().mixer;
  // The two switches start in opposite positions, so one tap on each tests turning off and turning
  // on in the same pass.
  Preferences::SetInt(Constants::MusicStatus, 1);
  Preferences::SetInt(Constants::SfxStatus, 0);
  Open(SETTINGS);
  game.Play("tap openSettingsButton \n wait 0.5 \n expect VERSION \n tap musicSlider \n tap sfxSlider");
  EXPECT_EQ(Preferences::GetInt(Constants::MusicStatus), 0);
  EXPECT_EQ(Preferences::GetInt(Constants::SfxStatus), 1);
  EXPECT_EQ(mixer->GetFloat("MusicVolume"), -80);
  EXPECT_EQ(PlayerData::instance().musicVolume, -80);
  EXPECT_EQ(PlayerData::instance().masterSFXVolume, 0);
  // The music comes back at its own level of -9 and not at 0. Closing and opening the panel first
  // shows that one tap still switches once.
  game.Play("tap backButton \n tap openSettingsButton \n wait 0.5 \n tap musicSlider");
  EXPECT_EQ(mixer->GetFloat("MusicVolume"), -9);

  game.Play("tap privacyButton \n tap aboutButton \n tap socialButton");
  EXPECT_THAT(game.Desktop().opened, ElementsAre(Constants::PrivacyURL.Address(), Constants::AboutURL.Address(),
                                                 Constants::SocialURL.Address()));
}

TEST_F(Overlays, TheBackKeyClosesTheCreditsAndThenTheSettingsPanel) {
  Open(SETTINGS);
  // The credits lie over the open settings panel, and each press of the back key may close one
  // layer only.
  game.Play("tap openSettingsButton \n wait 0.5 \n tap creditsButton \n until CREDITS \n key Escape \n wait 0.5");
  EXPECT_FALSE(IsOpen(CREDITS));
  EXPECT_TRUE(Ui::FindTapPoint("creditsButton"));
  game.Play("key Escape");
  EXPECT_FALSE(Ui::FindTapPoint("creditsButton"));
  EXPECT_TRUE(Ui::FindTapPoint("openSettingsButton"));
}

TEST_F(Overlays, TheDevelopersPanelActsOnceHoweverOftenItIsOpened) {
  Menus().config->showDebugSettings = true;
  const int feathers = SaveLoadManager::Instance->GetFeathers();
  Open(SETTINGS);
  game.Play("tap openSettingsButton \n wait 0.5");
  // Opened and closed once without doing anything. If the buttons kept their listeners from this
  // visit, the next one would add two million feathers and not one.
  game.Play("tap DebugSettings/openSettingsButton \n wait 0.5 \n tap backButton");
  game.Play("tap DebugSettings/openSettingsButton \n wait 0.5 \n tap feathersButton \n tap showFPS \n tap unlockDocks");
  EXPECT_EQ(SaveLoadManager::Instance->GetFeathers(), feathers + 1'000'000);
  EXPECT_TRUE(Menus().config->debugSettings->unlockEndlessDock);
  game.Play("key Escape");
  EXPECT_FALSE(IsOpen(DEBUG_SETTINGS));
  EXPECT_TRUE(Menus().fpsCounter->Object().ActiveSelf());

  game.Play("wait 0.5 \n tap openSettingsButton");
  ASSERT_TRUE(IsOpen(DEBUG_SETTINGS));
  // The developers' panel was opened from the settings, and has to go when they are popped.
  Menus().PopSubState(SETTINGS);
  EXPECT_FALSE(IsOpen(DEBUG_SETTINGS)) << "it must not stay on the next screen";
}

TEST_F(Overlays, CallsToActionComeInTurnAndOpenOnlySafeLinks) {
  // The first item gives Android an address of its own, which wins over the general one. The
  // second points at a local file, which must not be opened.
  UseItems(R"({"ctaDescription": "Plant <size=900>trees", "showDescription": true, "ctaLinkText": "Go",
               "ctaLink": "https://example.org/a", "ctaLinkAndroidOverride": "https://example.org/b"},
              {"ctaDescription": "Hidden", "showDescription": false, "ctaLink": "file:///etc/passwd"})");
  Open(CTA_POPUP);
  game.Play("expect PLANT <SIZE=900>TREES \n tap imageButton \n tap linkButton \n tap closeButton");
  Open(CTA_POPUP);
  EXPECT_FALSE(Shows("HIDDEN"));
  game.Play("tap linkButton \n tap closeButton");
  // Two addresses, from the picture and the button of the first item; tapping the second item's
  // link adds none.
  EXPECT_THAT(game.Desktop().opened, ElementsAre("https://example.org/b", "https://example.org/b"));

  // Popped in the middle of its fade-in. A fade that went on would leave the canvas visible with
  // no popup open.
  Menus().PushSubState(CTA_POPUP);
  game.Play("wait 0.8 \n expect PLANT");
  Menus().PopSubState(CTA_POPUP);
  game.Play("wait 2");
  EXPECT_EQ(FindComponent<CTAPopupScreen>()->popupCanvas->alpha, 0) << "the fade must end with the showing";
}

TEST_F(Overlays, ACallToActionShowsItsDownloadedPictureAndReportsUnderOneId) {
  // Put where downloads are kept, under the names at the end of the items' addresses. The second
  // file is not a picture.
  Files::Replace(TorrikCTAManager::GetDownloadedSpriteFilePath("good.png"), Graphics::EncodePng(Bitmap(4, 2)));
  Files::Replace(TorrikCTAManager::GetDownloadedSpriteFilePath("broken.png"), "<html>");
  UseItems(
      R"({"usingSpriteURL": true, "ctaSpriteURL": "https://example.org/good.png", "ctaLink": "https://example.org/a"},
              {"usingSpriteURL": true, "ctaSpriteURL": "https://example.org/broken.png"})");
  // The game outlives this test's body and may still send reports, so the handler shares ownership
  // of both lists and does not refer to locals.
  const auto ids = std::make_shared<std::vector<std::string>>(), reports = std::make_shared<std::vector<std::string>>();
  Web::Route(std::string(Clients::kStandInAddress), [=](const WebRequest& request) {
    if (request.url.find("/mp/collect") != std::string::npos) {
      const Json event = Json::parse(request.body)["events"][0]["params"];
      ids->push_back(event.value("cta_id", ""));
      reports->push_back(event.value("cta_event", "") + " " + event.value("cta_link", "") + " " +
                         event.value("cta_location", ""));
    }
    return WebReply{.status = 200};
  });

  CTAPopupLocation() = FirebaseManager::SCREEN_LOCATION::startup_screen;
  Open(CTA_POPUP);
  game.Play("tap imageButton \n tap closeButton \n wait 0.1");
  EXPECT_THAT(*reports, ElementsAre("cta_shown https://example.org/a startup_screen",
                                    "cta_link_opened https://example.org/a startup_screen",
                                    "cta_closed https://example.org/a startup_screen"));
  // The second showing is the fourth report. It gets a new id, while shown, opened and closed of
  // the first showing share one.
  Open(CTA_POPUP);
  ASSERT_EQ(ids->size(), 4u);
  EXPECT_THAT(*ids, ElementsAre(ids->at(0), ids->at(0), ids->at(0), testing::Ne(ids->at(0))));
  // The second item's file cannot be decoded, so the first item's picture of 4 by 2 stays.
  EXPECT_EQ(FindComponent<CTAPopupScreen>()->backgroundImage->sprite->Size(), Vec2(4, 2));
}

// An older version kept pictures at the size they came: the popup does not decode such a one, which would hold its
// first frame, but has it shrunk in the background to the popup's size, and shows it at the next showing.
TEST_F(Overlays, ACallToActionPictureKeptLargerThanThePopupIsShrunkForTheNextShowing) {
  const auto file = TorrikCTAManager::GetDownloadedSpriteFilePath("large.png");
  Files::Replace(file, Graphics::EncodePng(Bitmap(1600, 1200)));
  UseItems(R"({"usingSpriteURL": true, "ctaSpriteURL": "https://example.org/large.png"})");
  const auto shown = [] { return FindComponent<CTAPopupScreen>()->backgroundImage->sprite; };
  const auto before = shown();
  Open(CTA_POPUP);
  EXPECT_EQ(shown(), before) << "what the popup showed stays";
  EXPECT_EQ(FindComponent<CTAPopupScreen>()->backgroundImage->Object().Get<RectTransform>()->Size(),
            Vec2(TorrikCTAManager::kPictureBox))
      << "a picture is kept at the size of the box that it fills";
  game.Play("tap closeButton");
  // The shrinking runs beside the game's frames, so real time has to pass and not just game time.
  // 1600 by 1200 becomes 788 by 591, which keeps the shape of 4 to 3.
  ASSERT_TRUE(WaitInRealTime(
      game, [&] { return Sprite::DeclaredSize(Files::Read(file, kTestFileBytes).value()) == Int2(788, 591); }));
  Open(CTA_POPUP);
  EXPECT_EQ(shown()->Size(), Vec2(788, 591));
}

// What lies at a kept picture's name and is no file of a picture's size (a FIFO above all) neither holds the popup's
// frame nor is read: the popup shows what it showed, and closes when asked.
TEST_F(Overlays, WhatIsNoPictureAtAKeptPicturesNameHoldsNoFrame) {
  const auto file = TorrikCTAManager::GetDownloadedSpriteFilePath("kept.png");
  Files::Replace(file, Graphics::EncodePng(Bitmap(4, 2)));  // kept, so that the list fetches nothing
  UseItems(R"({"usingSpriteURL": true, "ctaSpriteURL": "https://example.org/kept.png"})");
  const auto shown = [] { return FindComponent<CTAPopupScreen>()->backgroundImage->sprite; };
  for (const HostileCase& hostile : kHostileCases) {
    SCOPED_TRACE(hostile.what);
    PlantAt(file, hostile.kind);
    const auto before = shown();
    // Ends a popup that hangs on the planted file with a message naming the case, since a blocked
    // frame would never reach the checks below.
    const Watchdog watchdog(fmt::format("the popup, with {} at its picture", hostile.what));
    Open(CTA_POPUP);
    EXPECT_EQ(shown(), before);
    game.Play("tap closeButton \n wait 2");
    EXPECT_FALSE(IsOpen(CTA_POPUP));
  }
}

TEST_F(Overlays, ACallToActionWithoutItemsClosesAtOnce) {
  ASSERT_TRUE(TorrikCTAManager::Instance->GetCTAItems().empty());
  // No wait before the check: the popup has to close within the push itself. One frame later
  // nothing of it may lie over the screen and catch taps.
  Menus().PushSubState(CTA_POPUP);
  EXPECT_FALSE(IsOpen(CTA_POPUP));
  game.Step();
  EXPECT_FALSE(Ui::WidgetAt(beside));
}

TEST_F(Overlays, TheAnswerToRateUsDecidesWhenItComesBack) {
  const std::pair<std::string, std::string> cases[] = {
      {"tap mainContainerCloseButton", "2025-06-17"},
      {"tap mainContainerRateUsButton \n tap loveDislikeMenuLoveButton", "2025-09-13"},
      {"tap mainContainerRateUsButton \n tap loveDislikeMenuDislikeButton", "2025-06-17"}};
  // The three answers run one after another on the same preference, so each has to overwrite the
  // date before it. Love puts the next question 88 days later than the other two do.
  for (const auto& [taps, date] : cases) {
    Open(CTA_RATING_REVIEW_POPUP);
    game.Play(taps);
    EXPECT_FALSE(IsOpen(CTA_RATING_REVIEW_POPUP));
    EXPECT_THAT(Preferences::GetString("DATE_TO_SHOW_KEY"), StartsWith(date));
  }
  // Love opens the review page and dislike a mail to the support, in the order of the cases.
  // Closing the popup opens nothing.
  EXPECT_THAT(game.Desktop().opened, ElementsAre(Constants::AndroidReviewURL.Address(), "mailto:support@example.org"));
}

}  // namespace
}  // namespace Testing
