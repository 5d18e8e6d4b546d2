#include <gmock/gmock.h>

#include <nlohmann/json.hpp>

#include "clients/local/stand_in.h"
#include "clients/service.h"
#include "data/constants.h"
#include "data/cta/cta_manager.h"
#include "engine/app/application.h"
#include "engine/backends/network.h"
#include "engine/net/web.h"
#include "engine/storage/preferences.h"
#include "menus/maps/level_icon.h"
#include "menus/maps/location_view.h"
#include "road_app.h"
#include "services/cloud/playfab_manager.h"
#include "support/log_lines.h"

namespace Testing {
namespace {

using enum GameStates;
using testing::ElementsAre;

// One letter a stop: Locked, Open, Won, Perfect, Ready to complete; in lower case while it changes to that.
std::string Stops() {
  constexpr std::pair<const char*, char> kLetters[] = {{"locked", 'L'},     {"unlocked", 'O'},  {"completed", 'W'},
                                                       {"perfect", 'P'},    {"ready", 'R'},     {"opening", 'o'},
                                                       {"completing", 'w'}, {"perfecting", 'p'}};
  std::string stops;
  for (const auto& icon : FindComponent<LevelSelectZone>()->levels) {
    // The animator knows its state by a hash, so each name is compared with that and not with a
    // text. A state outside the table adds no letter and makes the string shorter than the zone's
    // eleven stops.
    const AnimatorId state = icon->Object().GetInChildren<Animator>()->CurrentState().shortNameHash;
    for (const auto& [name, letter] : kLetters) stops.append(state == name ? 1 : 0, letter);
  }
  return stops;
}

// Names the first location whose pin is showing, or "none", which is what the island gives while
// it leads on to the next zone and after the last one is finished.
std::string ZoneWithPin() {
  for (LocationButton* button : FindComponents<LocationButton>()) {
    if (button->current->ActiveSelf()) return button->Object().name;
  }
  return "none";
}

void Answer(const std::string& call, Web::Handler handler) {
  Web::Route(std::string(Clients::kStandInAddress) + "/Client/" + call, std::move(handler));
}

// The service's envelope repeats the status as a code in the body, beside the data.
WebReply Success(const Json& data) { return {.status = 200, .body = Json{{"code", 200}, {"data", data}}.dump()}; }

struct Maps : Road {
  // Plays the level as far as the menus know, and returns as the score card does.
  void ComeBackFrom(int level, LevelProgress result, bool wasEndLevel = false) {
    game.Play(fmt::format("tap level{} \n until LEVEL_DETAILS", level));
    game.Play(std::string("tap ") + (CanTap("playButton2") ? "playButton2" : "playButton3") + "\n until INGAME");
    Menus().PopSubState(SETTINGS);
    Menus().PopSubState(RESOURCES);
    PlayerData::instance().SetLevelProgress(Menus().currentZone, Menus().currentLevel, result, true);
    Menus().ChangeState(LEVEL_SELECT, LevelSelectStateParameters{.wasEndLevel = wasEndLevel});
    game.Play("wait 0.2");
  }
  // Wins the first two zones whole and the third up to stop 9, which leaves level10 of the city as
  // the last one to play. With letters, the earlier levels also have their UVRO letters.
  void ReachLastLevel(bool letters) {
    ReachTitle();
    WinUpTo(1, 11, letters);
    WinUpTo(2, 11, letters);
    WinUpTo(3, 10, letters);
    ReachIsland();
    EnterZone("city");
  }
};

TEST_F(Maps, TheTitleSendsANewPlayerToTheTutorialByItselfOnceItsBarHasBeenSeenFull) {
  ASSERT_TRUE(game.RunUntil([] { return Drive::Driver::State() == "TITLE_SCREEN"; }));
  const double entered = Time::UnscaledNow();
  // A zone left from before, which the title must put back to 0 for the tutorial.
  Menus().currentZone = 2;
  bool offered = false;
  ASSERT_TRUE(game.RunUntil([&] {
    // Looked at on every check and remembered, as a button that came and went would be missed by
    // one look at the end.
    offered = offered || CanTap("startButton");
    return Drive::Driver::State() == "INGAME";
  }));
  EXPECT_FALSE(offered) << "the button is for when the remote switch asks for it";
  EXPECT_GE(Time::UnscaledNow() - entered, 1.45) << "a second of loading, and a moment with the bar full";
  EXPECT_TRUE(Asked<InGameStateParameters>().firstTry);
  EXPECT_EQ(Menus().currentZone, 0);
  // The fallback of -1 tells a 0 that was written from a key that was never set.
  EXPECT_EQ(Preferences::GetInt(Constants::GameComplete, -1), 0);
}

TEST_F(Maps, TheTitleTurnsOnlyWhollyFinishedZonesIntoEndlessUnlocks) {
  // The progress is laid down while the title is already showing, so the title has to work out the
  // unlocks after this, on its way into the tutorial.
  game.Play("until TITLE_SCREEN");
  WinUpTo(1, 11);
  WinUpTo(2, 10);
  // The entry for the last stop exists but is not won, so the presence of an entry must not count
  // as the end of the game.
  PlayerData::instance().SetLevelProgress(3, 10, {}, false);
  Preferences::SetInt(Constants::AllUvroStars, 1);
  game.Play("until INGAME");
  EXPECT_EQ(Preferences::GetInt("UI_LevelSelect_Coastline"), 1);
  EXPECT_EQ(Preferences::GetInt("UI_LevelSelect_City", -1), 0) << "one entry short";
  EXPECT_EQ(Preferences::GetInt(Constants::GameComplete, -1), 0) << "the last entry is not won";
  // Set by hand above although the letters were not collected: the title leaves this value as it
  // finds it.
  EXPECT_EQ(Preferences::GetInt(Constants::AllUvroStars), 1);
}

TEST_F(Maps, WhatIsClosedOnTheIslandLeadsNowhere) {
  ReachIsland();
  EXPECT_EQ(ZoneWithPin(), "forest");
  // Neither closed zone opens, and Escape on the island has nothing to close, so two seconds later
  // the state is the same.
  game.Play("tap coastline \n tap city \n key Escape \n wait 2");
  EXPECT_EQ(Drive::Driver::State(), "LOCATION_VIEW");
  game.Play("tap endlessButton \n expect COMPLETE ALL THE FOREST QUEST LEVELS TO UNLOCK ENDLESS MODE \n tap confirm");
  EXPECT_FALSE(IsOpen(ENDLESS_MENU));
  game.Play("tap rimuInfo \n expect The Old Rimu \n key Escape");
  EXPECT_FALSE(IsOpen(LOCATION_INFO));
}

TEST_F(Maps, EscapeClosesOneThingAtATime) {
  ReachIsland();
  EnterZone("forest");
  game.Play("tap level1 \n wait 0.5");
  EXPECT_FALSE(IsOpen(LEVEL_DETAILS)) << "locked";
  // Stops are counted from 0 and cards from 1, so level0 shows LEVEL 1.
  game.Play("tap level0 \n expect LEVEL 1 \n expect Collect all UVRO letters \n key Escape \n wait 1");
  EXPECT_FALSE(IsOpen(LEVEL_DETAILS));
  game.Play("tap openSettingsButton \n wait 0.5 \n key Escape \n wait 1");
  EXPECT_EQ(Drive::Driver::State(), "LEVEL_SELECT");
  // The second Escape arrives a tenth of a second after the first, when the zone is being left
  // already. It must not disturb the way to the island, and the zone's scene must be gone at the
  // end.
  game.Play("key Escape \n wait 0.1 \n key Escape \n until LOCATION_VIEW");
  EXPECT_FALSE(Scenes::Find("UI_LevelSelect_Forest"));
}

TEST_F(Maps, AWinIsPlayedBackOnceAndOpensWhatFollows) {
  ReachIsland();
  EnterZone("forest");
  EXPECT_EQ(Stops(), "OLLLLLLLLLL");
  ComeBackFrom(0, {});
  EXPECT_EQ(Stops(), "OLLLLLLLLLL") << "lost";

  ComeBackFrom(0, {.missionCompleted = true});
  // The won stop changes first and the next one opens later: at 0.2 seconds there is only the w,
  // at 1.2 seconds the o beside it. The lower case stays until the state after it is reached, here
  // by the next visit.
  EXPECT_EQ(Stops(), "wLLLLLLLLLL");
  game.Play("wait 1");
  EXPECT_EQ(Stops(), "woLLLLLLLLL");

  // A win with all letters goes straight to perfect. Stop 2 is an information point and needs no
  // win of its own, so stop 3 opens after it, by 2.5 seconds.
  ComeBackFrom(1, {.missionCompleted = true, .uvroLettersCompleted = true});
  game.Play("wait 1");
  EXPECT_EQ(Stops(), "WpoLLLLLLLL") << "the information point first";
  game.Play("wait 1.3");
  EXPECT_EQ(Stops(), "WPOoLLLLLLL");

  ComeBackFrom(0, {.missionCompleted = true});
  EXPECT_EQ(Stops(), "WPOOLLLLLLL") << "won before";
  // The same level again, now with its letters: the stop goes from won to perfect, and nothing
  // further opens.
  ComeBackFrom(0, {.missionCompleted = true, .uvroLettersCompleted = true});
  EXPECT_EQ(Stops(), "pPOOLLLLLLL");

  // The results come from the save after a relaunch. The stops are read as soon as the map is
  // there, so a playback started again would show in lower case.
  game.Relaunch();
  ReachIsland();
  game.Play("tap forest \n until LEVEL_SELECT");
  EXPECT_EQ(Stops(), "PPOOLLLLLLL");
}

TEST_F(Maps, FinishingAZoneLeadsIntoTheNextByItself) {
  ReachIsland();
  // Stops 0 to 9 are won, which leaves stop 10 to finish the zone.
  WinUpTo(1, 10);
  EnterZone("forest");
  ComeBackFrom(10, {.missionCompleted = true});
  EXPECT_FALSE(CanTap("level9")) << "its card would start that level of the next zone";
  game.Play("until LOCATION_VIEW");
  EXPECT_EQ(ZoneWithPin(), "none");
  // The island is closed to taps while it leads on by itself; a tap here could send the player
  // elsewhere.
  EXPECT_FALSE(CanTap("forest") || CanTap("openSettingsButton"));
  game.Play(
      "until LEVEL_SELECT \n expect YOU HAVE UNLOCKED ENDLESS MODE FOR FOREST! \n tap confirm \n expect COASTLINE");
  // The mark is set with the news of endless mode and taken away by opening the endless menu, not
  // by confirming the message.
  EXPECT_TRUE(Slot().GetCalloutMark(Constants::CALLOUT_ENDLESS));

  game.Play("wait 2 \n tap backButton \n until LOCATION_VIEW \n wait 4");
  EXPECT_EQ(ZoneWithPin(), "coastline");
  game.Play("tap endlessButton \n until ENDLESS_MENU");
  EXPECT_FALSE(Slot().GetCalloutMark(Constants::CALLOUT_ENDLESS));
}

// The pledge is marked as made beforehand, because the last level would otherwise ask for it and
// not start. An Escape pressed at once must not swallow the messages: first the city's endless
// mode, for the finished zone, then that of the docks, for having the letters of every level.
TEST_F(Maps, TheEndOfTheGameIsCelebratedWhereItCanBeSeen) {
  ReachLastLevel(true);
  PlayerData::instance().madePledge = true;
  ComeBackFrom(10, {.missionCompleted = true, .uvroLettersCompleted = true}, true);
  game.Play("key Escape \n wait 5 \n expect ENDLESS MODE FOR CITY! \n tap confirm");
  game.Play("wait 1 \n expect ENDLESS MODE FOR DOCKS! \n tap confirm \n until LOCATION_VIEW \n wait 1");
  EXPECT_EQ(Preferences::GetInt(Constants::AllUvroStars), 1);
  EXPECT_EQ(game.log.Count("True from 24 total levels"), 1);
  // No zone is left to go on to, so no pin shows, but the island must take taps again.
  EXPECT_EQ(ZoneWithPin(), "none");
  EXPECT_TRUE(CanTap("city") && CanTap("openSettingsButton"));
}

TEST_F(Maps, TheLastLevelAsksForAPledgeUntilItIsMade) {
  ReachLastLevel(false);
  // Presses play, closes the pledge screen and calls its callback by hand, so no social service
  // takes part. A failed ASSERT leaves just this lambda, and the test goes on.
  const auto answer = [this](bool success) {
    game.Play(std::string("tap ") + (CanTap("playButton2") ? "playButton2" : "playButton3"));
    ASSERT_TRUE(IsOpen(TWITTER_PLEDGE));
    Menus().PopSubState(TWITTER_PLEDGE);
    Asked<TwitterPledgeParameters>().pledgeComplete(success, PledgeSocialTarget::Twitter);
  };
  // The eleventh stop is LEVEL 8, since information points take a stop but no level number.
  game.Play("tap level10 \n until LEVEL_DETAILS \n expect LEVEL 8");
  // A failed pledge leaves the card open and the pledge unmade, so the next press on play asks
  // again.
  answer(false);
  game.Play("expect Error Pledging! \n tap confirm \n wait 0.5");
  EXPECT_FALSE(PlayerData::instance().madePledge);
  answer(true);
  EXPECT_TRUE(PlayerData::instance().madePledge);
  game.Play("tap confirm \n until INGAME");
  EXPECT_FALSE(IsOpen(LEVEL_DETAILS));
}

// An upload is allowed once the cloud copy of the signed-in account has been downloaded. The test
// goes through three stages: a download that fails, one that succeeds, and a change of account
// whose download fails again. The upload count must go 0, 1, 1.
TEST_F(Maps, NothingIsUploadedOverACloudCopyThatWasNeverSeen) {
  ReachTitle();
  int uploads = 0;
  Answer("UpdateUserData", [&](const auto&) {
    ++uploads;
    return Success({{"DataVersion", 1}});
  });
  Answer("GetUserData", [](const auto&) { return WebReply::Failed("no route to host"); });
  // Coming back to the island is what starts the download and the upload.
  const auto visitAgain = [this] {
    EnterZone("forest");
    game.Play("tap backButton \n until LOCATION_VIEW \n wait 1");
  };
  ReachIsland();
  visitAgain();
  EXPECT_EQ(uploads, 0);

  // The slot is written to Preferences as soon as the amount changes, so its text with 777 serves
  // as the cloud copy, while the local slot goes on to 5.
  Slot().SetFeatherAmount(777);
  const std::string copy = Preferences::GetString(SaveLoadManager::kSlotKey);
  Slot().SetFeatherAmount(5);
  Answer("GetUserData", [&](const auto&) { return Success({{"Data", {{"save", {{"Value", copy}}}}}}); });
  visitAgain();
  game.Play("expect 777");
  // A second download would bring back 777. The local 888 has to stay.
  Slot().SetFeatherAmount(888);
  visitAgain();
  EXPECT_EQ(Slot().GetFeathers(), 888) << "downloaded once a launch";
  EXPECT_EQ(uploads, 1);

  Answer("GetUserData", [](const auto&) { return WebReply::Failed("no route to host"); });
  Answer("LoginWithEmailAddress", [](const auto&) {
    return Success({{"PlayFabId", "0DDA"}, {"SessionTicket", "another"}});
  });
  // The copy seen before belonged to the other player, so it gives no right to upload over this
  // account's save.
  PlayFabManager::Instance->LoginWithEmail("odda@example.org", "rimu seeds", {}, {});
  visitAgain();
  ASSERT_EQ(PlayFabManager::Instance->SessionPlayerId(), "0DDA");
  EXPECT_EQ(uploads, 1) << "nor over that of a recovered account";
  // The handler replaced here refers to a local of this test and must not be called after it.
  Answer("UpdateUserData", {});
}

TEST_F(Maps, EachFailedDownloadAtTheMapSaysWhyInOneLine) {
  ReachTitle();
  for (const char* call : {"GetTitleData", "GetUserData"}) {
    Answer(call, [](const auto&) { return WebReply::Failed("no route to host"); });
  }
  ReachIsland();
  EnterZone("forest");
  game.Play("tap backButton \n until LOCATION_VIEW \n wait 1");
  // There are two visits, the arrival and the return from the forest, and two calls fail on each.
  // The last count, of 4, makes sure that no failure is reported a second time in other words.
  EXPECT_EQ(game.log.Count("The title data could not be downloaded, so the prices stay as they were: "
                           "/Client/GetTitleData: ConnectionError: no route to host"),
            2);
  EXPECT_EQ(game.log.Count("The cloud copy of the save could not be downloaded, so the local one stays: "
                           "/Client/GetUserData: ConnectionError: no route to host"),
            2);
  EXPECT_EQ(game.log.Count("could not be downloaded"), 4);
}

// A long error text went into the warning whole, and was made one line in time by the square of its length: 4 million
// line breaks froze the map for three minutes.
TEST_F(Maps, AFailedDownloadsLongTextIsCutInItsOneLine) {
  ReachTitle();
  // The status and the code both say 400, so this is a refusal by the service and not a broken
  // connection.
  const WebReply refusal{.status = 400,
                         .body = Json{{"code", 400},
                                      {"error", "InvalidParams"},
                                      {"errorMessage", std::string(300'000, '\n')},
                                      {"errorDetails", {{"Keys", {"a\nb"}}}}}
                                     .dump()};
  for (const char* call : {"GetTitleData", "GetUserData"}) Answer(call, [refusal](const auto&) { return refusal; });
  ReachIsland();
  for (const char* call : {"GetTitleData", "GetUserData"}) {
    const auto lines = game.log.Lines(fmt::format("/Client/{}: InvalidParams: \\n\\n\\n", call));
    ASSERT_EQ(lines.size(), 1u) << call;
    EXPECT_THAT(lines[0], testing::StartsWith("The "));
    // The allowance of 200 is for the words around the quoted part.
    EXPECT_LT(lines[0].size(), Log::kQuotedBytes + 200);
    // The total is that of the text before escaping: 300,000 line breaks and fewer than 100 bytes
    // of other text. Escaped, the breaks alone would be 600,000 bytes.
    EXPECT_THAT(lines[0], testing::MatchesRegex(".*… \\(cut: 300,0[0-9][0-9] bytes in all\\)"));
    EXPECT_EQ(lines[0].find('\n'), std::string::npos);
  }
}

// What the services answer at the map reaches the log quoted: valid, within its length, and with the server's line
// breaks and terminal codes as escapes. A name in the path of a complaint, a name that is no member, a cloud copy's
// unclosed text and an error's texts were written whole: lines of 4 MB, and lines of the server's own.
TEST_F(Maps, WhatTheServicesAnswerReachesTheLogQuotedAndCut) {
  // A line break that would start a line of its own, a code that clears the terminal, a bell and a
  // carriage return.
  const std::string forged = "\nexception: FORGED LINE from the server\x1b[2J\x07\r";
  const std::string plain(4'000'000, 'x'), huge = forged + plain, withinCopy(900'000, 'x');
  const WebReply refusal{.status = 400,
                         .body = Json{{"code", 400},
                                      {"error", "InvalidParams" + forged},
                                      {"errorMessage", huge},
                                      {"errorDetails", {{"Keys" + forged, {huge}}}}}
                                     .dump()};
  // The four prices are valid, so that reading gets past them to the powerups, which are JSON text
  // inside the JSON.
  const auto titleData = [](const Json& powerups) {
    return Success({{"Data",
                     {{"goldTorrikPrice", "1"},
                      {"silverTorrikPrice", "2"},
                      {"rimuX1Price", "3"},
                      {"rimuX3Price", "4"},
                      {"powerupInformation", Json{{"powerups", powerups}}.dump()}}}});
  };
  const auto cloudCopy = [](const std::string& save) { return Success({{"Data", {{"save", {{"Value", save}}}}}}); };
  // The start of the line that must be logged, and the answers that lead to it. The upload case
  // first needs a download that succeeds with no save in it, since without one nothing is
  // uploaded.
  const struct {
    const char* line;
    std::vector<std::pair<const char*, WebReply>> answers;
  } cases[] = {
      {"The title data could not be downloaded", {{"GetTitleData", refusal}}},
      {"The cloud copy of the save could not be downloaded", {{"GetUserData", refusal}}},
      {"The title data cannot be used", {{"GetTitleData", titleData({{{"powerupType", huge}}})}}},
      {"The title data cannot be used", {{"GetTitleData", titleData({{{"name", huge}, {"powerupType", "Rimu"}}})}}},
      {"The downloaded save cannot be read", {{"GetUserData", cloudCopy(R"({"feathers": ")" + plain)}}},
      // A copy of that size is refused before it is read; one within the size that a copy may have is read.
      {"The downloaded save cannot be read", {{"GetUserData", cloudCopy(R"({"feathers": ")" + withinCopy)}}},
      {"The downloaded save cannot be read",
       {{"GetUserData", cloudCopy(Json{{"powerupSaves", {{forged + std::string(500, 'x'), 1}}}}.dump())}}},
      {"Failed to set player save on playfab",
       {{"GetUserData", Success({{"Data", Json::object()}})}, {"UpdateUserData", refusal}}},
  };
  // Until a case answers it, the cloud copy is not seen, so that each case that answers it is asked.
  const auto answerNoCopy = [] {
    Answer("GetUserData", [](const auto&) { return WebReply::Failed("no route to host"); });
  };
  for (const auto& each : cases) game.log.AllowError(each.line);
  ReachTitle();
  answerNoCopy();
  ReachIsland();
  for (const auto& [line, answers] : cases) {
    // Set first, so that a case with its own GetUserData answer replaces it, and the others have
    // no cloud copy.
    answerNoCopy();
    for (const auto& [call, reply] : answers) Answer(call, [reply](const auto&) { return reply; });
    // Several cases share a line, so the count is compared with the one before the visit.
    const int before = game.log.Count(line);
    EnterZone("forest");
    game.Play("tap backButton \n until LOCATION_VIEW \n wait 1");
    EXPECT_EQ(game.log.Count(line), before + 1) << line;
    // Taken away again, so that no answer reaches the next case.
    for (const auto& [call, reply] : answers) Answer(call, {});
  }
  // The doubled backslashes look for the escapes as written out in the log, not for the control
  // characters themselves.
  EXPECT_GE(game.log.Count("\\nexception: FORGED LINE from the server\\x1b[2J\\x07\\r"), 5);
  ExpectEveryLineSound(game.log, "exception: FORGED");
}

// A missing price stops the rest; a price that is there but no whole number of feathers from 0 up keeps the earlier
// one, with a warning, and the rest is used.
TEST_F(Maps, BadTitleDataIsUsedUpToTheFault) {
  game.log.ExpectError("The title data cannot be used");
  ReachIsland();
  // The spaces around the 2 are accepted. There is no powerupInformation, which by itself ends the
  // reading with an error after the prices.
  const Json good = {
      {"goldTorrikPrice", "1"}, {"silverTorrikPrice", " 2 "}, {"rimuX1Price", "3"}, {"rimuX3Price", "4"}};
  const struct {
    Json patch;
    // The cost expected in Preferences after the visit, where 0 means that it was not written.
    int silver, rimu;
  } cases[] = {{{{"silverTorrikPrice", nullptr}}, 0, 0}, {{{"silverTorrikPrice", "2 feathers"}}, 0, 3},
               {{{"rimuX1Price", "99999999999"}}, 2, 0}, {{{"rimuX1Price", ""}}, 2, 0},
               {{{"rimuX1Price", "-70"}}, 2, 0},         {{{"powerupInformation", "{"}}, 2, 3}};
  for (const auto& [patch, silver, rimu] : cases) {
    Json data = good;
    // A null in a merge patch removes the key, which makes the first case one of a missing price:
    // reading stops there, and the later rimu price stays 0. The text "2 feathers" is present but
    // no number, so silver stays 0 and rimu still becomes 3.
    data.merge_patch(patch);
    Answer("GetTitleData", [data](const auto&) { return Success({{"Data", data}}); });
    Preferences::SetInt(Constants::SavedSilverTorrikCost, 0);
    Preferences::SetInt(Constants::SavedRimuCost, 0);
    EnterZone("forest");
    game.Play("tap backButton \n until LOCATION_VIEW \n wait 1");
    EXPECT_EQ(Preferences::GetInt(Constants::SavedSilverTorrikCost), silver) << patch;
    EXPECT_EQ(Preferences::GetInt(Constants::SavedRimuCost), rimu) << patch;
  }
  // Once for each of the six cases, also where just a price was bad, because the powerups are
  // missing there.
  EXPECT_EQ(game.log.Count("The title data cannot be used"), 6);
  EXPECT_EQ(game.log.Count("Kept the earlier price, as the title data \"silverTorrikPrice\" is no whole number"), 1);
  // The number too large for an int, the empty text and the negative one.
  EXPECT_EQ(game.log.Count("Kept the earlier price, as the title data \"rimuX1Price\" is no whole number"), 3);
}

// Title data whose call-to-action pictures are on a host that takes the connection and never answers: the blocker
// covers the map for a moment at most, and the map answers while the pictures are still on their way.
TEST_F(Maps, APictureHostThatNeverAnswersHoldsTheMapOnlyAMoment) {
  ReachIsland();
  // The cast to a reference throws if the test runs on another network backend, so the test cannot
  // pass without the silence.
  dynamic_cast<NullNetwork&>(*Application::Current().GetBackends().network).silent = true;
  Json items = Json::array();
  // With a hundred pictures, a wait taken for one after another would far outlast the blocker's
  // time.
  for (int i = 0; i < 100; ++i) items.push_back({{"ctaSpriteURL", fmt::format("https://silent.example/{}.png", i)}});
  // Everything before the pictures has to be usable, as a fault there would end the reading early
  // and no picture would be asked for.
  const Json data = {{"goldTorrikPrice", "1"},
                     {"silverTorrikPrice", "2"},
                     {"rimuX1Price", "3"},
                     {"rimuX3Price", "4"},
                     {"powerupInformation", Assets::ReadBytes("config/powerups.json")},
                     {"appearancePrices", "{}"},
                     {"ctaConfiguration", Json{{"version", 8}, {"ctaItems", items}}.dump()}};
  Answer("GetTitleData", [data](const auto&) { return Success({{"Data", data}}); });
  EnterZone("forest");
  game.Play("tap backButton \n until LOCATION_VIEW \n wait 0.5");
  // Half a second after the return the blocker still covers the map. After kBlockerSeconds more it
  // must be gone, though no picture has arrived.
  EXPECT_TRUE(Drive::Driver::Shows("moment"));
  EXPECT_FALSE(CanTap("forest"));
  game.Play(fmt::format("wait {}", TorrikCTAManager::kBlockerSeconds));
  EXPECT_FALSE(Drive::Driver::Shows("moment"));
  game.Play("tap forest \n until LEVEL_SELECT");
}

TEST_F(Maps, TheDonateButtonLosesItsMarkAndNeedsAConnection) {
  ReachIsland();
  game.Play("tap donateButton");
  EXPECT_THAT(game.Desktop().opened, ElementsAre(Constants::AndroidDonateURL.Address()));
  EXPECT_FALSE(FindObject("_donateCalloutMarker"));
  EXPECT_FALSE(Slot().GetCalloutMark(Constants::CALLOUT_DONATE_CTA));
  Clients::Local::StopStandIn();
  // The button closes by itself once the lost connection has been noticed.
  game.Play("wait 11");
  EXPECT_FALSE(CanTap("donateButton"));
}

struct Picker : Road {
  // Needs the island to be showing, and leaves the picker open.
  void Open() { game.Play("tap endlessButton \n until ENDLESS_MENU \n wait 0.5"); }
};

// An endless environment opens with the progress that follows its zone: the coastline's key opens
// the forest, the city's key the coastline, and AllUvroStars the docks. The city is still closed
// here, so its lock answers with a message. The picker is opened four times, with the keys changed
// while it is closed, so every opening has to check the kept choice anew.
TEST_F(Picker, StartsTheChosenEnvironmentAndNoClosedOne) {
  Preferences::SetInt("UI_LevelSelect_Coastline", 1);
  Preferences::SetInt("UI_LevelSelect_City", 1);
  ReachIsland();
  Preferences::SetInt(Constants::AllUvroStars, 1);
  Open();
  game.Play(
      "tap cityLock \n expect UNLOCK CITY ENDLESS \n tap confirm \n wait 0.5 \n tap dockToggle \n tap rankButton");
  EXPECT_EQ(Asked<LeaderboardsParams>().currentEnvironment, "DOCK");
  Menus().PopSubState(LEADERBOARDS);
  game.Play("wait 0.1 \n key Escape \n wait 0.5 \n expect PELLOWIN");
  EXPECT_TRUE(CanTap("openSettingsButton"));

  Preferences::SetInt(Constants::AllUvroStars, 0);
  Open();
  game.Play("tap rankButton");
  EXPECT_EQ(Asked<LeaderboardsParams>().currentEnvironment, "FOREST") << "the chosen docks have closed";
  Menus().PopSubState(LEADERBOARDS);
  game.Play("tap closeButton \n wait 0.5");

  for (const char* key : {"UI_LevelSelect_Coastline", "UI_LevelSelect_City"}) Preferences::SetInt(key, 0);
  Open();
  // With both keys at 0 and the docks closed no environment is left, so there is nothing to play.
  EXPECT_FALSE(CanTap("playButton"));
  game.Play("tap closeButton \n wait 0.5");

  for (const char* key : {"UI_LevelSelect_Coastline", "UI_LevelSelect_City"}) Preferences::SetInt(key, 1);
  Open();
  game.Play("tap coastlineToggle \n tap playButton \n until ENDLESS");
  const auto run = Asked<EndlessStateParameters>();
  // The coastline's run uses a scene named after the forest; the environment and the zone data are
  // what set it apart.
  EXPECT_EQ(run.sceneName, "Forest_EndlessMode");
  EXPECT_EQ(run.currentEnvironment, "COASTLINE");
  EXPECT_EQ(run.zoneData, Menus().zoneList->endlessCoastlineZone);
  EXPECT_FALSE(IsOpen(SETTINGS) || IsOpen(ENDLESS_MENU));
}

TEST_F(Picker, FallsBackOnAnEnvironmentWhoseToggleIsOnAlready) {
  Preferences::SetInt("UI_LevelSelect_Coastline", 1);
  ReachIsland();
  Preferences::SetInt(Constants::AllUvroStars, 1);
  Open();
  game.Play("tap dockToggle");
  // The docks close again while the forest's toggle is still on, as random play once left them.
  FindObject("forestToggle")->Get<Toggle>()->SetOnWithoutNotify(true);
  game.Play("tap closeButton \n wait 0.5");
  // The docks were the choice, and the picker has to go back to the forest. Its toggle is on
  // already, so switching it on is no change, and the choice must not wait for one.
  Preferences::SetInt(Constants::AllUvroStars, 0);
  Open();
  game.Play("tap playButton \n until ENDLESS");
  EXPECT_EQ(Asked<EndlessStateParameters>().currentEnvironment, "FOREST");
}

TEST_F(Picker, TheCloudOnlyEverRaisesABestDistance) {
  for (const char* key : {"UI_LevelSelect_Coastline", "UI_LevelSelect_City", "GAME_COMPLETE"})
    Preferences::SetInt(key, 1);
  ReachIsland();
  Preferences::SetInt(Constants::AllUvroStars, 1);
  const ZoneList& zones = *Menus().zoneList;
  // A cloud distance of 0 means that none is sent. The 1234 is above the local best and replaces
  // it, while the 40 is below and must not.
  const struct {
    const char *toggle, *environment;
    std::string zoneName;
    int cloud;
    const char* shown;
  } cases[] = {{"forestToggle", "FOREST", zones.endlessForestZone->zoneName, 0, "BEST: 500M"},
               {"coastlineToggle", "COASTLINE", zones.endlessCoastlineZone->zoneName, 1234, "BEST: 1234M"},
               {"cityToggle", "CITY", zones.endlessCityZone->zoneName, 40, "BEST: 500M"},
               {"dockToggle", "DOCK", zones.endlessDockZone->zoneName, 0, "BEST: 500M"}};
  for (const auto& c : cases) {
    // Shown as 500M, so the fraction is cut off and not rounded. The local best is kept under the
    // zone's name, the cloud's under the environment's.
    Preferences::SetFloat("BEST_DISTANCE_" + c.zoneName, 500.9f);
    if (c.cloud)
      PlayFabManager::Instance->SubmitScore(std::string("DISTANCE_LEADERBOARD_") + c.environment, c.cloud, {}, {});
  }
  // Gives the scores time to arrive before the picker is opened.
  game.Play("wait 1");
  Open();
  for (const auto& c : cases) {
    game.player.Tap(c.toggle);
    EXPECT_TRUE(Shows(c.shown)) << c.environment;
  }
  game.Play("tap closeButton \n wait 0.5");
  Open();
  // No toggle is tapped after this opening, so the distance must come from the docks, tapped last
  // before the picker closed.
  EXPECT_TRUE(Shows("BEST: 500M")) << "the choice that was kept shows its distances";
}

}  // namespace
}  // namespace Testing
