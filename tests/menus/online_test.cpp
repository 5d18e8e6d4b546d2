#include <gmock/gmock.h>

#include <limits>
#include <nlohmann/json.hpp>

#include "clients/local/stand_in.h"
#include "clients/service.h"
#include "data/save/player_data.h"
#include "data/save/save_load_manager.h"
#include "engine/net/credentials.h"
#include "engine/net/web.h"
#include "engine/storage/preferences.h"
#include "menus/online/account.h"
#include "menus/online/globe.h"
#include "menus/online/globe_popups.h"
#include "menus/online/leaderboards.h"
#include "support/online_game.h"

namespace Testing {
namespace {

using namespace Uvro;
using enum GameStates;
using Clients::PlayFab::Client;
using testing::ElementsAre;
using testing::IsEmpty;

// Base for the tests that need a logged-in player. The login is done before a derived fixture's
// constructor runs, so that one can open screens at once.
class Online : public testing::Test {
 protected:
  Online() { game.LogIn(); }

  // Plays on another device, and gives that account's id.
  std::string OnAnotherDevice(const std::string& name, const std::function<void(Client&)>& act) {
    // A client of its own keeps this session apart from the game's, so the player under test stays
    // logged in as before.
    Client client;
    client.titleId = "LOCAL";
    // The device id is built from the name, so a second call with one name, as for Fern on two
    // boards, comes from the same device and not from a new one.
    client.LoginWithAndroidDeviceID("device of " + name, {}, {});
    // Two frames for the answer: the name and whatever `act` sends need the login to be done
    // first.
    game.Step(2);
    client.UpdateUserTitleDisplayName(name, {}, {});
    act(client);
    game.Step(2);
    return client.SessionPlayerId();
  }

  OnlineGame game;
};

// Starts on the account page, reached through the settings, so that leaving it leads back to the
// button that opens it again.
class Account : public Online {
 protected:
  Account() {
    game.Open(SETTINGS);
    game.Play("tap openSettingsButton \n tap playerDataButton \n until PLAYER_DATA");
  }

  // Uploads this device's save as it is at the call. A test therefore sets the feathers that the
  // other account shall hold before calling this, and changes them afterwards to tell the two
  // saves apart.
  std::string RegisterElsewhere() {
    return OnAnotherDevice("Odda", [](Client& client) {
      client.AddUsernamePassword("odda", "odda@example.org", "rimu seeds", {}, {});
      client.UpdateUserData({{"save", Preferences::GetString(SaveLoadManager::kSlotKey)}}, {}, {});
    });
  }
  static std::string StoredPassword() { return Spawn(Credentials::Read("CRED_P")).Result(); }
  // Gives the field's text itself, so that a test can both read and replace it.
  static std::string& TypedPassword() { return FindComponent<PlayerDataScreen>()->passwordInputField->text; }
};

TEST_F(Account, IsRegisteredAndDeleted) {
  const std::string id = game.Cloud().PlayFabID;
  SaveLoadManager::Instance->SetFeatherAmount(55);
  game.Play("expect " + id);
  game.Shot("account");
  // Deletion is offered only once the account is registered.
  EXPECT_FALSE(game.CanTap("deleteAccountButton"));
  game.Play(R"(tap registerAccountButton
               tap emailInputField
               type pim@example.org
               tap passwordInputField
               type feathers)");
  game.Shot("account_register");
  // The first submit lacks a user name and fails. The second adds nothing but that name, so the
  // mail address and the password typed before must have outlived the error.
  game.Play(R"(tap accountSubmitButton
               expect ERROR
               tap resultMenuFirstButton
               tap usernameInputField
               type pim
               tap accountSubmitButton
               expect USER INFORMATION UPDATED SUCCESSFULLY.
               tap resultMenuFirstButton
               tap deleteAccountButton
               expect ARE YOU SURE?)");
  game.Shot("account_delete");
  // The second button declines: the account is still registered, so registering is not offered
  // again.
  game.Play("tap resultMenuSecondButton \n wait 0.2");
  EXPECT_FALSE(game.CanTap("registerAccountButton"));

  // The first try unlinks the device and then fails.
  const std::string function = std::string(Clients::kStandInAddress) + "/CloudScript/";
  Web::Route(function, [](const auto&) { return WebReply::Failed("no route to host"); });
  game.Play("tap deleteAccountButton \n tap resultMenuFirstButton \n expect ERROR \n tap resultMenuFirstButton");
  // An empty handler takes the route away, and the same taps now go through: the half-done first
  // try must not block the second.
  Web::Route(function, {});
  game.Play("tap deleteAccountButton \n tap resultMenuFirstButton \n expect QUEUED UP FOR DELETION");
  game.Play("tap resultMenuFirstButton \n wait 0.5");
  // The device now holds another account, which is not registered yet.
  EXPECT_NE(game.Cloud().PlayFabID, id);
  EXPECT_TRUE(game.Shows(game.Cloud().PlayFabID) && game.CanTap("registerAccountButton"));

  // The fresh account must receive the save kept on this device, the 55 feathers included, so that
  // deleting an account does not cost the player any progress.
  std::string copy;
  game.Cloud().GetPlayerTitleData([&](const auto& result) { copy = result.Data.begin()->second.Value; }, {});
  game.Step(2);
  EXPECT_EQ(copy, Preferences::GetString(SaveLoadManager::kSlotKey));
}

TEST_F(Account, IsRecoveredAfterAWrongPassword) {
  SaveLoadManager::Instance->SetFeatherAmount(900);
  const std::string id = RegisterElsewhere();
  // 900 feathers went to the other account and 3 stay here, so the count read after the login
  // tells which save won.
  SaveLoadManager::Instance->SetFeatherAmount(3);
  game.Play(R"(tap recoverAccountButton
               tap emailInputField
               type odda@example.org
               tap passwordInputField
               type poroporo)");
  // The typed password is not readable on the screen, and a recovery asks for no user name.
  EXPECT_FALSE(game.Shows("poroporo") || game.CanTap("usernameInputField"));
  game.Shot("account_recover");
  game.Play("tap accountSubmitButton \n expect ERROR");
  game.Shot("account_error");
  // A refused password stays neither in the field nor in the store. Joined together, the two texts
  // are empty only if both are.
  EXPECT_EQ(TypedPassword() + StoredPassword(), "");

  // The mail address is still in its field, so only the password is typed again.
  game.Play(R"(tap resultMenuFirstButton
               tap passwordInputField
               type rimu seeds
               tap accountSubmitButton
               expect LOGGED IN SUCCESFULLY!
               tap resultMenuFirstButton
               expect )" +
            id);
  EXPECT_EQ(SaveLoadManager::Instance->GetFeathers(), 900);
  EXPECT_EQ(StoredPassword(), "rimu seeds");

