#include "app/game.h"
#include <nlohmann/json.hpp>

#include "engine/storage/files.h"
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

// Each list and text of a copy in turn, of many entries or of many bytes.
std::string Repeated(std::string_view item, size_t count, std::string_view between = ",") {
  std::string text;
  text.reserve((item.size() + between.size()) * count);
  for (size_t i = 0; i < count; ++i) text.append(i ? between : "").append(item);
  return text;
}

std::string Levels(size_t zones, size_t levels) {
  return R"({"playerData": {"levelsProgress": [)" + Repeated("[" + Repeated("{}", levels) + "]", zones) + "]}}";
}

std::string Items(size_t count) {
  std::string members;
  for (size_t i = 0; i < count; ++i) members += fmt::format(R"({}"ITEM_{}": true)", i ? "," : "", i);
  return R"({"inventorySaves": {)" + members + "}}";
}

std::string Highscores(size_t count, size_t nameBytes = 0) {
  const std::string entry = R"({"name": ")" + std::string(nameBytes, 'n') + R"(", "score": 5})";
  return R"({"playerData": {"highscores": [)" + Repeated(entry, count) + "]}}";
}

std::string Skin(size_t bytes) { return R"({"currentlyEquippedSkin": ")" + std::string(bytes, 's') + R"("})"; }

TEST_F(CloudCopyTest, ACopyPastALimitChangesNothingAndIsReportedOnceWithWhy) {
  constexpr const char* kReport = "The downloaded save cannot be read, so the local one stays, and is not uploaded";
  app.log.ExpectError(kReport);
  Slot().SetFeatherAmount(70);
  const std::string before = StoredSlot();
  const struct {
    const char* what;
    std::string copy;
    const char* why;
  } cases[] = {
      {"90 zones of 1,000 levels", Levels(90, 1000), "levelsProgress: holds 90 entries"},
      {"a zone of 1,000 levels", Levels(1, 1000), "levelsProgress[0]: holds 1000 entries"},
      {"100,000 items", Items(100'000), "inventorySaves: holds 100000 entries"},
      {"100,000 high scores", Highscores(100'000), "highscores: holds 100000 entries"},
      {"a skin id of 3 MB", Skin(3'000'000), "currentlyEquippedSkin: a text of 3000000 bytes"},
      {"a high score's name of 1 MB", Highscores(1, 1'000'000), "highscores.name: a text of 1000000 bytes"},
      {"a name of 1 MB", R"({"playerData": {"previousName": ")" + std::string(1'000'000, 'p') + R"("}})",
       "playerData.previousName: a text of 1000000 bytes"},
      {"an item's id of 1 MB", R"({"inventorySaves": {")" + std::string(1'000'000, 'i') + R"(": true}})",
       "inventorySaves: a text of 1000000 bytes"},
      {"the power-ups explained 100,000 times", R"({"powerupPopup": [)" + Repeated("0", 100'000) + "]}",
       "powerupPopup: holds 100000 entries"},
  };
  int reports = 0;
  for (const auto& item : cases) {
    UploadFromAnotherDevice(item.copy);
    DownloadAtLaunch();
    Slot().SetUpToDateSave(true);  // held, as an upload over a copy that was not taken
    DownloadAtLaunch();
    app.Step(10);
    EXPECT_EQ(StoredSlot(), before) << item.what;
    EXPECT_TRUE(CloudCopy() == item.copy) << item.what << ": nothing went over it";
    EXPECT_EQ(app.log.Count(kReport), ++reports) << item.what;
    EXPECT_EQ(app.log.Count(item.why), 1) << item.what;
    for (const std::string& line : app.log.Lines(kReport)) EXPECT_LT(line.size(), 1000u) << item.what;
  }
  EXPECT_FALSE(Preferences::HasKey(SaveLoadManager::kCloudDigestKey));
  ASSERT_TRUE(Preferences::Save());
  const Json written = Json::parse(Files::Read(App::DataFolder() / "preferences.json").value_or("{}"));
  EXPECT_EQ(written.value(SaveLoadManager::kSlotKey, ""), before) << "as the file holds it";
  EXPECT_FALSE(written.contains(SaveLoadManager::kUnreadableSlotKey));
}

TEST_F(CloudCopyTest, ACopyAtEveryLimitIsTaken) {
  const std::string skin(CopyLimits::kTextBytes, 's'), name(CopyLimits::kTextBytes, 'n');
  std::string items;
  for (size_t i = 0; i < CopyLimits::kItems; ++i) items += fmt::format(R"({}"ITEM_{}": true)", i ? "," : "", i);
  const std::string row = "[" + Repeated(R"({"missionCompleted": true})", CopyLimits::kLevelsPerZone) + "]";
  const std::string entry = R"({"name": ")" + name + R"(", "score": 5})";
  UploadFromAnotherDevice(fmt::format(
      R"({{"feathers": 9, "currentlyEquippedSkin": "{}", "inventorySaves": {{{}}},)"
      R"("playerData": {{"highscores": [{}], "levelsProgress": [{}]}}}})",
      skin, items, Repeated(entry, CopyLimits::kHighscores), Repeated(row, CopyLimits::kZones)));
  DownloadAtLaunch();
  EXPECT_EQ(Slot().GetFeathers(), 9);
  EXPECT_EQ(Slot().GetCurrentlyEquippedSkin(), skin);
  const SaveSlotStructure stored = SaveSlotStructure::FromJson(StoredSlot());
  EXPECT_EQ(stored.inventorySaves.size(), CopyLimits::kItems);
  ASSERT_TRUE(stored.playerData);
  ASSERT_EQ(stored.playerData->highscores.size(), CopyLimits::kHighscores);
  EXPECT_EQ(stored.playerData->highscores.back().name, name);
  ASSERT_EQ(stored.playerData->levelsProgress.size(), CopyLimits::kZones);
  EXPECT_EQ(stored.playerData->levelsProgress.back().size(), CopyLimits::kLevelsPerZone);
}

}  // namespace
}  // namespace Uvro
