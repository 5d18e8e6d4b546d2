/*
 * Runs the whole game against a cloud back end and checks that a device with an empty save slot
 * takes the cloud copy before it uploads over it. A test first puts a known save in the cloud,
 * then deletes the slot and its digest from the preferences and relaunches. Purchases made before
 * the copy arrives must stay local until a trip from the map to the level select and back
 * downloads it. The first fixture intercepts uploads inside the process. The second sends them
 * through a loopback server, so what its handler shares with the test sits behind a mutex.
 */
#include <gmock/gmock.h>
#include <nlohmann/json.hpp>
#include <thread>

#include "clients/local/stand_in.h"
#include "clients/service.h"
#include "data/cosmetics/appearance_config.h"
#include "data/resources_board.h"
#include "data/save/save_load_manager.h"
#include "engine/core/app_local.h"
#include "engine/core/utf8.h"
#include "engine/net/web.h"
#include "engine/storage/preferences.h"
#include "engine/ui/ui.h"
#include "services/cloud/playfab_manager.h"
#include "shell/menus_controller.h"
#include "support/game_app.h"
#include "support/loopback_server.h"

namespace Testing {
namespace {

using namespace Uvro;
using enum TorrikPowerupType;

// A player whose progress is in the cloud starts again on a device that kept none of it.
class Reinstall : public testing::Test {
 protected:
  void ReachTheMap() { game.Play("until LOCATION_VIEW \n wait 2"); }
  static SaveLoadManager& Save() { return *SaveLoadManager::Instance; }
  static PlayFabManager& Cloud() { return *PlayFabManager::Instance; }
  static std::shared_ptr<const TorrikInventoryItemAsset> Skin(const std::string& name) {
    return Assets::Load<TorrikSkinAsset>("cosmetics/skins/" + name);
  }

  // Asks the back end and not the local slot, so it shows what was really uploaded. The reply
  // fills text by reference, which is why it has to arrive within the half second played here.
  SaveSlotStructure CloudCopy() {
    std::string text;
    Cloud().GetPlayerTitleData([&](const auto& result) { text = result.Data.at("save").Value; }, {});
    game.Play("wait 0.5");
    return SaveSlotStructure::FromJson(text);
  }

  // Uploads leave the game through here while it is online.
  void WatchUploads() {
    Web::Route(std::string(Clients::kStandInAddress) + "/Client/UpdateUserData", [this](const WebRequest& request) {
      uploaded.push_back(
          SaveSlotStructure::FromJson(Json::parse(request.body).at("Data").at("save").get<std::string>()));
      return AppLocal<Clients::Local::StandIn>().Answer(request);
    });
  }

  // The game starts again and finds no back end, until the stand-in is started again.
  void RelaunchOffline() {
    // Has to be set before Relaunch, because the game's setup callback reads it while the new
    // launch is prepared.
    startOffline = true;
    for (const char* offline :
         {"Only http and https addresses can be reached", "FetchComplete was unsuccessful", "All 3 attempts failed"}) {
      game.log.AllowError(offline);
    }
    game.Relaunch();
  }