  game.Play("tap deleteAccountButton \n tap resultMenuFirstButton \n expect QUEUED UP FOR DELETION");
  EXPECT_EQ(StoredPassword(), "");
  game.Play("key Escape \n wait 1");
  EXPECT_NE(PlayFabManager::Instance->PlayFabID, id) << "leaving instead of going on also starts a fresh account";
}

TEST_F(Account, LeavingDropsTheListenersAndThePasswordButNotARecoveryUnderWay) {
  const std::string id = RegisterElsewhere();
  // The screen object outlives its closing, so this one reference serves for both visits below.
  const PlayerDataScreen& screen = *FindComponent<PlayerDataScreen>();
  game.Play("tap recoverAccountButton \n tap passwordInputField \n type half \n tap backButton");
  EXPECT_EQ(TypedPassword(), "");
  EXPECT_TRUE(screen.recoverAccountButton->onClick.Empty() && screen.accountSubmitButton->onClick.Empty());

  game.Play("wait 0.5 \n tap playerDataButton \n until PLAYER_DATA \n tap recoverAccountButton");
  // The fields are filled and the button is invoked directly, with the pop in the same frame, so
  // the answer comes only after the screen has closed. The half second then lets the recovery
  // finish without it.
  screen.emailInputField->text = "odda@example.org";
  TypedPassword() = "rimu seeds";
  screen.accountSubmitButton->onClick.Invoke();
  game.Menus().PopSubState(PLAYER_DATA);
  game.RunFor(0.5);
  EXPECT_EQ(game.Cloud().PlayFabID, id);
  EXPECT_EQ(StoredPassword(), "rimu seeds");
}

TEST_F(Online, TheAccountScreenLeadsOutWhenItCannotLoad) {
  // Clearing the flag is enough to make the screen give up. Its message then has to lead out: the
  // button closes the screen along with the message.
  game.Cloud().IsLoggedInToPlayFab = false;
  game.Menus().PushSubState(PLAYER_DATA);
  game.Play("expect COULD NOT LOAD PLAYER DATA. \n tap resultMenuFirstButton");
  EXPECT_FALSE(game.IsOpen(PLAYER_DATA));
}

class Boards : public Online {
 protected:
  void AddRival(const std::string& name, const std::string& statistic, int score) {
    OnAnotherDevice(name, [&](Client& client) { client.UpdatePlayerStatistic(statistic, score, {}, {}); });
  }
  // Gives the rows as the player reads them, after four frames for the requests and their answers.
  // Shown() returns the displayed text, which is why names compare in capitals and a tag inside a
  // name stands there as plain characters.
  std::vector<std::string> Rows() {
    game.Step(4);
    std::vector<std::string> rows;
    for (const RankEntry* row : FindComponents<RankEntry>()) {
      rows.push_back(
          fmt::format("{} {} {}", row->rankText->Shown(), row->playerName->Shown(), row->targetText->Shown()));
    }
    return rows;
  }
};

TEST_F(Boards, ShowRivalsAroundThePlayerAndAtTheTop) {
  // Lowered before each use, so Odda gets 12000 and Pip, the last of ten, 3000. The player's 3500
  // lies between Kite's 4000 and Pip's 3000, which makes place 10.
  int metres = 13000;
  for (const char* name : {"Odda", "Fern", "<size=200>big<br>", "WWWWWWWWWWWWWWWWWWWWWWWWW", "Moss", "Brick", "Salty",
                           "Wren", "Kite", "Pip"}) {
    AddRival(name, "DISTANCE_LEADERBOARD_CITY", metres -= 1000);
  }
  AddRival("Fern", "FEATHERS_LEADERBOARD_CITY", 640);
  AddRival("Moss", "FEATHERS_LEADERBOARD_FOREST", 999);
  game.Cloud().SubmitScore("DISTANCE_LEADERBOARD_CITY", 3500, {}, {});
  const Ref<SceneObject> behind = SceneObject::Create("behind");
  game.Open(SETTINGS);
  game.Open(LEADERBOARDS, LeaderboardsParams{behind, "CITY"});
  // The screen hides both the object passed to it and the settings below. The distance tab cannot
  // be tapped because it is the one already open.
  EXPECT_FALSE(behind->ActiveSelf() || game.IsOpen(SETTINGS) || game.CanTap("distanceTab"));
  EXPECT_THAT(Rows(), testing::IsSupersetOf({"9. KITE 4000 m", "10. YOU 3500 m", "11. PIP 3000 m"}));

  game.Play("tap topButton");
  // Seven places from the top and then the player's own row, with its real place 10 and not 8. The
  // fourth name is left open, since so many wide letters need not be shown in full.
  EXPECT_THAT(Rows(), ElementsAre("1. ODDA 12000 m", "2. FERN 11000 m", "3. <SIZE=200>BIG<BR> 10000 m", testing::_,
                                  "5. MOSS 8000 m", "6. BRICK 7000 m", "7. SALTY 6000 m", "10. YOU 3500 m"));
  game.Shot("boards_top");

  game.Play("tap feathersTab \n tap topButton");
  // Moss's 999 belongs to the forest's board and must not appear here. The player has no feathers
  // entry yet, so the own row carries a dash for its place.
  EXPECT_THAT(Rows(), ElementsAre("1. FERN 640", "- YOU 0"));
  game.Shot("boards_short");
  game.Cloud().SubmitScore("FEATHERS_LEADERBOARD_CITY", 700, {}, {});
  // With 700 the player is among the top rows, and the own row is not added a second time below
  // them.
  game.Play("tap topButton");
  EXPECT_THAT(Rows(), ElementsAre("1. YOU 700", "2. FERN 640"));

  game.Play("key Escape \n tap closeButton");
  EXPECT_TRUE(behind->ActiveSelf());
  // Inactive objects count here too: closing must leave no row behind, not even a hidden one.
  EXPECT_THAT(FindComponents<RankEntry>(Inactive::Include), IsEmpty());
}

// The service puts a player with no entry at place 0 with the value 0, just where a first place of 0 stands.
TEST_F(Boards, TellAFirstPlaceOfNothingFromNoEntry) {
  game.Open(LEADERBOARDS, LeaderboardsParams{{}, "DOCK"});
  game.Play("tap torriksTab");
  EXPECT_THAT(Rows(), ElementsAre("- YOU 0"));
  game.Play("tap topButton");
  EXPECT_THAT(Rows(), ElementsAre("- YOU 0"));

  // A submitted 0 is an entry. The service's place and value are the same as before it, yet the
  // row must now change from the dash to place 1 in both lists.
  game.Cloud().SubmitScore("TORRIKS_LEADERBOARD_DOCK", 0, {}, {});
  game.Play("tap myRankButton");
  EXPECT_THAT(Rows(), ElementsAre("1. YOU 0"));
  game.Shot("boards_first_of_nothing");
  game.Play("tap topButton");
  EXPECT_THAT(Rows(), ElementsAre("1. YOU 0"));

  // Odda's equal score comes second. The feathers entry is for the other tab, where the player
  // still has none.
  AddRival("Odda", "TORRIKS_LEADERBOARD_DOCK", 0);
  AddRival("Fern", "FEATHERS_LEADERBOARD_DOCK", 3);
  game.Play("tap myRankButton");
  EXPECT_THAT(Rows(), ElementsAre("1. YOU 0", "2. ODDA 0"));
  game.Play("tap feathersTab \n tap topButton");
  EXPECT_THAT(Rows(), ElementsAre("1. FERN 3", "- YOU 0"));

  // When the top cannot be asked, the rows around the player show all the same, the player's own without a place.
  game.log.ExpectError("Error loading a leaderboard: ");
  game.log.AllowError("no route to host");
  const std::string top = std::string(Clients::kStandInAddress) + "/Client/GetLeaderboard";
  const Json around = {{{"PlayFabId", game.Cloud().PlayFabID},
                        {"DisplayName", game.Cloud().DisplayName},
                        {"StatValue", 0},
                        {"Position", 0}},
                       {{"PlayFabId", "odda"}, {"DisplayName", "Odda"}, {"StatValue", 0}, {"Position", 1}}};
  Web::Route(top, [](const WebRequest&) { return WebReply::Failed("no route to host"); });
  // The failing address is also the beginning of this one, so the call around the player needs an
  // answer of its own.
  Web::Route(top + "AroundPlayer", [around](const WebRequest&) {
    return WebReply{.status = 200, .body = Json{{"code", 200}, {"data", {{"Leaderboard", around}}}}.dump()};
  });
  game.Play("tap torriksTab");
  // With the top unknown, place 0 with value 0 could mean either case, so the player's row gets
  // the dash. Odda's position 1 leaves no doubt and shows as 2.
  EXPECT_THAT(Rows(), ElementsAre("- YOU 0", "2. ODDA 0"));
  Web::Route(top, {});
  Web::Route(top + "AroundPlayer", {});
}

// A service may answer with far more rows than were asked for, out of order, with a place or a player twice and
// places before the first. The screen still shows the rows that it asked for, in order, each place once.
TEST_F(Boards, ShowTheRowsAskedForHoweverManyComeAndInWhateverOrder) {
  const auto board = [](bool withPlayer) {
    Json rows = Json::array();
    // Counts down, so the 1900 regular rows arrive in reverse order, where the screen shows eight.
    for (int place = 1899; place >= 0; --place) {
      const bool own = withPlayer && place == 1000;
      rows.push_back({{"PlayFabId", own ? OnlineGame::Cloud().PlayFabID : fmt::format("rival{}", place)},
                      {"DisplayName", own ? OnlineGame::Cloud().DisplayName : fmt::format("R{}", place)},
                      {"StatValue", 100000 - place},
                      {"Position", place}});
    }
    const auto another = [&rows](const std::string& id, const std::string& name, int place) {
      rows.push_back({{"PlayFabId", id}, {"DisplayName", name}, {"StatValue", 7}, {"Position", place}});
    };
    // These follow the regular rows and each breaks a rule. The stranger claims places 5 and 1001,
    // which others hold; rival3 and the player come again at 1500; one place lies before the
    // first, and one is the largest int, to which the 1 added for display could not be added
    // without overflow.
    another("stranger", "STRANGER", 5);
    another("stranger", "STRANGER", 1001);
    another("rival3", "R3", 1500);
    another("early", "EARLY", -4);
    another("late", "LATE", std::numeric_limits<int>::max());
    if (withPlayer) another(OnlineGame::Cloud().PlayFabID, OnlineGame::Cloud().DisplayName, 1500);
    return rows;
  };
  const auto serve = [](const std::string& call, Json rows) {
    Web::Route(std::string(Clients::kStandInAddress) + "/Client/" + call, [rows](const WebRequest&) {
      return WebReply{.status = 200, .body = Json{{"code", 200}, {"data", {{"Leaderboard", rows}}}}.dump()};
    });
  };
  serve("GetLeaderboard", board(false));
  serve("GetLeaderboardAroundPlayer", board(true));
  // Positions count from 0 and shown places from 1. The player stands at position 1000 with 100000
  // - 1000 = 99000 metres, so the row reads "1001. YOU 99000 m".
  const auto row = [](int place, const std::string& name) {
    return fmt::format("{}. {} {} m", place + 1, name, name == "YOU" ? 99000 : 100000 - place);
  };
  // Eight rows: four places ahead of the player, the player, and three behind.
  const std::vector<std::string> aroundPlayer = {row(996, "R996"),   row(997, "R997"),  row(998, "R998"),
                                                 row(999, "R999"),   row(1000, "YOU"),  row(1001, "R1001"),
                                                 row(1002, "R1002"), row(1003, "R1003")};
  // The reply for the top does not hold the player, so the last of these rows has to come from the
  // reply around the player.
  const std::vector<std::string> top = {row(0, "R0"), row(1, "R1"), row(2, "R2"), row(3, "R3"),
                                        row(4, "R4"), row(5, "R5"), row(6, "R6"), row(1000, "YOU")};

  game.Open(LEADERBOARDS, LeaderboardsParams{{}, "CITY"});
  EXPECT_EQ(Rows(), aroundPlayer);
  game.Shot("boards_hostile_my_rank");
  game.Play("tap topButton");
  EXPECT_EQ(Rows(), top);
  game.Shot("boards_hostile_top");

  // A list asked for while another one's answers are on their way shows alone.
  const LeaderboardContainer& distance = *FindComponent<LeaderboardsScreen>()->distanceLeaderboard;
  // The second list is asked for zero, one or two frames after the first, to meet the first one's
  // answers at different stages.
  for (int frames = 0; frames < 3; ++frames) {
    distance.myRankButton->onClick.Invoke();
    game.Step(frames);
    distance.topButton->onClick.Invoke();
    EXPECT_EQ(Rows(), top) << frames;
    game.Step(frames);
    distance.myRankButton->onClick.Invoke();
    EXPECT_EQ(Rows(), aroundPlayer) << frames;
  }

  // A player on two places that nobody else holds keeps the one nearer to the player's own, whether it comes first
  // (Again, on 7 and 10) or last (Twice, on 3 and 6).
  Json small = Json::array();
  for (int place = 0; place < 12; ++place) {
    const bool own = place == 5, twice = place == 3 || place == 6, again = place == 7 || place == 10;
    small.push_back({{"PlayFabId", own     ? OnlineGame::Cloud().PlayFabID
                                   : twice ? "twice"
                                   : again ? "again"
                                           : fmt::format("r{}", place)},
                     {"DisplayName", own     ? OnlineGame::Cloud().DisplayName
                                     : twice ? "Twice"
                                     : again ? "Again"
                                             : "R"},
                     {"StatValue", 100 - place},
                     {"Position", place}});
  }
  serve("GetLeaderboardAroundPlayer", small);
  distance.myRankButton->onClick.Invoke();
  // The player is at position 5, so the eight places would be 1 to 8. Twice keeps 6, one step
  // away, and gives up 3, two steps away, which nobody else holds. The row at position 9 then
  // makes up the eighth. Again keeps 7 and gives up 10.
  EXPECT_THAT(Rows(), ElementsAre("2. R 99 m", "3. R 98 m", "5. R 96 m", "6. YOU 95 m", "7. TWICE 94 m",
                                  "8. AGAIN 93 m", "9. R 92 m", "10. R 91 m"));
  serve("GetLeaderboard", {});
  serve("GetLeaderboardAroundPlayer", {});
}

TEST_F(Boards, KeepTheirRowsAfterAFailureAndDropALateAnswer) {
  AddRival("Odda", "DISTANCE_LEADERBOARD_DOCK", 100);
  game.Open(LEADERBOARDS, LeaderboardsParams{{}, "DOCK"});
  // The top list takes two requests, and another tab is opened between them.
  LeaderboardsScreen& screen = *FindComponent<LeaderboardsScreen>();
  screen.distanceLeaderboard->topButton->onClick.Invoke();
  game.Step();
  screen.tabManager->OpenPage(Tabs::Torriks);
  // Watched frame by frame, since a late row might show for a moment only.
  for (int frame = 0; frame < 4; ++frame) {
    game.Step();
    EXPECT_FALSE(game.Shows("ODDA"));
  }

  game.log.ExpectError("Error loading a leaderboard: ");
  game.log.AllowError("GetLeaderboardAroundPlayer");
  // With the service stopped the reload fails, and the row that the tab already showed must stay.
  Clients::Local::StopStandIn();
  game.Play("tap myRankButton");
  EXPECT_THAT(Rows(), ElementsAre("- YOU 0"));

  Clients::Local::StartStandIn();
  // The screen is popped before the answer for the new tab can come. Rows() then steps four
  // frames, in which that answer must not bring any rows back.
  screen.tabManager->OpenPage(Tabs::Distance);
  game.Menus().PopSubState(LEADERBOARDS);
  EXPECT_THAT(Rows(), IsEmpty());
}

// The service's envelope around 1,999 rows holds more names and values than a reply may: it cannot be read, and the
// panel shows what any failed load shows. The rows that came already show, else those shown before, and a list left
// empty says what an empty list says.
TEST_F(Boards, ShowAReplyThatCannotBeReadAsAFailedLoad) {
  AddRival("Odda", "DISTANCE_LEADERBOARD_DOCK", 100);
  Json rows = Json::array();
  for (int place = 0; place < 1999; ++place) {
    rows.push_back(
        {{"PlayFabId", fmt::format("r{}", place)}, {"DisplayName", "R"}, {"StatValue", 1}, {"Position", place}});
  }
  const std::string body = Json{{"code", 200}, {"status", "OK"}, {"data", {{"Leaderboard", rows}}}}.dump();
  const auto unreadable = [&body](const std::string& call) {
    Web::Route(std::string(Clients::kStandInAddress) + "/Client/" + call,
               [body](const WebRequest&) { return WebReply{.status = 200, .body = body}; });
  };
  const auto encouraged = [] { return FindComponent<LeaderboardsScreen>()->encouragement->ActiveSelf(); };
  game.log.ExpectError("Error loading a leaderboard: ");
  game.log.ExpectError("UnreadableReply");
  game.log.AllowError("ConnectionError");

  // At first only the call around the player fails: the opening list stays empty, while the top
  // list still shows the rival, without a row for the player.
  unreadable("GetLeaderboardAroundPlayer");
  game.Open(LEADERBOARDS, LeaderboardsParams{{}, "DOCK"});
  EXPECT_THAT(Rows(), IsEmpty());
  EXPECT_TRUE(encouraged());
  game.Shot("boards_unreadable");
  game.Play("tap topButton");
  EXPECT_THAT(Rows(), ElementsAre("1. ODDA 100 m"));
  game.Shot("boards_unreadable_own_row");

  // Now both calls fail. Going over to the other list clears the top's row and does not keep it.
  unreadable("GetLeaderboard");
  game.Play("tap myRankButton");
  EXPECT_THAT(Rows(), IsEmpty());
  EXPECT_TRUE(encouraged());
  Web::Route(std::string(Clients::kStandInAddress) + "/Client/GetLeaderboard", {});
  game.Play("tap topButton");
  EXPECT_THAT(Rows(), ElementsAre("1. ODDA 100 m"));
  // Asking again for the list already on show is the case in which a failure leaves the rows
  // standing.
  unreadable("GetLeaderboard");
  game.Play("tap topButton");
  EXPECT_THAT(Rows(), ElementsAre("1. ODDA 100 m"));

  // As when the service cannot be reached at all.
  Clients::Local::StopStandIn();
  game.Play("tap feathersTab");
  EXPECT_THAT(Rows(), IsEmpty());
  EXPECT_TRUE(encouraged());
  Clients::Local::StartStandIn();
}

TEST(LocalHighScores, PutThePlayersRowInItsPlace) {
  TestApp app;
  app.WriteContent("row.json", R"({"HighscoreUI": {}, "children": [{"name": "number", "Text": {}},
    {"name": "playerName", "Text": {"text": "me"}}, {"name": "score", "Text": {}}]})");
  // Four row objects for three entries: the last one, `playerEntry`, is the player's own and has
  // to move in among the others.
  Leaderboard& board = *app.Load(R"([{"Leaderboard": {"entriesRoot": ".", "entriesCount": 3}, "children": [
    {"template": "row"}, {"template": "row"}, {"template": "row"}, {"template": "row", "name": "playerEntry"}]}])")
                            .Get<Leaderboard>();
  PlayerData::instance().highscores = {{"a", 30}, {"b", 20}, {"c", 10}};
  const auto rows = [&](const char* score, bool forced) {
    // Set before Open(), which ranks the player by the score in the own row's text.
    board.playerEntry->score->text = score;
    board.forcePlayerDisplay = forced;
    board.Open();
    std::string shown;
    for (const HighscoreUI* row : FindComponents<HighscoreUI>())
      shown += row->number->text + row->playerName->text + " ";
    return shown;
  };
  // 25 falls between 30 and 20, so the player takes place 2, b moves to 3 and c drops off the
  // three. A 5 is behind them all and stays out, unless it is forced in as a fourth row.
  EXPECT_EQ(rows("25", false), "1a 2me 3b ");
  EXPECT_EQ(rows("5", false), "1a 2b 3c ");
  EXPECT_EQ(rows("5", true), "1a 2b 3c 4me ");
}

