#include <gmock/gmock.h>

#include "app/game.h"
#include "clients/local/database.h"
#include "clients/local/title.h"
#include "data/cta/cta_manager.h"
#include "data/powerups/powerups.h"
#include "engine/core/utf8.h"
#include "engine/storage/preferences.h"
#include "engine_library/internet_checker.h"
#include "services/analytics/firebase_manager.h"
#include "services/cloud/corvane_services.h"
#include "services/cloud/internet_manager.h"
#include "services/cloud/playfab_manager.h"
#include "support/log_lines.h"
#include "support/services_app.h"

namespace Testing {
namespace {

using namespace Uvro;
using BrondelEngine::BrondelInternetChecker;
using BrondelEngine::Services::BrondelCorvaneServices;
using Clients::PlayFab::Client;
using Clients::PlayFab::EmptyResult;
using Playfab::InternetManager;
using testing::ElementsAre;
using testing::HasSubstr;

constexpr const char* kEmail = "ranger@example.org";
constexpr const char* kPassword = "open sesame";

PlayFabManager& Cloud() { return *PlayFabManager::Instance; }

// Await expects exactly one of the two to be filled. ErrorName gives "none" after a success, so a
// test that expects a refusal fails with a readable text instead of reading an empty optional.
template <class Result>
struct Outcome {
  std::optional<Result> result;
  std::optional<PlayFabError> error;
  std::string ErrorName() const { return error ? error->Error : "none"; }
};

// Calls an operation whose last two parameters are the callbacks, and waits for one of them.
template <class Result, class Operation>
Outcome<Result> Await(ServicesApp& services, Operation operation) {
  Outcome<Result> outcome;
  operation([&](const Result& result) { outcome.result = result; }, [&](const PlayFabError& e) { outcome.error = e; });
  EXPECT_TRUE(services.Wait([&] { return outcome.result || outcome.error; }));
  EXPECT_FALSE(outcome.result && outcome.error);
  return outcome;
}
// Needs a ServicesApp named services in scope. __VA_OPT__ adds the comma only if there are
// arguments: ASK(EmptyResult, Cloud(), UnlinkAndroidDeviceID) calls
// (Cloud()).UnlinkAndroidDeviceID(done, failed), and with "D", 5 the callbacks come third and
// fourth.
#define ASK(Result, target, operation, ...) \
  Await<Result>(services, [&](auto done, auto failed) { (target).operation(__VA_ARGS__ __VA_OPT__(, ) done, failed); })

void LogIn(ServicesApp& services) {
  // Emptied first, or a name left from an earlier login would end the wait below at once.
  Cloud().DisplayName.clear();
  // The player's id is not fetched while the probe has found no connection, so the login waits for
  // it. A failed ASSERT leaves only this function; the calling test goes on.
  ASSERT_TRUE(services.Wait(BrondelInternetChecker::IsConnected));
  Cloud().Login([](const LoginResult&) {
    // Set before the next call, which sends nothing for a player who is logged out.
    Cloud().IsLoggedInToPlayFab = true;
    Cloud().UpdatePlayerDisplayName();
  });
  ASSERT_TRUE(services.Wait([] { return !Cloud().DisplayName.empty(); }));
}

std::vector<int> ValuesOf(const Outcome<GetLeaderboardResult>& page) {
  std::vector<int> values;
  // value() throws if the call failed, so a refusal cannot pass for an empty page.
  for (const auto& entry : page.result.value().Leaderboard) values.push_back(entry.StatValue);
  return values;
}

TEST(DefaultSettings, TheGameLogsInAndGetsItsNameWithoutAConnection) {
  TestApp app([](AppOptions& options, Backends&) { ConfigureGame(options); });
  ASSERT_TRUE(app.RunUntil([] { return !Cloud().DisplayName.empty(); }, 1));
  const std::string id = Cloud().PlayFabID;
  // A new player is named after the first six characters of the id.
  EXPECT_EQ(Cloud().DisplayName, "Player_" + id.substr(0, 6));
  EXPECT_EQ(Preferences::GetString("DISPLAY_NAME"), Cloud().DisplayName);
  EXPECT_TRUE(Web::IsReachable());

  // The stand-in's title data leaves the built-in configuration as it is.
  std::map<std::string, std::string> title;
  Cloud().GetTitleData([&](const auto& result) { title = result.Data; }, {});
  app.RunFor(0.5);
  const float duration = TorrikPowerupManager::Instance->GetDuration(TorrikPowerupType::OneUp);
  TorrikPowerupManager::Instance->DeserializeConfig(title.at("powerupInformation"));
  EXPECT_EQ(TorrikPowerupManager::Instance->GetDuration(TorrikPowerupType::OneUp), duration);
  TorrikCTAManager::Instance->RefreshConfig(title.at("ctaConfiguration"), {});
  EXPECT_FALSE(TorrikCTAManager::Instance->GetCTAItems().empty());
  // Nothing went out: the login, the name and the title data came without the network. The cast to
  // a reference throws if another backend is in place.
  EXPECT_TRUE(dynamic_cast<NullNetwork&>(*Application::Current().GetBackends().network).sent.empty());

  app.Relaunch();
  ASSERT_TRUE(app.RunUntil([] { return !Cloud().DisplayName.empty(); }, 1));
  // The same id after a relaunch shows that the account was stored.
  EXPECT_EQ(Cloud().PlayFabID, id);
}

class OverEitherWire : public testing::TestWithParam<Wire> {
 protected:
  ServicesApp services{{}, GetParam()};
};

INSTANTIATE_TEST_SUITE_P(Cloud, OverEitherWire, testing::Values(Wire::InProcess, Wire::Loopback),
                         [](const auto& info) { return info.param == Wire::Loopback ? "Loopback" : "InProcess"; });

TEST_P(OverEitherWire, AnAccountIsRegisteredRecoveredAndDeleted) {
  LogIn(services);
  const std::string id = Cloud().PlayFabID;
  // The quotes, the SQL and the é must come back unchanged after the relaunch; a save pasted into
  // a statement instead of bound to it would break here.
  const std::map<std::string, std::string> save = {{"save", R"({"name": "'; DROP TABLE accounts; é"})"}};
  ASSERT_TRUE(ASK(UpdateUserDataResult, Cloud(), SetPlayerTitleData, save).result);

  // Two refused tries come first: an email without an @, then a password of one character. Neither
  // may use up the name that the third try registers.
  EXPECT_EQ(ASK(AddUsernamePasswordResult, Cloud(), AddUsernamePassword, "ranger", "ranger", kPassword).ErrorName(),
            "InvalidEmailAddress");
  EXPECT_EQ(ASK(AddUsernamePasswordResult, Cloud(), AddUsernamePassword, kEmail, "ranger", "x").error->ShortReport(),
            "Password must be between 6 and 100 characters.");
  ASSERT_TRUE(ASK(AddUsernamePasswordResult, Cloud(), AddUsernamePassword, kEmail, "ranger", kPassword).result);
  EXPECT_EQ(ASK(GetAccountInfoResult, Cloud(), GetAccountInfo).result->AccountInfo.PrivateInfo.Email, kEmail);
  EXPECT_EQ(ASK(LoginResult, Cloud(), LoginWithEmail, kEmail, "not the one").ErrorName(), "InvalidEmailOrPassword");
  EXPECT_EQ(ASK(LoginResult, Cloud(), LoginWithEmail, kEmail, kPassword).result->PlayFabId, id);
  // Makes the next launch log in by email, which the count of LoginWithEmailAddress confirms.
  Cloud().StoreLoginCredentials(kEmail, kPassword);

  services.app.Relaunch();
  services.ForgetRequests();
  LogIn(services);
  EXPECT_EQ(services.Requests("LoginWithEmailAddress").size(), 1u);
  EXPECT_EQ(ASK(GetUserDataResult, Cloud(), GetPlayerTitleData).result->Data.at("save").Value, save.at("save"));
  // Looks for the password in plain text in the files directly in the data folder, not in folders
  // below it.
  for (const auto& file : std::filesystem::directory_iterator(services.app.DataFolder())) {
    if (file.is_regular_file())
      EXPECT_EQ(Files::Read(file, kTestFileBytes)->find(kPassword), std::string::npos) << file;
  }
  EXPECT_EQ(services.app.log.Count(kPassword), 0);

  // The device is unlinked and the account deleted while its ticket is still valid; the same
  // ticket is refused right after.
  ASSERT_TRUE(ASK(EmptyResult, Cloud(), UnlinkAndroidDeviceID).result);
  ASSERT_TRUE(ASK(EmptyResult, Cloud(), DeleteMasterPlayerAccount).result);
  EXPECT_EQ(ASK(GetUserDataResult, Cloud(), GetPlayerTitleData).ErrorName(), "InvalidSessionTicket");
  // Without this the next login would still have the email of the deleted account to go by. With
  // the credentials cleared, LogIn ends up in a new account that has no data.
  Cloud().StoreLoginCredentials("", "");
  LogIn(services);
  EXPECT_NE(Cloud().PlayFabID, id);
  EXPECT_TRUE(ASK(GetUserDataResult, Cloud(), GetPlayerTitleData).result->Data.empty());
  EXPECT_EQ(ASK(LoginResult, Cloud(), LoginWithEmail, kEmail, kPassword).ErrorName(), "AccountNotFound");
}

TEST_P(OverEitherWire, LeaderboardsKeepEachPlayersBest) {
  EXPECT_EQ(ASK(GetLeaderboardResult, Cloud(), LoadLeaderboard, "D", 5).ErrorName(), "NotAuthenticated");
  std::string weakest;
  for (const int distance : {100, 500, 200, 400}) {
    // A client of its own for each rival leaves Cloud() logged out; the distance doubles as the
    // device id, so the four are different accounts. The first of them, with 100, is the weakest.
    Client rival;
    rival.titleId = "T";
    const auto login = ASK(LoginResult, rival, LoginWithAndroidDeviceID, std::to_string(distance));
    if (weakest.empty()) weakest = login.result->PlayFabId;
    ASSERT_TRUE(ASK(EmptyResult, rival, UpdatePlayerStatistic, "D", distance).result);
  }
  LogIn(services);
  // A player without a score gets a page with just their own entry, at 0.
  EXPECT_THAT(ValuesOf(ASK(GetLeaderboardResult, Cloud(), LoadLeaderboardAroundPlayer, "D", 3)), ElementsAre(0));

  // The later 50 does not replace the 300. The board is now 500, 400, 300, 200, 100: the player is
  // in the middle of a page of three, at position 2 counted from zero.
  for (const int distance : {300, 50}) ASSERT_TRUE(ASK(EmptyResult, Cloud(), SubmitScore, "D", distance).result);
  EXPECT_THAT(ValuesOf(ASK(GetLeaderboardResult, Cloud(), LoadLeaderboard, "D", 2)), ElementsAre(500, 400));
  const auto around = ASK(GetLeaderboardResult, Cloud(), LoadLeaderboardAroundPlayer, "D", 3);
  ASSERT_THAT(ValuesOf(around), ElementsAre(400, 300, 200));
  EXPECT_EQ(around.result->Leaderboard[1].Position, 2);
  EXPECT_EQ(around.result->Leaderboard[1].DisplayName, Cloud().DisplayName);
  // Around the last player the page moves up instead of coming back short.
  EXPECT_THAT(ValuesOf(ASK(GetLeaderboardResult, Cloud(), LoadLeaderboardAroundPlayer, "D", 3, weakest)),
              ElementsAre(300, 200, 100));
  // A statistic nobody has posted to is an empty page, not an error.
  EXPECT_THAT(ValuesOf(ASK(GetLeaderboardResult, Cloud(), LoadLeaderboard, "other", 5)), ElementsAre());
}

TEST_P(OverEitherWire, EveryOtherServiceAnswersAtTheStart) {
  LogWatch& log = services.app.log;
  for (const char* line : {"Synced time", "Country=US, Language=en-US, Success=True", "Remote data loaded",
                           "Anonymous sign-in succeeded", "Events enabled in CMS = True"}) {
    EXPECT_TRUE(services.Wait([&] { return log.Count(line) == 1; })) << line;
  }
  FirebaseManager& firebase = *FirebaseManager::Instance;
  ASSERT_NE(firebase.FirebaseTokenId, "");
  EXPECT_EQ(log.Count(firebase.FirebaseTokenId), 0);
  // Emptied so that a token seen later can only come from the fetch that follows.
  firebase.FirebaseTokenId.clear();
  firebase.FetchFirebaseTokenId();
  firebase.SendFTUEEvent("v1", 2, "jump");
  EXPECT_TRUE(services.Wait([&] { return log.Count("Event 'ftue' sent") == 1 && !firebase.FirebaseTokenId.empty(); }));
  for (const char* path : {"/mp/collect", "/api/v1/launch", "authTokens:generate"}) {
    EXPECT_TRUE(services.Wait([&] { return services.Requests(path).size() == 1; })) << path;
  }
  // The reporting service gets the event by a request of its own, which may come in after the others.
  EXPECT_TRUE(services.Wait([&] {
    return std::ranges::any_of(services.Bodies("/v1/events"), [](const Json& body) { return body["name"] == "ftue"; });
  }));
}

TEST_P(OverEitherWire, ABadReplyGoesToTheErrorPathAndChangesNothing) {
  LogIn(services);
  const std::string id = Cloud().PlayFabID;
  std::string manyMembers = "{";
  // 200,000 members, each with a comma after it; the list below closes the object with "code":
  // 200.
  for (int i = 0; i < 200'000; ++i) manyMembers += fmt::format("\"{}\":0,", i);
  // From nothing at all to replies that are nearly right: wrong types, a text cut off in the
  // middle, arrays 100,000 deep, a body of 9 MiB, and refusals with an empty detail or no JSON.
  // Two carry a complete ticket next to a broken member, and must not be taken in part.
  const WebReply replies[] = {
      {200, {}, ""},
      {200, {}, "<html>Welcome to the hotel</html>"},
      {200, {}, "[]"},
      {200, {}, "{}"},
      {200, {}, R"({"code": 200, "data": 7})"},
      {200, {}, R"({"code": 200, "data": {"SessionTicket": "stolen", "PlayFabId": 7}})"},
      {200, {}, R"({"code": 200, "data": {"SessionTicket": "stolen", "PlayFabId": "A", "EntityToken": []}})"},
      {200, {}, R"({"code": 200, "data": {"SessionTicket": "sto)"},
      {200, {}, R"({"code": 200, "data": )" + std::string(100'000, '[') + std::string(100'000, ']') + "}"},
      {200, {}, manyMembers + R"("code": 200})"},
      {200, {}, std::string(9 << 20, ' ')},
      {400, {}, R"({"error": "InvalidParams", "errorDetails": {"Email": []}})"},
      {502, {}, "Bad gateway"}};
  for (const WebReply& reply : replies) {
    services.Answer("LoginWithEmailAddress", reply);
    const auto outcome = ASK(LoginResult, Cloud(), LoginWithEmail, kEmail, kPassword);
    ASSERT_TRUE(outcome.error) << reply.body.substr(0, 80);
    // Whatever the reply, there is some text to show, and a ticket found in it is not quoted in
    // the report.
    EXPECT_NE(outcome.error->ShortReport(), "");
    EXPECT_THAT(outcome.error->FullReport(), testing::Not(HasSubstr("stolen")));
  }
  // The earlier login still works, so no reply has replaced its ticket.
  EXPECT_EQ(ASK(GetAccountInfoResult, Cloud(), GetAccountInfo).result->AccountInfo.PlayFabId, id);

  // Each of these would otherwise read as an account without a cloud copy, which the game answers by uploading.
  const char* const unread[] = {R"({"Data": {"save": "bare"}})",
                                R"({})",
                                R"({"Data": null})",
                                R"({"Data": []})",
                                R"({"Data": {"save": {}}})",
                                R"({"Data": {"save": {"Value": null, "LastUpdated": "x"}}})",
                                R"({"Data": {"save": {"Value": 788}}})"};
  for (const char* data : unread) {
    // Doubled braces are literal ones for fmt, and the single pair takes data: {"Data": []} gives
    // {"code": 200, "data": {"Data": []}}.
    services.Answer("GetUserData", WebReply{200, {}, fmt::format(R"({{"code": 200, "data": {}}})", data)});
    EXPECT_EQ(ASK(GetUserDataResult, Cloud(), GetPlayerTitleData).ErrorName(), "UnreadableReply") << data;
  }
  services.Answer("GetUserData", WebReply{200, {}, R"({"code": 200, "data": {"Data": {"other": {}}}})"});
  EXPECT_EQ(ASK(GetUserDataResult, Cloud(), GetPlayerTitleData).result->Data.at("other").Value, "")
      << "only the save must have a text";
  services.Answer("GetUserData", WebReply{200, {}, R"({"code": 200})"});
  EXPECT_TRUE(ASK(GetUserDataResult, Cloud(), GetPlayerTitleData).error);
  // The call itself succeeds with 200 and the function's own failure lies inside the data; it must
  // still come out as an error.
  services.Answer("ExecuteFunction",
                  WebReply{200, {}, R"({"code": 200, "data": {"Error": {"Error": "Crashed", "Message": "No."}}})"});
  EXPECT_EQ(ASK(EmptyResult, Cloud(), DeleteMasterPlayerAccount).ErrorName(), "Crashed");
}

TEST(Cloud, RefusesAtOnceWhileOfflineOrLoggedOut) {
  ServicesApp services;
  std::vector<std::string> refusals;
  const auto refused = [&](const PlayFabError& error) { refusals.push_back(error.ShortReport()); };
  services.ForgetRequests();
  // The probe has not answered yet: these calls must be turned away without a request.
  Cloud().LoginWithEmail(kEmail, kPassword, {}, refused);
  Cloud().SubmitScore("D", 1, {}, refused);
  Cloud().UpdatePlayerName("Ranger", "ABC");
  EXPECT_EQ(Cloud().PlayFabID + Cloud().DisplayName, "");
  EXPECT_TRUE(services.Requests("").empty());

  ASSERT_TRUE(services.Wait(BrondelInternetChecker::IsConnected));
  // The probe's own request is dropped here, so that the last check sees just the two calls below.
  services.ForgetRequests();
  Cloud().SetPlayerTitleData({{"save", "{}"}}, {}, refused);
  Cloud().UpdatePlayerDisplayName([] { ADD_FAILURE(); });
  EXPECT_THAT(refusals, ElementsAre("No Internet.", "No Internet or user not logged in."));
  EXPECT_TRUE(services.Requests("").empty());
}

TEST(Cloud, OnlyANamelessPlayerIsRenamed) {
  ServicesApp services;
  LogIn(services);
  // Only the exact default counts as nameless: Player gets the first six characters of the id,
  // player is kept.
  for (const auto& [given, expected] : TextPairs{{"player", "player"}, {"Player", "Player_ABCDEF"}}) {
    Cloud().UpdatePlayerName(given, "ABCDEF0123");
    services.app.Step(2);
    EXPECT_EQ(Preferences::GetString("DISPLAY_NAME"), expected);
  }
}

// A 4 MB display name was logged and stored whole. Names are held to the service's own limits where the reply is read.
TEST(Cloud, NamesFromTheServiceAreHeldToItsLimits) {
  ServicesApp services;
  LogIn(services);
  std::string huge;
  while (huge.size() < (4 << 20)) huge += "Æ🐦";
  // Characters are counted, not bytes: the first 25 are 13 Æ of two bytes and 12 🐦 of four, 74
  // bytes in all. A cut by bytes could split one.
  const std::string cut = Utf8::Encode(std::u32string(Utf8::Decode(huge)).substr(0, 25));
  const auto data = [](const Json& data) { return WebReply{200, {}, Json{{"code", 200}, {"data", data}}.dump()}; };

  services.Answer("GetAccountInfo",
                  data({{"AccountInfo", {{"PlayFabId", "A1"}, {"TitleInfo", {{"DisplayName", huge}}}}}}));
  Cloud().UpdatePlayerDisplayName();
  ASSERT_TRUE(services.Wait([&] { return Cloud().DisplayName == cut; }));
  EXPECT_EQ(Preferences::GetString("DISPLAY_NAME"), cut);
  EXPECT_EQ(services.app.log.Count("The reply held 1 display name longer than the service's 25 characters"), 1);
  EXPECT_EQ(services.app.log.Lines("Player logged in as: ").back(), "Player logged in as: " + cut + " | PlayFabID: A1");

  services.Answer("UpdateUserTitleDisplayName", data({{"DisplayName", huge}}));
  Cloud().UpdatePlayerName("", "A1");
  ASSERT_TRUE(services.Wait([&] { return services.app.log.Count("The player's display name is now: " + cut) > 0; }));
  EXPECT_EQ(Preferences::GetString("DISPLAY_NAME"), cut);
  EXPECT_EQ(services.app.log.Count("longer than the service's 25 characters"), 2);

  const Json entry = {{"PlayFabId", "B2"}, {"StatValue", 5}, {"Position", 0}};
  Json board = Json::array({entry, entry, entry});
  // Far over the limit, at the limit and one past it: 25 is kept, 26 is cut, and the two cuts
  // share one log line.
  board[0]["DisplayName"] = huge;
  board[1]["DisplayName"] = std::string(25, 'n');
  board[2]["DisplayName"] = std::string(26, 'n');
  services.Answer("GetLeaderboard", data({{"Leaderboard", board}}));
  const auto page = ASK(GetLeaderboardResult, Cloud(), LoadLeaderboard, "D", 3).result.value().Leaderboard;
  EXPECT_EQ(page.at(0).DisplayName, cut);
  EXPECT_EQ(page.at(1).DisplayName, std::string(25, 'n'));
  EXPECT_EQ(page.at(2).DisplayName, std::string(25, 'n'));
  EXPECT_EQ(services.app.log.Count("The reply held 2 display names longer than the service's 25 characters"), 1);

  // User names have a lower limit, 20. One cut in each of two replies gives the count of 2 below.
  const std::string cutUsername = Utf8::Encode(std::u32string(Utf8::Decode(huge)).substr(0, 20));
  services.Answer("GetAccountInfo", data({{"AccountInfo", {{"PlayFabId", "A1"}, {"Username", huge}}}}));
  EXPECT_EQ(ASK(GetAccountInfoResult, Cloud(), GetAccountInfo).result.value().AccountInfo.Username, cutUsername);
  services.Answer("AddUsernamePassword", data({{"Username", huge}}));
  const auto added = ASK(AddUsernamePasswordResult, Cloud(), AddUsernamePassword, kEmail, "ranger", kPassword);
  EXPECT_EQ(added.result.value().Username, cutUsername);
  EXPECT_EQ(services.app.log.Count("The reply held 1 user name longer than the service's 20 characters"), 2);

  // A player id cannot be cut without naming another player: such a reply is refused.
  board[0]["PlayFabId"] = std::string(65, 'F');
  services.Answer("GetLeaderboard", data({{"Leaderboard", board}}));
  // One overlong id refuses the whole page, though the ids of the other two entries are short
  // enough.
  EXPECT_EQ(ASK(GetLeaderboardResult, Cloud(), LoadLeaderboard, "D", 3).ErrorName(), "UnreadableReply");
  services.Answer("LoginWithEmailAddress", data({{"PlayFabId", huge}, {"SessionTicket", "T"}}));
  EXPECT_EQ(ASK(LoginResult, Cloud(), LoginWithEmail, kEmail, kPassword).ErrorName(), "UnreadableReply");
  EXPECT_EQ(Cloud().PlayFabID, "A1");
}

// What the account screen shows of a refusal: a popup's worth of the service's message or of its first detail.
TEST(Cloud, AnErrorShownToThePlayerIsHeldToAFewSentences) {
  ServicesApp services;
  LogIn(services);
  std::string huge;
  while (huge.size() < (1 << 20)) huge += "Æ🐦 ";
  const auto refusal = [](const Json& error) {
    Json body = {{"code", 400}, {"status", "BadRequest"}};
    body.update(error);
    return WebReply{400, {}, body.dump()};
  };
  // Without details the message is shown; with them it is the first detail, not the general
  // message and not "second".
  for (const Json& error : {Json{{"error", "EmailAddressNotAvailable"}, {"errorMessage", huge}},
                            Json{{"error", "InvalidParams"},
                                 {"errorMessage", "Invalid input parameters"},
                                 {"errorDetails", {{"Email", {huge, "second"}}}}}}) {
    services.Answer("AddUsernamePassword", refusal(error));
    const auto outcome = ASK(AddUsernamePasswordResult, Cloud(), AddUsernamePassword, kEmail, "ranger", kPassword);
    ASSERT_TRUE(outcome.error);
    const std::string shown = outcome.error->ShortReport();
    // One character more than the limit, for the ellipsis that marks the cut.
    ASSERT_EQ(Utf8::Length(shown), Clients::PlayFab::kShortReportLength + 1) << error["error"];
    EXPECT_EQ(shown, std::string(Utf8::Prefix(huge, Clients::PlayFab::kShortReportLength)) + "…");
  }
}

// The report of a refusal has a line for each detail, and none of the service's: its line breaks and terminal codes
// wrote "exception: FORGED LINE" as a line of the log, and cleared the screen it was read on.
TEST(Cloud, AReportOfARefusalHasLinesOfItsOwnOnly) {
  ServicesApp services;
  LogIn(services);
  services.app.log.AllowError("/Client/GetLeaderboardAroundPlayer");
  const std::string forged = "\nexception: FORGED LINE from the server\x1b[2J\x07\r";
  // The line breaks, the escape sequence and the bell must reach the log as this visible text.
  const std::string quoted = "\\nexception: FORGED LINE from the server\\x1b[2J\\x07\\r";
  const Json refusal = {
      {"code", 400},
      {"error", "InvalidParams"},
      {"errorMessage", "Bad" + forged},
      {"errorDetails", {{"StatisticName", {"first" + forged, "second"}}, {"Zone", {std::string(1 << 20, 'x')}}}}};
  services.Answer("GetLeaderboardAroundPlayer", WebReply{400, {}, refusal.dump()});
  Cloud().GetScore("D", "A1", {});
  ASSERT_TRUE(services.Wait([&] { return services.app.log.Count("/Client/GetLeaderboardAroundPlayer") > 0; }));
  const std::string report = services.app.log.Lines("/Client/GetLeaderboardAroundPlayer").at(0);
  const std::string lines = "/Client/GetLeaderboardAroundPlayer: InvalidParams: Bad" + quoted +
                            "\n  StatisticName: first" + quoted + "\n  StatisticName: second\n  Zone: xxx";
  EXPECT_EQ(report.substr(0, lines.size()), lines);
  // One line break for each detail: two for StatisticName and one for Zone.
  EXPECT_EQ(std::ranges::count(report, '\n'), 3);
  // The size in the note is that of the text as it came, before escaping and without the indents:
  // 1,048,576 for the x's and 194 for the rest, with forged counted as 45 bytes both times.
  EXPECT_THAT(report, testing::EndsWith("x… (cut: 1,048,770 bytes in all)"));
  // Three detail lines are indented by two spaces each, which comes on top of the quoted bytes.
  const size_t indents = 3 * 2;
  EXPECT_EQ(report.size(), Log::kQuotedBytes + indents + std::string_view("… (cut: 1,048,770 bytes in all)").size());
  ExpectEveryLineSound(services.app.log, "exception: FORGED");
}

TEST(StandIn, AFailedCallChangesNothingAndADamagedFileIsSetAside) {
  ServicesApp services;
  LogIn(services);
  // Borrows a real request for its headers, so that the changed one is sent as the logged-in
  // player.
  WebRequest request = services.Requests("GetAccountInfo").at(0);
  request.url = std::string(Clients::kStandInAddress) + "/Client/UpdateUserData";
  // The first key is valid and the second is not: a store that wrote as it went would keep good.
  request.body = R"({"Data": {"good": "text", "bad": 7}})";
  const auto reply = Web::Fetch(request);
  // Waiting for this answer also gives the earlier fetch time to finish before its result is read.
  EXPECT_TRUE(ASK(GetUserDataResult, Cloud(), GetPlayerTitleData).result->Data.empty());
  EXPECT_EQ(reply.Result().status, 400);

  TestApp& app = services.app;
  services.Quit();
  const std::string rubbish(5000, 'x');
  // Written while the app is down, for the next launch to find. That launch must get a login
  // through all the same and leave these bytes under another name.
  Files::Replace(app.DataFolder() / "stand_in.sqlite", rubbish);
  app.Relaunch();
  LogIn(services);
  EXPECT_EQ(Files::Read(app.DataFolder() / "stand_in.sqlite.unreadable", kTestFileBytes), rubbish);
}

// The stand-in's file is read as it is found, and may hold any number of keys for an account. Each one added by a
// search of those before it, these would take twenty minutes.
TEST(StandIn, AnswersWithManyKeysAndAskedNamesInOnePass) {
  constexpr int kKeys = 600'000;
  const TempFolder folder;
  const std::filesystem::path file = folder.Path() / "title.sqlite";
  const Clients::Local::Title::TitleData titleData = {{"news", "on"}, {"prices", "7"}};
  std::string ticket, player;
  // Takes ticket by reference: empty for the logins, and the real one in the later calls once it
  // has been set.
  const auto ask = [&ticket](Clients::Local::Title& title, const std::string& path, const Json& body) {
    const WebRequest request =
        Clients::JsonPost(std::string(Clients::kStandInAddress) + path, body, {{"X-Authorization", ticket}});
    return ParseJson(title.Answer(path, request).body, {})["data"];
  };
  const Json login = {{"TitleId", "T"}, {"AndroidDeviceId", "a device"}, {"CreateAccount", true}};
  {
    // Makes the file and the account, and is closed by its block before the database is opened
    // directly.
    Clients::Local::Title title(file, titleData);
    player = ask(title, "/Client/LoginWithAndroidDeviceID", login)["PlayFabId"];
  }
  {
    Clients::Local::Database database(file, "SELECT 1;");
    // Fills the table in one statement: n counts from 1 up to the first parameter, 600,000, and
    // the second gives the player for each row.
    database.Run(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
        "INSERT INTO user_data SELECT ?, 'key' || i, 'value' || i FROM n",
        {int64_t{kKeys}, player});
  }
  Clients::Local::Title title(file, titleData);
  ticket = ask(title, "/Client/LoginWithAndroidDeviceID", login)["SessionTicket"];
  const Json all = ask(title, "/Client/GetUserData", Json::object())["Data"];
  ASSERT_EQ(all.size(), size_t{kKeys});
  EXPECT_EQ(all["key404321"]["Value"], "value404321");

  // A request is at most 20,000 names and values, so that is the longest list of names that it can ask for.
  Json names = Json::array();
  // Just the multiples of 1000 exist as keys: key1000 to key19000, 19 of 19,000. The added prices
  // is title data, so it is found there and not among the player's.
  for (int i = 1; i <= 19'000; ++i) names.push_back(fmt::format("{}{}", i % 1000 ? "absent" : "key", i));
  names.push_back("prices");
  EXPECT_EQ(ask(title, "/Client/GetUserData", {{"Keys", names}})["Data"].size(), 19u);
  EXPECT_EQ(ask(title, "/Client/GetTitleData", {{"Keys", names}})["Data"].dump(), R"({"prices":"7"})");
  EXPECT_EQ(ask(title, "/Client/GetTitleData", Json::object())["Data"].dump(), R"({"news":"on","prices":"7"})");
}

TEST(ConnectionWatcher, ShowsTheIconWhileOfflineThenLogsInOnce) {
  ServicesApp services(Failing("/generate_204"));
  InternetManager::Instance->canCheckInternet = true;
  services.app.RunFor(1);
  EXPECT_TRUE(InternetManager::Instance->noWifiImage->ActiveSelf());
  EXPECT_FALSE(Cloud().IsLoggedInToPlayFab);

  // Takes the failing answer away, after which the watcher finds the connection by itself and logs
  // in.
  services.Answer("", std::nullopt);
  services.app.RunFor(12);
  EXPECT_FALSE(InternetManager::Instance->noWifiImage->ActiveSelf());
  EXPECT_NE(Cloud().DisplayName, "");
  // Asks for another check while logged in; the counts of 1 below show that it does not log in
  // again.
  InternetManager::Instance->canCheckInternet = true;
  services.app.Step(3);
  EXPECT_EQ(services.Requests("LoginWithAndroidDeviceID").size(), 1u);
  EXPECT_EQ(services.Requests("GetAccountInfo").size(), 1u);
}

TEST(ConnectionWatcher, FetchesTheIdAfterALoginThatBeatTheProbe) {
  ServicesApp services(Failing("/generate_204"));
  Cloud().Login([](const LoginResult&) {
    Cloud().IsLoggedInToPlayFab = true;
    Cloud().UpdatePlayerDisplayName();
  });
  services.app.RunFor(1);
  // The state this test is about: the login went through without the probe, but no id was fetched.
  ASSERT_TRUE(Cloud().IsLoggedInToPlayFab && Cloud().PlayFabID.empty());
  InternetManager::Instance->canCheckInternet = true;
  services.Answer("", std::nullopt);
  EXPECT_TRUE(services.Wait([] { return !Cloud().PlayFabID.empty(); }));
}

TEST(SignIn, GivesUpAfterThreeTimeOutsAndTriesAgainLater) {
  TestApp app([](AppOptions& options, Backends& backends) {
    options.settings = Data::Parse(R"({"signIn": {"address": "https://example.org", "projectId": "p"}})", "the test");
    dynamic_cast<NullNetwork&>(*backends.network).silent = true;
  });
  app.log.ExpectError("All 3 attempts failed. Giving up.");
  const auto first = Spawn(BrondelCorvaneServices::GetUserId());
  const auto second = Spawn(BrondelCorvaneServices::InitializeAndSignInAsync({}));
  ASSERT_TRUE(app.RunUntil([&] { return first.IsDone() && second.IsDone(); }, 40));
  // Three attempts of 10 seconds with two pauses of 2 make 34. Both calls share them, or there
  // would be six time-outs.
  EXPECT_NEAR(Time::Now(), 3 * 10 + 2 * 2, 0.3);
  EXPECT_EQ(app.log.Count("Timed out after 10s."), 3);
  // With no sign-in the id is still a text of 36 characters, the length of a UUID, while the other
  // call reports false.
  EXPECT_EQ(first.Result().size(), 36u);
  EXPECT_FALSE(second.Result());

  using Option = BrondelCorvaneServices::eSignInOption;
  EXPECT_FALSE(Spawn(BrondelCorvaneServices::InitializeAndSignInAsync(static_cast<Option>(9))).Result());
  // The earlier failure is not final: with a reply in place, a new call gets the service's id.
  Web::Route("https://example.org", [](const auto&) { return WebReply{200, {}, R"({"playerId": "P1"})"}; });
  const auto third = Spawn(BrondelCorvaneServices::GetUserId());
  app.Step(5);
  EXPECT_EQ(third.Result(), "P1");
}

TEST(SignIn, TheStandInKnowsTheAnonymousPlayerAgainAndVouchesForNoOther) {
  ServicesApp services;
  const auto userId = [&] {
    const auto id = Spawn(BrondelCorvaneServices::GetUserId());
    services.app.RunFor(1);
    return id.Result();
  };
  const std::string id = userId();
  services.app.Relaunch();
  EXPECT_EQ(userId(), id);

  services.app.log.ExpectError("Giving up");
  const auto google = Spawn(BrondelCorvaneServices::SignInWithGoogleAsync("forged"));
  // Long enough for three refusals and the pauses of 2 seconds between them.
  services.app.RunFor(5);
  EXPECT_FALSE(google.Result());
  EXPECT_EQ(services.app.log.Count("Auth failed: Only anonymous"), 3);
}

}  // namespace
}  // namespace Testing
