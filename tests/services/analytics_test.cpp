/*
 * Sends analytics events through the game's managers and reads what each provider was sent from
 * the requests that ServicesApp records. An event can go to three places in different forms:
 * Firebase, the maker's own service and ByteBrew. Most tests use StartedAnalytics, which lets the
 * start-up traffic pass and forgets it, so that what they read is their own. The two tests at the
 * end build a TestApp themselves.
 */
#include <gmock/gmock.h>

#include "engine/net/identity.h"
#include "services/analytics/analytics_manager.h"
#include "services/analytics/firebase_manager.h"
#include "services/analytics/providers.h"
#include "support/services_app.h"

namespace Testing {
namespace {

using namespace Uvro;
using namespace BrondelEngine::Analytics;
using namespace std::chrono_literals;
using testing::ElementsAre;
using testing::EndsWith;
using testing::HasSubstr;

constexpr const char* kMakerEvents = "/corvane-test-events";
constexpr const char* kByteBrewEvents = "/v1/events";

FirebaseManager& Firebase() { return *FirebaseManager::Instance; }

AnalyticsSettingsExtension& SettingsPage() {
  return *BrondelEngine::ProjectSettings::GetExtension<AnalyticsSettingsExtension>();
}

std::vector<std::string> Column(const std::vector<Json>& bodies, const char* member) {
  std::vector<std::string> texts;
  // A missing member reads as an empty text, so "" in an expected column can mean either.
  for (const Json& body : bodies) texts.push_back(body.value(member, ""));
  return texts;
}

class StartedAnalytics : public testing::Test {
 protected:
  StartedAnalytics() {
    // This second is what the first session length below measures; the requests made in it are
    // forgotten.
    app.RunFor(1);
    services.ForgetRequests();
  }
  // Takes the first event of the newest request, so something must have been sent to Firebase
  // before.
  Json LastFirebaseEvent() { return services.Bodies("/mp/collect").back()["events"][0]; }