class Globe : public testing::Test {
 protected:
  Globe() {
    const std::string standIn(Clients::kStandInAddress);
    // Both routes check the caller: a token is given only for the expected Basic header, and the
    // posts only for the token handed out here.
    Web::Route(standIn + "/oauth2/token", [](const WebRequest& request) {
      const bool known = request.Header("Authorization") == "Basic a2V5OnNlY3JldA==";
      return known ? Clients::JsonReply(200, {{"access_token", "bearer"}}) : WebReply{403};
    });
    Web::Route(standIn + "/1.1/statuses/user_timeline.json?count=30&user_id=77&tweet_mode=extended",
               [this](const WebRequest& request) {
                 return request.Header("Authorization") == "Bearer bearer" ? Clients::JsonReply(200, timeline)
                                                                           : WebReply{401};
               });
  }

  // Adds to the list that the route reads when it is asked, so a test has to publish before the
  // menu loads. A post without tags gets no "entities" at all.
  void Publish(const std::string& text, const std::string& id, std::initializer_list<const char*> tags) {
    Json post = {{"full_text", text}, {"id_str", id}};
    for (const char* tag : tags) post["entities"]["hashtags"].push_back({{"text", tag}});
    timeline.push_back(post);
  }
  // Aims at the middle of the pin's collider as the camera sees it now, so the pin has to be on
  // the near side of the globe.
  void TapPin(const std::string& name) {
    const Vec3 middle = FindObject(name)->Get<BoxCollider>()->Box().center;
    game.player.TapAt(Camera::Main()->WorldToScreenPoint(middle));
    game.RunFor(0.4);
  }
  // By that many screen widths; `held` runs before the finger is lifted.
  void Drag(
      Vec2 move, const Action& held = [] {}, float height = 0.22f) {
    using enum InputEvent::Type;
    // Both parts of the move are scaled by the width, so the same number means the same length
    // across and upwards.
    const Vec2 from = Vec2(Screen::Size()) * Vec2(0.5f, height),
               to = from + move * static_cast<float>(Screen::Size().x);
    for (const auto& [type, position] : {std::pair{FingerDown, from}, {FingerMove, to}, {FingerUp, to}}) {
      if (type == FingerUp) held();
      Input::Send({.type = type, .position = position});
      game.Step(5);
    }
  }
  static Vec3 Home() { return FindObject("Pellowin")->Position(); }
  // Zero when the home island lies straight towards the camera, on the negative z axis. Tilt()
  // takes the height as a sine, which relies on the island being at distance 1 from the globe's
  // centre.
  static float Turn() { return glm::degrees(std::atan2(Home().x, -Home().z)); }
  static float Tilt() { return glm::degrees(std::asin(Home().y)); }