  // Declared ahead of game, whose setup callback reads it, so that it is initialised by the time
  // the game is constructed.
  bool startOffline = false;
  std::vector<SaveSlotStructure> uploaded;
  GameApp game{R"({"developer": {"switches": {"skipTutorial": true, "disablePledge": true}}})",
               [this](AppOptions& options, Backends&) {
                 if (startOffline) options.beforeFirstScene.push_back(Clients::Local::StopStandIn);
               }};
};

TEST_F(Reinstall, ComingOnlineAndBuyingLosesNothingOfTheCloudCopy) {
  // Years of play, in the cloud.
  ReachTheMap();
  Save().SetFeatherAmount(4321);
  Save().SetInventoryItemAsBought(Skin("midnight"));
  Save().SetPowerupAmount(OneUp, 7);
  // Marking the save triggers the upload; the assertion below makes sure that the cloud holds it
  // before the slot is deleted.
  Save().SetUpToDateSave(true);
  game.Play("wait 0.5");
  ASSERT_EQ(CloudCopy().feathers, 4321);

  // The game is installed again: the same account, nothing of the slot, and no connection at first.
  Preferences::DeleteKey(SaveLoadManager::kSlotKey);
  // The digest goes with the slot, or the new installation would still remember something about
  // the cloud copy.
  Preferences::DeleteKey(SaveLoadManager::kCloudDigestKey);
  RelaunchOffline();
  ReachTheMap();
  ASSERT_FALSE(Cloud().IsLoggedInToPlayFab);
  // Exactly the price of the skin, so the purchase leaves 0 feathers and a later balance of 4321
  // can only have come from the cloud.
  Save().SetFeatherAmount(Skin("cherry")->priceInFeathers);  // earned in a run meanwhile
  resourcesBlackboard().Broadcast<UpdateFeathersAndRimuMsg>();

  Clients::Local::StartStandIn();
  WatchUploads();
  ASSERT_TRUE(game.RunUntil([] { return Cloud().IsLoggedInToPlayFab; }));
  EXPECT_EQ(game.log.Count("(Reconnection)"), 1);
  // The first yes buys the skin and the second answers the question that follows the purchase.
  for (const char* widget : {"shopButton", "skinsButton", "cherry", "yes", "yes", "closeButton"}) {
    game.Play(std::string("tap ") + widget + "\n wait 0.8");
  }
  game.Play("wait 1");
  ASSERT_TRUE(Save().GetHasInventoryItem(Skin("cherry")));
  // The purchase is in the local slot by now, but its upload is held back. Had it gone up, the
  // seven OneUp in the cloud would be lost.
  EXPECT_TRUE(uploaded.empty()) << "went over the cloud copy";
  EXPECT_EQ(CloudCopy().powerupSaves.Get(OneUp), 7);

  // The map's download takes the copy, and what was held goes up after it.
  game.Play("tap forest \n until LEVEL_SELECT \n wait 1 \n tap backButton \n until LOCATION_VIEW \n wait 1");
  EXPECT_EQ(Save().GetFeathers(), 4321);
  // One upload and no more: the held one, sent after the download and therefore carrying the
  // cloud's feathers and power-ups.
  ASSERT_EQ(uploaded.size(), 1u);
  EXPECT_EQ(uploaded[0].feathers, 4321);
  EXPECT_EQ(uploaded[0].powerupSaves.Get(OneUp), 7);

  startOffline = false;
  game.Relaunch();
  ReachTheMap();
  EXPECT_EQ(Save().GetFeathers(), 4321);
  EXPECT_TRUE(Save().GetHasInventoryItem(Skin("midnight")));
  EXPECT_EQ(Save().GetPowerupAmount(OneUp), 7);
  EXPECT_EQ(CloudCopy().feathers, 4321);
}

// An older version stored a display name from a reply whole, however long. Offline, the settings show the stored one,
// held to the service's limit as a reply's is.
TEST_F(Reinstall, OfflineTheSettingsShowAStoredNameAsLongAsTheServiceAllows) {
  // The two characters take two and four bytes in UTF-8, so a limit counted in bytes would cut at
  // another place than one counted in characters.
  std::string huge;
  while (huge.size() < (1 << 20)) huge += "é🐦";
  Preferences::SetString("DISPLAY_NAME", huge);
  RelaunchOffline();
  ReachTheMap();
  ASSERT_FALSE(Cloud().IsLoggedInToPlayFab);
  game.Play("tap openSettingsButton \n wait 0.5");
  const std::string shown = "PLAYER ID: " + Utf8::ToUpper(std::string(Utf8::Prefix(huge, 25)));
  EXPECT_THAT(Ui::VisibleTexts(), testing::Contains(shown));
  // The preference itself is shortened, in its own case; the upper case belongs to the settings
  // screen alone.
  EXPECT_EQ(Preferences::GetString("DISPLAY_NAME"), Utf8::Prefix(huge, 25)) << "cut where it is stored";
  EXPECT_EQ(game.log.Count("The stored display name is longer than the service's 25 characters"), 1);
}

// The same player, with the cloud back end behind a listener of this machine: what it receives is what the game sent.
class ReinstallOnTheWire : public testing::Test {
 protected:
  WebReply Serve(const WebRequest& request) {
    const std::lock_guard lock(mutex);
    if (offline) return WebReply::Failed("no route to host");
    if (userData && request.url.ends_with("/Client/GetUserData")) {
      ++unreadReplies;
      return WebReply{200, {}, fmt::format(R"({{"code": 200, "status": "OK", "data": {}}})", *userData)};
    }
    if (request.url.ends_with("/Client/UpdateUserData")) {
      uploads.push_back(
          SaveSlotStructure::FromJson(Json::parse(request.body).at("Data").at("save").get<std::string>()));
    }
    return standIn->Answer(request);
  }
  size_t Uploads() {
    const std::lock_guard lock(mutex);
    return uploads.size();
  }
  size_t UnreadReplies() {
    const std::lock_guard lock(mutex);
    return unreadReplies;
  }
  void AnswerUserDataWith(std::optional<std::string> data) {
    const std::lock_guard lock(mutex);
    userData = std::move(data);
  }
  // That nothing is sent can only be shown by letting time pass: 300 frames with 3 ms of sleep
  // give at least 0.9 s for the network, while the steps let the game act on replies.
  void WaitForAnythingOnItsWay() {  // a second of real time
    for (int frame = 0; frame < 300; ++frame) {
      game.Step();
      std::this_thread::sleep_for(std::chrono::milliseconds(3));
    }
  }
  // An ASSERT here leaves only this helper, so callers wrap it in ASSERT_NO_FATAL_FAILURE to stop
  // as well.
  void KeepInTheCloud(int feathers) {
    ASSERT_TRUE(WaitInRealTime(game, [] { return Cloud().IsLoggedInToPlayFab; }));
    ReachTheMap();
    // The map's own download and the upload that follows it may still be on their way on a slow machine.
    ASSERT_TRUE(WaitInRealTime(game, [] { return Save().HasCheckedCloudCopy(); }));
    Save().SetFeatherAmount(feathers);
    Save().SetUpToDateSave(true);
    // Compares the amount of the latest upload, so an earlier one still arriving is not mistaken
    // for this save.
    ASSERT_TRUE(WaitInRealTime(game, [this, feathers] {
      const std::lock_guard lock(mutex);
      return !uploads.empty() && uploads.back().feathers == feathers;
    }));
  }
  void ReachTheMap() { game.Play("until LOCATION_VIEW \n wait 2"); }
  static SaveLoadManager& Save() { return *SaveLoadManager::Instance; }
  static PlayFabManager& Cloud() { return *PlayFabManager::Instance; }
  // Returns -1 if no reply came. A function with a result cannot use ASSERT, hence the EXPECT and
  // the check for empty text.
  int CloudFeathers() {
    std::string text;
    Cloud().GetPlayerTitleData([&](const auto& result) { text = result.Data.at("save").Value; }, {});
    EXPECT_TRUE(WaitInRealTime(game, [&] { return !text.empty(); }));
    return text.empty() ? -1 : SaveSlotStructure::FromJson(text).feathers;
  }