  ServicesApp services;
  TestApp& app = services.app;
};

TEST_F(StartedAnalytics, AnEventCarriesTheCommonParametersToFirebaseAndTheDefaultsToTheMaker) {
  // The clock starts at 12:00 UTC on 15 June 2025; 13 hours ahead that is 01:00 on the 16th, which
  // the date and hour must show. The session id, 1749988800, is the start in UTC seconds and is
  // not shifted.
  app.Clock().localOffset = 13h;
  Firebase().SendMatchEvent("m1", "", "forest_1", 12, 3, 450, "Won", 99, "{a,b,c}");

  Json event = LastFirebaseEvent();
  EXPECT_NEAR(event["params"]["timestamp"].get<double>(), 1749988801000, 20);
  // The two members that depend on timing are taken out, so that the rest can be compared whole
  // and an extra parameter would fail.
  event["params"].erase("timestamp");
  event["params"].erase("engagement_time_msec");
  const Json expected = {{"activity_date", "16/06/2025 00:00:00"},
                         {"activity_hour", 1},
                         {"session_id", 1749988800},
                         {"session_number", 0},
                         {"user_id", DeviceAnalyticsId()},
                         {"match_id", "m1"},
                         {"game_tier", ""},
                         {"game_level", "forest_1"},
                         {"score", 12},
                         {"distance", 450},
                         {"end_reason", "Won"},
                         {"wallet_post_match", 99},
                         {"loadout", "{a,b,c}"}};
  EXPECT_EQ(event, (Json{{"name", "match"}, {"params", expected}}));

  const Json maker = services.Bodies(kMakerEvents).at(0);
  EXPECT_EQ(maker["project_id"], "PELLOWIN");
  EXPECT_EQ(maker["event_data"]["country"], "US");
  EXPECT_EQ(maker["event_data"]["average_fps"], 60);
  EXPECT_EQ(maker["event_data"]["score"], 12);
  EXPECT_FALSE(maker["event_data"].contains("session_number"));
  EXPECT_THAT(services.Bodies(kByteBrewEvents).at(0)["value"], EndsWith(";wallet_post_match=99;loadout={a,b,c}"));
}

TEST_F(StartedAnalytics, FirebaseGetsAtMostAHundredWholeCharactersOfAText) {
  std::string link;
  // Each é is two bytes in UTF-8, so the 100 characters kept of 150 are 200 bytes of 300.
  for (int i = 0; i < 150; ++i) link += "é";
  Firebase().SendCTAEvent("c1", FirebaseManager::CTA_EVENT::cta_shown, link,
                          FirebaseManager::SCREEN_LOCATION::startup_screen);
  const Json params = LastFirebaseEvent()["params"];
  EXPECT_EQ(params["cta_link"], link.substr(0, 200));
  EXPECT_EQ(params["cta_id"], "c1");
  EXPECT_EQ(services.Bodies(kMakerEvents).back()["event_data"]["cta_link"], link) << "only Firebase has the limit";
}

TEST_F(StartedAnalytics, ASessionIsMeasuredFromTheInitEventOrElseFromTheStart) {
  Firebase().SendSessionEvent(0);
  EXPECT_NEAR(LastFirebaseEvent()["params"]["session_length"].get<double>(), 1, 0.05);
  Firebase().SendInitEvent(7);
  EXPECT_THAT(services.Bodies(kByteBrewEvents).back()["value"], HasSubstr("x960;country=;language="));
  EXPECT_EQ(services.Bodies(kMakerEvents).back()["event_data"]["wallet_coin"], "7");
  // The init event moved the starting point: the length is 3 seconds, not the 4 since the start.
  app.RunFor(3);
  Firebase().SendSessionEvent(0);
  EXPECT_NEAR(LastFirebaseEvent()["params"]["session_length"].get<double>(), 3, 0.05);
}

TEST_F(StartedAnalytics, OnlyALongAbsenceBeginsANewSession) {
  Firebase().SendClientInitEvent();
  EXPECT_EQ(LastFirebaseEvent()["params"]["client_game_version"], "1.0.0.305");
  EXPECT_EQ(LastFirebaseEvent()["params"]["device_language"], "English");
  for (const auto& [absence, isNew] : {std::pair(29min, false), std::pair(31min, true)}) {
    App::SetFocused(false);
    app.Step();
    // The absence is made by moving the clock while the app is out of focus. 29 minutes keep the
    // session, 31 begin another.
    app.Clock().start += absence;
    App::SetFocused(true);
    Firebase().GetSessionInstanceIdAsync();
    app.Step(2);
    EXPECT_EQ(Firebase().CurrentSessionId != Firebase().lastSessionId, isNew);
  }
}

TEST_F(StartedAnalytics, EachErrorIsReportedOnceFromWhicheverThread) {
  app.log.ExpectError("oops");
  // Logged before tracking is switched on, so it must not show up among the events.
  Log::Error("oops while switched off");
  app.Step(2);
  SettingsPage().trackErrorLogs = true;
  Log::Warning("only a warning");
  Log::Error("oops here");
  // The join comes before the next step, so the order of the two reports is fixed.
  std::thread([] { Log::Error("oops there"); }).join();

  // The provider's own failure must not become a further event.
  app.log.ExpectError("Failed to send event 'error_event': HTTP 500");
  services.Answer(kMakerEvents, WebReply{500});
  app.Step(5);
  EXPECT_THAT(Column(services.Bodies(kByteBrewEvents), "value"),
              ElementsAre("message=oops here;stack_trace=n/a;context=Error;version=1.0.0", HasSubstr("oops there")));
}

TEST_F(StartedAnalytics, ProvidersGiveEachKindOfCallItsOwnForm) {
  BrondelAnalytics::AddDefaultParam("team", "first");
  // The first value given for a name stays, hence team=first below.
  BrondelAnalytics::AddDefaultParam("team", "second");
  BrondelAnalytics::SendCustomEvent("e", {}, 1.5f);
  EXPECT_TRUE(BrondelAnalytics::TrackProgression(BrondelAnalytics::eTrackingProgress::Failed, "forest", "3", "x"));
  BrondelAnalytics::SendResourceEvent(BrondelAnalytics::eResourceFlowType::Sink, "Feathers", 70, "seed", "rimu");
  // Goes to ByteBrew directly, hence its fourth value against the maker's three names. Without
  // parameters the value is empty.
  ByteBrewAnalytics().SendCustomEvent("bare", nullptr, std::nullopt);

  EXPECT_THAT(Column(services.Bodies(kMakerEvents), "event_name"),
              ElementsAre("e", "progression_event", "resource_event"));
  EXPECT_THAT(Column(services.Bodies(kByteBrewEvents), "value"),
              ElementsAre(EndsWith(";team=first;floatValue=1.5"), "progress=Failed;stage=3;value=n/a",
                          "flow_type=Sink;currency=Feathers;amount=70;item_type=seed;item_id=rimu", ""));
}

TEST_F(StartedAnalytics, RemoteValuesOutlastAFailedFetch) {
  const auto relaunchWith = [&](std::string body) {
    // Set before the relaunch, because the fetch is made at launch.
    services.Answer("firebase:fetch", WebReply{200, {}, std::move(body)});
    app.Relaunch();
    app.RunFor(0.5);
    return RemoteConfig::GetBoolean(FirebaseManager::kShortTutorial);
  };
  EXPECT_TRUE(RemoteConfig::GetBoolean(FirebaseManager::kShortTutorial));
  EXPECT_FALSE(relaunchWith(R"({"state": "UPDATE", "entries": {"short_tutorial": "false"}})"));
  // The answer did not hold this key, so its default still applies.
  EXPECT_TRUE(RemoteConfig::GetBoolean(FirebaseManager::kAutoSplashScreen));
  app.log.ExpectError("FetchComplete was unsuccessful\nLastFetchStatus: Failure");
  // False is not the default, so reading it after these replies shows that the last fetched value
  // was kept over the relaunch.
  for (const char* body : {"<html>", "{}", R"({"state": "UPDATE", "entries": 1})", R"({"state": "NO_CHANGE"})"}) {
    EXPECT_FALSE(relaunchWith(body)) << body;
  }
  // An empty configuration, unlike a failure, drops the stored value and brings the default back.
  EXPECT_TRUE(relaunchWith(R"({"state": "EMPTY_CONFIG"})"));
}

TEST_F(StartedAnalytics, FirebaseDoesNotStartWithAnAddressButNoKeys) {
  app.log.ExpectError("Could not resolve all Firebase dependencies: UnavailableInvalid");
  services.settings["firebase"]["analyticsAddress"] = "https://example.org";
  app.Relaunch();
  app.RunFor(0.5);
  EXPECT_FALSE(Firebase().FirebaseInitialized);
  EXPECT_EQ(Firebase().CurrentSessionId, -1);
}

TEST_F(StartedAnalytics, TheMakerHearsNothingUnlessItsAnswerIsTheBooleanTrue) {
  services.settings["functions"]["apiKey"] = "anon-key";
  // The text "true" and a bare true do not count either: the member must be there and be a
  // boolean.
  for (const char* answer : {R"({"enabled": "true"})", R"({"enabled": false})", "{}", "true", "<html>"}) {
    services.Answer("events_enabled", WebReply{200, {}, answer});
    app.Relaunch();
    services.ForgetRequests();
    app.RunFor(0.5);
    BrondelAnalytics::SendCustomEvent("e");
    EXPECT_TRUE(services.Requests(kMakerEvents).empty()) << answer;
  }
  // From the last round, since each one forgets the requests before it.
  const WebRequest check = services.Requests("events_enabled").at(0);
  EXPECT_EQ(check.body, R"({"project_id":"pellowin"})");
  EXPECT_EQ(check.Header("Authorization"), "Bearer anon-key");
  EXPECT_EQ(app.log.Count("anon-key"), 0);
}

TEST(Analytics, CallsBeforeTheStartAreReplayedInOrderAheadOfTheFirstLaunch) {
  // Declared before app, and so destroyed after it: the route still writes session_end into it
  // when the app quits.
  std::vector<std::string> names;
  TestApp app([&](AppOptions& options, Backends&) {
    options.beforeFirstScene.push_back([&] {
      Web::Route(Clients::AddressOf("byteBrew.address") + kByteBrewEvents, [&](const WebRequest& request) {
        names.push_back(Json::parse(request.body)["name"]);
        return WebReply{200};
      });
    });
    AddStartUpHooks(options);
  });
  BrondelAnalytics::SendCustomEvent("one");
  // Reports false before the start, though the call is kept and replayed.
  EXPECT_FALSE(BrondelAnalytics::TrackProgression({}, "two", "", ""));
  app.Step(3);
  EXPECT_TRUE(names.empty());

  // Events start to flow once a scene loads this system: the session opens, the kept calls follow
  // in order, and the first launch comes after them.
  app.Load(R"([{"BrondelSystems": {"systemToggleDict": ["BrondelAnalytics"]}}])");
  app.Quit();
  EXPECT_THAT(names, ElementsAre("session_start", "one", "two", "first_launch", "session_end"));
}

TEST(Analytics, TheOlderManagerIsMadeOnceAndTheFirstStays) {
  TestApp app;
  const AnalyticsManager* first = &AnalyticsManager::Instance();
  Make<AnalyticsManager>();
  // The second manager is gone after a step; the first remains the instance.
  app.Step();
  EXPECT_EQ(&AnalyticsManager::Instance(), first);
  EXPECT_EQ(FindComponents<AnalyticsManager>().size(), 1u);
}

}  // namespace
}  // namespace Testing
