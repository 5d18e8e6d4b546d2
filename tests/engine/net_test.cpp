/*
 * Exercises requests, URLs, dates, stored credentials and the device id as the game uses them. Web
 * tests either answer from routes inside the app or swap in the real network and talk to a
 * loopback server, with helpers that wait in real time for a result. The credential and device
 * tests relaunch the app to see what outlives a launch, and search the data folder for text that
 * must not, or must, be there.
 */
#include <gmock/gmock.h>

#include <atomic>
#include <future>

#include "engine/core/dates.h"
#include "engine/net/credentials.h"
#include "engine/net/identity.h"
#include "engine/net/url.h"
#include "support/loopback_server.h"

namespace Testing {
namespace {

using namespace std::chrono_literals;
using testing::HasSubstr;

void UseRealNetwork(AppOptions&, Backends& backends) { backends.network = OpenNetwork(); }

// The request is taken by value because fetching consumes it, so a caller can pass one from a
// constant table. A wait that runs out marks the test as failed but does not end it here.
WebReply Exchange(TestApp& app, WebRequest request) {
  const Future<WebReply> reply = Web::Fetch(std::move(request));
  EXPECT_TRUE(WaitInRealTime(app, [&] { return reply.IsDone(); }));
  return reply.Result();
}

std::string ReadCredential(TestApp& app, const std::string& name) {
  const auto value = Spawn(Credentials::Read(name));
  EXPECT_TRUE(WaitInRealTime(app, [&] { return value.IsDone(); }));
  return value.Result();
}

// Compares raw bytes, folder by folder, so it finds the text only where it is stored as it stands.
bool AnyFileHolds(const std::filesystem::path& folder, std::string_view text) {
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
    if (entry.is_regular_file() && Files::Read(entry.path(), kTestFileBytes)->find(text) != std::string::npos)
      return true;
  }
  return false;
}

TEST(Web, ARoutedRequestIsAnsweredOnALaterFrameWhileItsOwnerLives) {
  TestApp app;
  Web::Route("local://a", [](const WebRequest&) { return WebReply{200, {}, "short"}; });
  Web::Route("local://a/b", [](const WebRequest&) { return WebReply{200, {}, "long"}; });
  std::vector<std::string> heard;
  const auto hear = [&](const WebReply& reply) { heard.push_back(reply.body); };
  Tracked staying;
  auto leaving = std::make_unique<Tracked>();
  Web::Send(WebRequest::Get("local://a/b/c"), &staying, hear);
  Web::Send(WebRequest::Get("local://a/x"), leaving.get(), hear);
  Web::Send(WebRequest::Get("local://a/x"), nullptr, hear);
  // The request is already under way when its owner goes, so its answer must be dropped. The one
  // sent without an owner is still heard, which is why a single "short" is expected.
  leaving.reset();
  EXPECT_TRUE(heard.empty());
  app.Step(2);
  EXPECT_THAT(heard, testing::ElementsAre("long", "short"));
}

TEST(Web, CarriesBytesAndHeadersBothWays) {
  LoopbackServer server([](const WebRequest& request) {
    return WebReply{404, {{"X-Echo", request.method + request.url + request.Header("x-token")}}, request.body};
  });
  TestApp app(UseRealNetwork);
  // The length is given because a string made from the literal alone would end at the zero byte.
  const std::string bytes("a\0b\xff", 4);
  const WebReply reply = Exchange(
      app, WebRequest::Post(server.Address() + "/p?q=1", "application/octet-stream", bytes, {{"X-Token", "t"}}));
  EXPECT_EQ(reply.body, bytes);
  // The server reads X-Token as x-token and the test reads X-Echo as x-echo, so header names must
  // match in either case. The 404 is an error, yet its body is kept.
  EXPECT_EQ(reply.Header("x-echo"), "POST/p?q=1t");
  EXPECT_EQ(reply.Error(), "HTTP 404");
}

TEST(Web, RefusesWhatIsUnsafeOrIncomplete) {
  // Counted inside the server's handler while the test waits, hence atomic.
  std::atomic<int> secretsSeen = 0;
  const auto answer = [&](const WebRequest& request) -> WebReply {
    if (request.url == "/huge") return {200, {}, std::string(2000, 'x')};
    if (request.url == "/cut") return {200, {}, "half", "cut off"};
    if (request.url == "/to-file") return {302, {{"Location", "file:///etc/passwd"}}};
    if (request.url == "/moved") return {302, {{"Location", "/"}}};
    if (!request.Header("X-Secret").empty()) ++secretsSeen;
    return {200, {}, "home"};
  };
  LoopbackServer server(answer), impostor(answer, LoopbackServer::Security::SelfSigned);
  TestApp app(UseRealNetwork);
  const std::string home = server.Address();

  // The impostor answers just as the server does, so its certificate alone can make the
  // difference. The two last cases would bring X-Secret to the home page, one by a line break
  // inside another header and one by following a redirect.
  const std::pair<WebRequest, std::string> cases[] = {
      {{.url = "file:///etc/passwd"}, "Only http"},
      {{.url = home + "/to-file"}, "protocol"},
      {{.url = home + "/huge", .maxReplyBytes = 1000}, "too large"},
      {{.url = home + "/cut"}, "partial"},
      {{.url = impostor.Address()}, "certificate"},
      {{.url = home, .headers = {{"X-Token", "a\r\nX-Secret: b"}}}, "line break"},
      {{.url = home + "/moved", .headers = {{"X-Secret", "b"}}}, "HTTP 302"}};
  for (const auto& [request, error] : cases) {
    const WebReply reply = Exchange(app, request);
    EXPECT_THAT(reply.Error(), HasSubstr(error)) << request.url;
    EXPECT_EQ(reply.body, "") << request.url;
  }
  EXPECT_EQ(secretsSeen, 0);
  // Without headers of its own the same request is redirected, which shows that redirects are not
  // refused altogether.
  EXPECT_EQ(Exchange(app, WebRequest::Get(home + "/moved")).body, "home");
}

TEST(Web, ASilentServerHoldsUpNeitherFramesNorQuitting) {
  // Declared before the server so that it outlives it. The future is shared because the handler
  // waits on it once for each request.
  std::promise<void> testEnded;
  LoopbackServer server([ended = testEnded.get_future().share()](const WebRequest&) {
    ended.wait();
    return WebReply{200};
  });
  TestApp app(UseRealNetwork);
  EXPECT_THAT(Exchange(app, {.url = server.Address(), .timeoutSeconds = 0.05}).Error(), HasSubstr("Timeout"));

  // With an hour to go, a quit that waited for the answer would hang the test, and a callback
  // after it fails the test.
  Web::Send({.method = "POST", .url = server.Address(), .timeoutSeconds = 3600}, nullptr,
            [](const WebReply&) { ADD_FAILURE() << "answered after quitting"; });
  app.Step();
  app.Quit();
  // Lets the waiting handlers return before the server is destroyed.
  testEnded.set_value();
}

TEST(Url, FormsSurviveTheRoundTrip) {
  const TextPairs fields = {{"a b", "1&2=3+~"}, {"é", ""}};
  EXPECT_EQ(Url::EncodeForm(fields), "a%20b=1%262%3D3%2B~&%C3%A9=");
  EXPECT_EQ(Url::DecodeForm(Url::EncodeForm(fields)), fields);
  // A plus is a space, a broken escape stays as written, the gap between two ampersands makes no
  // field, and a name without an equals sign still does.
  EXPECT_EQ(Url::DecodeForm("x=a+b%zz%4&&y"), (TextPairs{{"x", "a b%zz%4"}, {"y", ""}}));
  EXPECT_EQ(Url::WithQuery("http://h/p?a=1", {{"b", "/"}}), "http://h/p?a=1&b=%2F");
  // The slash belongs to the query, so the path is still the root.
  EXPECT_EQ(Url::PathOf("http://h?next=/x"), "/");
}

TEST(Dates, OnlyRealDatesParse) {
  const UtcTime moment = std::chrono::sys_days(std::chrono::year(1994) / 11 / 15) + 8h + 12min + 31s;
  EXPECT_EQ(Dates::ParseHttp("Tue, 15 Nov 1994 08:12:31 GMT"), moment);
  EXPECT_EQ(Dates::ToRoundTrip(moment + 200ms), "1994-11-15T08:12:31.2000000Z");
  EXPECT_EQ(Dates::ParseRoundTrip("1994-11-15T08:12:31.2000000Z"), moment + 200ms);
  // 09:42:31 at an offset of one and a half hours is 08:12:31 in UTC.
  EXPECT_EQ(Dates::ParseRoundTrip("1994-11-15T09:42:31+01:30"), moment);
  // Neither parser may take any of these. The first two dated ones fail on a weekday that does not
  // fit the date and on an unknown month, others on a 30 February, an hour 24, a trailing letter
  // and a missing time.
  for (const char* text : {"", "Mon, 15 Nov 1994 08:12:31 GMT", "Tue, 15 Xxx 1994 08:12:31 GMT", "2025-02-30T00:00:00Z",
                           "9999-01-01T00:00:00Z", "2025-01-01T24:00:00Z", "2025-01-01T00:00:00Zx", "2025-01-01"}) {
    EXPECT_FALSE(Dates::ParseHttp(text) || Dates::ParseRoundTrip(text)) << text;
  }
}

TEST(Credentials, OutlastALaunchInTheKeyringAndNowhereElse) {
  // Shared with the keyring of each launch, so it plays the part of the system's store that
  // outlasts the game.
  const auto items = std::make_shared<NullKeyring::Items>();
  TestApp app([items](AppOptions&, Backends& backends) { backends.keyring = std::make_unique<NullKeyring>(items); });
  EXPECT_EQ(ReadCredential(app, "password"), "");
  EXPECT_TRUE(items->empty()) << "the keyring is left alone until something is stored";

  Credentials::Write("password", "open sesame");
  app.Relaunch();
  EXPECT_EQ(ReadCredential(app, "password"), "open sesame");
  EXPECT_FALSE(AnyFileHolds(app.DataFolder(), "open sesame"));

  Credentials::Write("password", "");
  app.Relaunch();
  EXPECT_EQ(ReadCredential(app, "password"), "");
  EXPECT_EQ(items->begin()->second, "");
}

TEST(Credentials, WithoutAKeyringTheyLastForTheLaunchAndOneLineSaysSo) {
  // Points the real keyring at a bus that does not exist. The variable belongs to the whole
  // process and is not set back here.
  setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent", 1);
  TestApp app([](AppOptions&, Backends& backends) { backends.keyring = OpenKeyring(); });
  Credentials::Write("email", "a@example.org");
  Credentials::Write("password", "open sesame");
  EXPECT_TRUE(WaitInRealTime(app, [&] { return app.log.Count("No keyring") > 0; }));
  EXPECT_EQ(ReadCredential(app, "password"), "open sesame");
  // Two values were stored, but the missing keyring is reported once.
  EXPECT_EQ(app.log.Count("No keyring"), 1);

  app.Relaunch();
  EXPECT_EQ(ReadCredential(app, "password"), "");
  EXPECT_FALSE(AnyFileHolds(app.DataFolder(), "open sesame"));
}

TEST(DeviceId, IsMadeOnceAndKeptPrivate) {
  using std::filesystem::perms;
  TestApp app;
  const std::string id = DeviceUniqueId();
  const auto file = app.DataFolder() / "device_id";
  EXPECT_EQ(std::filesystem::status(file).permissions() & (perms::group_all | perms::others_all), perms::none);
  app.Relaunch();
  EXPECT_EQ(DeviceUniqueId(), id);

  // An id cut short is replaced by a new one of full length, and the damaged text is kept
  // somewhere in the data folder.
  Files::Replace(file, "cut o");
  app.Relaunch();
  EXPECT_NE(DeviceUniqueId(), id);
  EXPECT_EQ(DeviceUniqueId().size(), 32u);
  EXPECT_TRUE(AnyFileHolds(app.DataFolder(), "cut o"));
}

// What analytics see of the device must not log it in.
TEST(DeviceId, IsNamedToAnalyticsOnlyByAOneWayStandIn) {
  TestApp app;
  const std::string id = DeviceUniqueId(), named = DeviceAnalyticsId();
  EXPECT_EQ(named.size(), 32u);
  EXPECT_EQ(named.find_first_not_of("0123456789abcdef"), std::string::npos);
  EXPECT_NE(named, id);
  // Looks for each quarter of the 32 characters of the id, so not even a part of it may show in
  // the name.
  for (size_t at = 0; at + 8 <= id.size(); at += 8) EXPECT_EQ(named.find(id.substr(at, 8)), std::string::npos);

  app.Relaunch();
  EXPECT_EQ(DeviceAnalyticsId(), named) << "it lasts as long as the device id";
  std::filesystem::remove(app.DataFolder() / "device_id");
  app.Relaunch();
  EXPECT_NE(DeviceUniqueId(), id);
  EXPECT_NE(DeviceAnalyticsId(), named) << "another device is named otherwise";
}

}  // namespace
}  // namespace Testing
