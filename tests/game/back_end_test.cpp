// The game believes that it is online, but its services let it down.
#include <nlohmann/json.hpp>

#include "clients/local/stand_in.h"
#include "engine/net/web.h"
#include "game/player.h"

namespace Testing {
namespace {

const std::string kAddress = "https://services.test";

struct Trouble {
  const char* name;
  bool afterLogin;
  std::optional<WebReply> reply;  // none: no request is ever answered
};

// This is valid JSON with a success status, so it gets past the checks on transport and syntax.
// What is wrong is the kind of the values, such as a number for "entries" or a list for
// "AccountInfo", also inside the JSON held in a string.
const WebReply kWrongKinds{200, {{"Date", "soon"}}, R"({"code": 200, "entries": 7, "enabled": "x", "data": {
  "Data": {"save": {"Value": "{\"feathers\": []}"}}, "Leaderboard": [7, {"StatValue": "far"}], "AccountInfo": []}})"};

const Trouble kTroubles[] = {
    {"IsDown", false, WebReply::Failed("Connection refused")},
    {"Hangs", false, std::nullopt},
    {"HangsAfterTheLogin", true, std::nullopt},
    {"AnswersWithAWebPage", false, WebReply{200, {}, "<html>\xff Sign in to the hotel's network"}},
    {"AnswersWrongKindsAfterTheLogin", true, kWrongKinds},
};

// GoogleTest finds this by the namespace of Trouble and prints the name of a failing case instead
// of its bytes.
void PrintTo(const Trouble& trouble, std::ostream* out) { *out << trouble.name; }

// All services share one address, so a single route can put every one of them in trouble.
std::string Addresses() {
  Json settings = {{"firebase", {{"installationsAddress", kAddress}, {"remoteConfigAddress", kAddress}}}};
  for (const char* service : {"playFab", "functions", "byteBrew", "singular", "signIn", "clock", "geolocation"}) {
    settings[service]["address"] = kAddress;
  }
  return settings.dump();
}

// Each request runs into its time-out, in the game's time.
class SilentNetwork : public Network {
 public:
  void Start(Ticket ticket, WebRequest request) override {
    // The key is the moment at which the request gives up. Unscaled time keeps it running while
    // the game is paused, and a multimap allows several requests to end at the same moment.
    due_.emplace(Time::UnscaledNow() + request.timeoutSeconds, ticket);
  }
  std::vector<Finished> TakeFinished() override {
    std::vector<Finished> finished;
    // The earliest deadline comes first, so the loop may stop at the first one still ahead. The
    // entry is read before the loop's last clause erases it.
    for (; !due_.empty() && due_.begin()->first <= Time::UnscaledNow(); due_.erase(due_.begin())) {
      finished.emplace_back(due_.begin()->second, WebReply::Failed("Timeout was reached"));
    }
    return finished;
  }
  bool IsReachable() const override { return true; }

 private:
  std::multimap<double, Ticket> due_;
};

using BackEnd = testing::TestWithParam<Trouble>;

TEST_P(BackEnd, LeavesTheGamePlayableAndTheSaveWhole) {
  const Trouble& trouble = GetParam();
  GameApp game(Addresses(), [&](AppOptions& options, Backends& backends) {
    backends.network = std::make_unique<SilentNetwork>();
    // The routes are set before the first scene, which may already send requests. Without a reply
    // no general route is added, and requests go to the silent network.
    options.beforeFirstScene.push_back([&] {
      if (trouble.reply) Web::Route(kAddress, [&](const WebRequest&) { return *trouble.reply; });
      if (!trouble.afterLogin) return;
      Web::Route(kAddress + "/Client/Login",
                 [](const WebRequest& request) { return AppLocal<Clients::Local::StandIn>().Answer(request); });
    });
  });
  game.log.AllowError("");  // an exception still stops the player
  Driver& player = game.player;

  ArriveWithProgress(player, 32, 5000);
  BuySeed(player);
  PlayEndless(player, "forest", 50);
  for (const char* button : {"rankEndless", "shareButton"}) {
    TapPastPopups(player, button);
    player.Wait(1);
  }
  Drive::GoHome(player);
  player.Run("tap openSettingsButton \n tap playerDataButton \n wait 1 \n home \n tap city");
  EnterLevel(player, 10);  // past the pledge
  player.Run("autoplay 50 \n home");

  // Taken after all the play, so the relaunch has to bring back this amount and the seed from the
  // save.
  const int feathers = Slot().GetFeathers();
  game.Relaunch();
  player.Run("home \n wait 1");
  EXPECT_EQ(Slot().GetFeathers(), feathers);
  EXPECT_EQ(Seeds(), 1);
}

INSTANTIATE_TEST_SUITE_P(That, BackEnd, testing::ValuesIn(kTroubles));

}  // namespace
}  // namespace Testing