  // The order of the members matters: the state comes before the server whose handler uses it, and
  // the server before the game that needs its address. Destruction runs the other way, so the game
  // and the server go first.
  std::mutex mutex;
  bool offline = false;
  std::optional<std::string> userData;  // the "data" of GetUserData's replies, in the back end's place
  size_t unreadReplies = 0;             // replies so made
  std::vector<SaveSlotStructure> uploads;
  std::optional<Clients::Local::StandIn> standIn;
  LoopbackServer server{[this](const WebRequest& request) { return Serve(request); }};
  GameApp game{Json{{"developer", {{"switches", {{"skipTutorial", true}, {"disablePledge", true}}}}},
                    {"playFab", {{"address", server.Address()}, {"titleId", "LOCAL"}}}}
                   .dump(),
               [this](AppOptions& options, Backends& backends) {
                 backends.network = OpenNetwork();
                 options.beforeFirstScene.push_back([this] {
                   const std::lock_guard lock(mutex);
                   standIn.emplace([now = Time::UtcNow()] { return now; });
                   if (offline) Clients::Local::StopStandIn();
                 });
               }};
};

TEST_F(ReinstallOnTheWire, NoUploadReachesTheBackEndBeforeTheCloudCopyWasTaken) {
  ASSERT_NO_FATAL_FAILURE(KeepInTheCloud(4321));
  ASSERT_EQ(CloudFeathers(), 4321);
  const size_t sent = Uploads();

  Preferences::DeleteKey(SaveLoadManager::kSlotKey);
  Preferences::DeleteKey(SaveLoadManager::kCloudDigestKey);
  offline = true;
  for (const char* failure : {"Only http and https addresses can be reached", "FetchComplete was unsuccessful",
                              "All 3 attempts failed", "ConnectionError"}) {
    game.log.AllowError(failure);
  }
  game.Relaunch();
  ReachTheMap();
  ASSERT_FALSE(Cloud().IsLoggedInToPlayFab);

  {
    // The lock ends with this block, since Serve needs the same mutex to answer while the game
    // plays on.
    const std::lock_guard lock(mutex);
    offline = false;
  }
  Clients::Local::StartStandIn();
  game.Play("wait 11");  // for the next probe
  ASSERT_TRUE(WaitInRealTime(game, [] { return Cloud().IsLoggedInToPlayFab; }));
  // Differs from the 4321 in the cloud, so the uploads and balances below tell which save won.
  Save().SetFeatherAmount(120);
  Save().AddBoughtPowerupAmount(OneUp, 1);  // as the shop buys
  Save().SetUpToDateSave(true);
  WaitForAnythingOnItsWay();
  EXPECT_EQ(Uploads(), sent) << "the purchase went over the copy";

  game.Play("tap forest \n until LEVEL_SELECT \n wait 1 \n tap backButton \n until LOCATION_VIEW");
  ASSERT_TRUE(WaitInRealTime(game, [this, sent] { return Uploads() == sent + 1; }));
  EXPECT_EQ(uploads.back().feathers, 4321);
  EXPECT_EQ(Save().GetFeathers(), 4321);
  EXPECT_EQ(CloudFeathers(), 4321);
}

TEST_F(ReinstallOnTheWire, AReplyThatSaysNothingOfTheCloudCopyUploadsNothingOverIt) {
  ASSERT_NO_FATAL_FAILURE(KeepInTheCloud(788));
  const size_t sent = Uploads();

  Preferences::DeleteKey(SaveLoadManager::kSlotKey);
  Preferences::DeleteKey(SaveLoadManager::kCloudDigestKey);
  // Valid JSON without a "Data" member: the reply succeeds but does not say whether a copy exists,
  // which must not be read as there being none.
  AnswerUserDataWith(R"({"DataVersion": 4})");
  game.Relaunch();
  ASSERT_TRUE(WaitInRealTime(game, [] { return Cloud().IsLoggedInToPlayFab; }));
  ReachTheMap();
  ASSERT_TRUE(WaitInRealTime(game, [this] { return UnreadReplies() == 1; }));
  WaitForAnythingOnItsWay();
  ASSERT_EQ(Uploads(), sent) << "the new slot went over the copy";

  constexpr const char* kFailed =
      "The cloud copy of the save could not be downloaded, so the local one stays: "
      "/Client/GetUserData: UnreadableReply";
  // Without the account's data, and with a save that has no text.
  for (const char* data : {R"({"DataVersion": 4})", R"({"Data": {"save": {"LastUpdated": "2026-12-30T01:00:00Z"}}})"}) {
    AnswerUserDataWith(data);
    // Both counts are taken before the trip, because the replies and the log lines of earlier
    // rounds add up.
    const size_t asked = UnreadReplies();
    const int warned = game.log.Count(kFailed);
    game.Play("tap forest \n until LEVEL_SELECT \n wait 1 \n tap backButton \n until LOCATION_VIEW");
    ASSERT_TRUE(WaitInRealTime(game, [&] { return UnreadReplies() > asked; })) << data;
    Save().SetUpToDateSave(true);  // as the shop does after a purchase
    WaitForAnythingOnItsWay();
    EXPECT_EQ(Uploads(), sent) << "the new slot went over the copy: " << data;
    EXPECT_EQ(game.log.Count(kFailed), warned + 1) << "one line for each failed download";
    EXPECT_EQ(Save().GetFeathers(), 0);
  }

  // Downloads reach the real copy again, so the upload held through all the failures may now
  // follow it.
  AnswerUserDataWith(std::nullopt);
  game.Play("tap forest \n until LEVEL_SELECT \n wait 1 \n tap backButton \n until LOCATION_VIEW");
  ASSERT_TRUE(WaitInRealTime(game, [this, sent] { return Uploads() == sent + 1; }));
  EXPECT_EQ(uploads.back().feathers, 788) << "the held upload goes with the copy";
  EXPECT_EQ(Save().GetFeathers(), 788);
}

}  // namespace
}  // namespace Testing