  // Declared before `game`, so it is built first and destroyed last: the route's handler reads it
  // through `this` for as long as the game lives.
  Json timeline = Json::array();
  OnlineGame game{R"({"developer": {"firstState": "MAIN_MENU"},
                      "twitter": {"consumerKey": "key", "consumerSecret": "secret", "userId": "77"}})"};
};

TEST_F(Globe, TurnsWithTheFingerAndThenByItself) {
  game.Play("until MAIN_MENU \n wait 1 \n expect SWIPE");
  EXPECT_NEAR(Turn(), 0, 0.01);
  Drag({0.25f, 0});
  EXPECT_NEAR(Turn(), 50, 0.5);
  EXPECT_TRUE(Preferences::HasKey("globe_tutorial_complete") && !game.Shows("SWIPE"));
  // A quarter of the width made 50 degrees, so this tenth adds 20. At 70 the island is far enough
  // to the side for its icon to be hidden.
  Drag({0.1f, 0});
  EXPECT_FALSE(FindObject("Pellowin")->FindChild("icon")->ActiveSelf());
  // The sideways moves now add up to nothing, 0.25 + 0.1 - 0.35, which brings the turn back to 0.
  // The tilt is read with the finger down and again 9 seconds later: letting go must not change
  // it.
  Drag({-0.35f, 0.4f}, [] { EXPECT_NEAR(Tilt(), 50, 0.5); });
  game.RunFor(9);
  EXPECT_NEAR(Tilt(), 50, 0.5);

  Drag({0, -0.225f});
  EXPECT_NEAR(Tilt(), 0, 0.5);
  // The expected angle is three seconds of turning, so of these 13 seconds about ten pass at rest
  // before the globe moves by itself.
  game.RunFor(13);
  EXPECT_NEAR(Turn(), 3 * game.Menus().config->globeAutoRotationSpeed, 1.5);

  // No KeyUp follows, so the key stays held for the whole second.
  Input::Send({.type = InputEvent::Type::KeyDown, .key = Key::Up});
  game.RunFor(1);
  EXPECT_EQ(Camera::Main()->Object().Position(), Vec3(0, 0, -2));
  game.Shot("globe_near");
}

