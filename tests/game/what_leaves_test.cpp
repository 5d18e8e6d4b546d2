// Everything the game sends in a player's first session, caught on a server of our own, as a released game sends it.
#include <gmock/gmock.h>

#include <mutex>
#include <nlohmann/json.hpp>

#include "clients/local/stand_in.h"
#include "engine/backends/network.h"
#include "engine/storage/files.h"
#include "game/player.h"
#include "support/loopback_server.h"

namespace Testing {
namespace {

using testing::IsSupersetOf;

// The server is given the path and the query alone.
bool GoesTo(const WebRequest& request, std::string_view path) {
  return std::string_view(request.url).substr(0, request.url.find('?')).ends_with(path);
}

// Writes down each request and has a stand-in of its own answer it, on the server's thread.
class Listener {
 public:
  Listener() : server_([this](const WebRequest& request) { return Answer(request); }) {}

  std::string Settings() const {
    Json settings = {{"standIn", false}};
    for (const char* service :
         {"playFab", "functions", "byteBrew", "singular", "signIn", "probe", "clock", "geolocation"}) {
      settings[service]["address"] = server_.Address();
    }
    for (const char* address : {"installationsAddress", "remoteConfigAddress", "analyticsAddress"}) {
      settings["firebase"][address] = server_.Address();
    }
    for (const char* secret : {"appId", "apiKey", "apiSecret"}) settings["firebase"][secret] = "secret";
    settings["signIn"]["projectId"] = "project";
    return settings.dump();
  }

  // On the main thread, which hands the stand-in the time of its start: the game's clock is the main thread's alone.
  void StartStandIn() {
    const std::lock_guard lock(mutex_);
    standIn_.emplace([now = Time::UtcNow()] { return now; });
  }

  std::vector<WebRequest> Requests() {
    const std::lock_guard lock(mutex_);
    return requests_;
  }

  std::vector<std::string> FirebaseEvents() {
    std::vector<std::string> names;
    for (const WebRequest& request : Requests()) {
      if (!GoesTo(request, "/mp/collect")) continue;
      const Json body = Json::parse(request.body);
      for (const Json& event : body["events"]) names.push_back(event["name"]);
    }
    return names;
  }

  std::vector<std::string> MakerEvents() {
    std::vector<std::string> names;
    for (const WebRequest& request : Requests()) {
      if (GoesTo(request, "/corvane-test-events")) names.push_back(Json::parse(request.body)["event_name"]);
    }
    return names;
  }

 private:
  WebReply Answer(const WebRequest& request) {
    const std::lock_guard lock(mutex_);
    requests_.push_back(request);
    return standIn_ ? standIn_->Answer(request) : WebReply::Failed("not yet");
  }

  std::mutex mutex_;
  std::vector<WebRequest> requests_;
  std::optional<Clients::Local::StandIn> standIn_;
  LoopbackServer server_;  // last: its thread uses the members above
};

// The whole request, as it went: the line, each header, the body.
std::string AsSent(const WebRequest& request) {
  std::string text = request.method + " " + request.url + "\n";
  for (const auto& [name, value] : request.headers) text += name + ": " + value + "\n";
  return text + request.body;
}

TEST(WhatLeaves, ANewPlayersSessionReportsItsEventsAndNeverTheDevicesLogin) {
  Listener listener;
  GameApp game(listener.Settings(), [&](AppOptions& options, Backends& backends) {
    backends.network = OpenNetwork();
    options.beforeFirstScene.push_back([&] { listener.StartStandIn(); });
  });
  Driver& player = game.player;

  // The title starts the tutorial by itself; its score card leads to the forest, where the first level is played.
  player.Run("until INGAME 20 \n autoplay \n until GAME_OVER \n wait 3 \n tap PlayMiddle \n until LEVEL_SELECT");
  EnterLevel(player, 0);
  player.Run("autoplay \n until GAME_OVER \n wait 3 \n tap PlayMiddle \n until LEVEL_SELECT \n wait 1");
  App::SetFocused(false);  // the player looks away: a session has ended
  game.Step();
  const auto reported = IsSupersetOf({"init", "client_init", "ftue", "match", "session"});
  EXPECT_TRUE(WaitInRealTime(game, [&] {
    return testing::Value(listener.FirebaseEvents(), reported) && testing::Value(listener.MakerEvents(), reported);
  }));
  App::SetFocused(true);
  game.Quit();
  EXPECT_THAT(listener.FirebaseEvents(), reported);
  EXPECT_THAT(listener.MakerEvents(), reported);

  const auto login = Files::Read(game.DataFolder() / "device_id", kTestFileBytes);
  ASSERT_TRUE(login);
  const std::string deviceId = login->substr(0, 32);
  ASSERT_EQ(deviceId.size(), 32u);
  const std::vector<WebRequest> requests = listener.Requests();
  ASSERT_GT(requests.size(), 20u);
  bool loggedIn = false;
  for (const WebRequest& request : requests) {
    const std::string sent = AsSent(request);
    if (GoesTo(request, "/Client/LoginWithAndroidDeviceID")) {
      loggedIn = sent.find(deviceId) != std::string::npos;
      continue;
    }
    EXPECT_EQ(sent.find(deviceId), std::string::npos) << sent;
  }
  EXPECT_TRUE(loggedIn) << "the login itself still uses the device id";
}

}  // namespace
}  // namespace Testing
