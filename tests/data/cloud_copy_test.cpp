#include "app/game.h"
#include "data/resources_board.h"
#include "data_app.h"
#include "services/cloud/playfab_manager.h"

namespace Uvro {
namespace {

// The whole game against the local stand-in, held on its splash screen.
struct CloudCopyTest : testing::Test {
  Testing::TestApp app{[](AppOptions& options, Backends&) { ConfigureGame(options); }};

  CloudCopyTest() { AwaitLogin(); }
  static PlayFabManager& Cloud() { return *PlayFabManager::Instance; }

  void AwaitLogin() {
    Time::SetScale(0);
    ASSERT_TRUE(app.RunUntil([] { return !Cloud().PlayFabID.empty(); }));
  }
  void Relaunch() {
    app.Relaunch();
    AwaitLogin();
  }
  void DownloadAtLaunch() {
    Cloud().GetPlayerTitleData([](const auto& result) { Slot().SetSaveFromLaunchDownload(result); }, {});
    app.Step(10);
  }
  void UploadFromAnotherDevice(const std::string& text) {
    Cloud().SetPlayerTitleData({{"save", text}}, {}, {});
    app.Step(10);
  }
  std::string CloudCopy() {
    std::string text;
    Cloud().GetPlayerTitleData([&](const auto& result) { text = result.Data.at("save").Value; }, {});
    app.Step(10);
    return text;
  }
};

TEST_F(CloudCopyTest, WhatWasEarnedSinceTheLastUploadSurvivesTheNextLaunch) {
  Slot().SetFeatherAmount(100);
  DownloadAtLaunch();
  EXPECT_EQ(CloudCopy(), StoredSlot()) << "without a cloud copy the slot is uploaded";
  Slot().UpdateFeatherAmount(150);

  Relaunch();
  Cloud().PlayFabID.clear();  // as when the account information is slow to come
  DownloadAtLaunch();
  EXPECT_EQ(Slot().GetFeathers(), 250);
  EXPECT_EQ(CloudCopy(), StoredSlot());
}

TEST_F(CloudCopyTest, ADamagedSlotIsRestoredFromTheCloudInsteadOfWipingIt) {
  Slot().SetFeatherAmount(100);
  DownloadAtLaunch();
  Preferences::SetString(SaveLoadManager::kSlotKey, "{\"feathers\": 1");
  app.log.AllowError("The save slot cannot be read");

  Relaunch();
  DownloadAtLaunch();
  EXPECT_EQ(Slot().GetFeathers(), 100);
}

TEST_F(CloudCopyTest, AnotherDevicesCopyReplacesTheSlotOnce) {
  Slot().SetFeatherAmount(500);
  Slot().SetUpToDateSave(true);
  app.Step(10);
  UploadFromAnotherDevice(R"({"feathers": 20, "currentSessionNumber": 9})");
  int shown = -1;
  resourcesBlackboard().Subscribe<UpdateFeathersAndRimuMsg>(&Slot(), [&] { shown = Slot().GetFeathers(); });
  DownloadAtLaunch();
  EXPECT_EQ(shown, 20);
  EXPECT_EQ(Slot().GetCurrentSessionNumber(), 9);

  Slot().UpdateFeatherAmount(5);
  Relaunch();
  DownloadAtLaunch();
  EXPECT_EQ(Slot().GetFeathers(), 25);
}

TEST_F(CloudCopyTest, AKnownCopyStillReplacesTheSlotAfterALoginOrOfAnotherAccount) {
  DownloadAtLaunch();
  Slot().SetFeatherAmount(70);
  Slot().GetSaveFromPlayfab();
  app.Step(10);
  EXPECT_EQ(Slot().GetFeathers(), 0);

  Slot().SetFeatherAmount(70);
  const std::string known = CloudCopy(), firstAccount = Cloud().SessionPlayerId();
  Cloud().AddUsernamePassword("pim@example.org", "pim", "long enough", {}, {});
  app.Step(10);
  Cloud().UnlinkAndroidDeviceID({}, {});
  app.Step(10);
  Relaunch();
  ASSERT_NE(Cloud().SessionPlayerId(), firstAccount);
  UploadFromAnotherDevice(known);
  DownloadAtLaunch();
  EXPECT_EQ(Slot().GetFeathers(), 0);
}

TEST_F(CloudCopyTest, AFailedUploadLosesNothingAtTheNextLaunch) {
  DownloadAtLaunch();
  app.log.ExpectError("Failed to set player save on playfab. Error: ");
  Cloud().IsLoggedInToPlayFab = false;
  Slot().SetFeatherAmount(70);
  Slot().SetUpToDateSave(true);
  Relaunch();
  DownloadAtLaunch();
  EXPECT_EQ(Slot().GetFeathers(), 70);
}

TEST_F(CloudCopyTest, AnUploadWaitsForTheDownloadAndThenCarriesWhatItLeft) {
  const auto cloudFeathers = [this] { return SaveSlotStructure::FromJson(CloudCopy()).feathers; };
  UploadFromAnotherDevice(R"({"feathers": 900})");
  Slot().SetFeatherAmount(3);
  Slot().SetUpToDateSave(true);
  app.Step(10);
  EXPECT_EQ(cloudFeathers(), 900);

  app.log.ExpectError("Failed to download save from playfab. Error: ");
  Cloud().IsLoggedInToPlayFab = false;
  Slot().GetSaveForLaunch({});
  Cloud().IsLoggedInToPlayFab = true;
  Slot().SetUpToDateSave(true);
  app.Step(10);
  EXPECT_EQ(cloudFeathers(), 900) << "a failed download leaves the upload held";
  EXPECT_EQ(Slot().GetFeathers(), 3);

  Slot().GetSaveForLaunch({});
  app.Step(10);
  EXPECT_EQ(Slot().GetFeathers(), 900);
  EXPECT_EQ(cloudFeathers(), 900) << "the held upload went with the slot as the download left it";
  Slot().UpdateFeatherAmount(1);
  Slot().SetUpToDateSave(true);
  app.Step(10);
  EXPECT_EQ(cloudFeathers(), 901);
}

TEST_F(CloudCopyTest, ACopyThatDoesNotParseChangesNothingAndIsReportedOnce) {
  constexpr const char* kReport = "The downloaded save cannot be read, so the local one stays, and is not uploaded";
  app.log.ExpectError(kReport);
  Slot().SetFeatherAmount(70);
  const std::string before = StoredSlot();
  const std::string unreadable = R"({"feathers": 1, "powerupSaves": 3})";
  UploadFromAnotherDevice(unreadable);
  for (int entry = 0; entry < 3; ++entry) {  // as at each entry to the map
    DownloadAtLaunch();
    Slot().SetUpToDateSave(true);
    app.Step(10);
  }
  EXPECT_EQ(StoredSlot(), before);
  EXPECT_EQ(CloudCopy(), unreadable) << "uploads are held";
  EXPECT_FALSE(Preferences::HasKey(SaveLoadManager::kCloudDigestKey));
  EXPECT_EQ(app.log.Count(kReport), 1);
  EXPECT_EQ(app.log.Count("powerupSaves"), 1) << "the line says why";

  UploadFromAnotherDevice(R"({"feathers": "many"})");
  DownloadAtLaunch();
  EXPECT_EQ(app.log.Count(kReport), 2) << "another copy is another fault";
}

}  // namespace
}  // namespace Uvro