TEST_F(Globe, PinsTheNewestPostOfEachPlaceAndShowsItPlain) {
  Publish("Twelve chicks hatched <size=300>today!<br> https://example.org/x #Birds #EU ", "123", {"Birds", "EU", "UK"});
  Publish("Older", "122", {"EU"});
  Publish("Small letters", "121", {"uk"});
  Publish("Odd", "../../logout", {"SAO"});
  Publish("Untagged", "120", {});
  game.Play("until MAIN_MENU \n wait 1");
  game.Shot("globe");
  // Five posts give two pins: EU with the first post and not the older one, and SAO. The untagged
  // post gets none.
  EXPECT_EQ(FindComponents<TweetText>().size(), 2u);

  TapPin("EU");
  game.Shot("globe_news");
  // The link and the tags at the end are cut off, while the size tag stays in the text as plain
  // characters and has no effect.
  EXPECT_EQ(FindComponent<NewsPopupScreen>()->newsText->Shown(), "Twelve chicks hatched <size=300>today!<br>");
  game.Play("tap moreButton \n key Escape \n wait 0.4");
  TapPin("SAO");
  // This post has a path where its number should be. Its text shows, but no button leads on, and
  // the one address opened remains that of post 123.
  EXPECT_TRUE(game.Shows("Odd") && !game.CanTap("moreButton"));
  EXPECT_THAT(game.Desktop().opened, ElementsAre("https://example.org/social/i/web/status/123"));

  // The posts are gone before the menu is entered a second time, and its scene was unloaded in
  // between. The two pins must show all the same.
  timeline = Json::array();
  game.Play("key Escape \n wait 0.4 \n tap backButton \n until TITLE_SCREEN");
  EXPECT_FALSE(Scenes::Find("UI_MainMenu"));
  game.Menus().ChangeState(MAIN_MENU);
  game.Play("until MAIN_MENU");
  EXPECT_EQ(FindComponents<TweetText>().size(), 2u);
  // There is one text for each location tag, and those without a post are inactive.
  EXPECT_EQ(FindComponents<TweetText>(Inactive::Include).size(), TwitterQuery::locationTags.size());
}

TEST_F(Globe, ItsPlacesOpenTheirPopupsAndTheMap) {
  // An object in place of the list of posts: the globe must still open and its fixed places must
  // work.
  timeline = {{"errors", "not a list"}};
  game.Play("until MAIN_MENU \n wait 1");
  TapPin("SouthIsle");
  game.Shot("globe_soon");
  game.Play("expect COMING SOON \n tap backButton \n wait 0.4");

  Drag({-0.45f, 0});
  game.Shot("globe_turned");
  TapPin("Dunes");
  game.Shot("globe_zibble");
  game.Play("tap zibbleButton \n wait 0.4");
  EXPECT_THAT(game.Desktop().opened, ElementsAre("https://example.org/zibble"));
  EXPECT_EQ(Preferences::GetInt("zibble_visited"), 1);

  // Undoes the turn of 0.45, so that the home island faces the camera again for the drag and the
  // tap.
  Drag({0.45f, 0});
  Drag(
      {0.05f, 0}, [] {}, 0.56f);  // begins and ends on the island's pin
  // A drag that ends on a pin is not a tap: two seconds later the menu is still open. The real tap
  // after it opens the place.
  game.RunFor(2);
  EXPECT_EQ(game.player.State(), "MAIN_MENU");
  TapPin("Pellowin");
  game.Play("until LOCATION_VIEW \n wait 3");
}

}  // namespace
}  // namespace Testing
