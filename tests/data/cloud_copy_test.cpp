/*
 * Checks which save wins when the local slot and the cloud copy differ, and what is kept when a
 * download, an upload or the reading of a copy fails. The tests change the slot, put a rival text
 * in the cloud, then download as the launch does, often after a relaunch, and compare the two
 * sides. Requests are answered through callbacks, so the helpers step ten frames before anything
 * is read. Uploads are held until a download has succeeded, which makes the order of the calls
 * part of each test.
 */
#include <gmock/gmock.h>

#include <nlohmann/json.hpp>

#include "app/game.h"
#include "data/resources_board.h"
#include "data_app.h"
#include "engine/storage/files.h"
#include "services/cloud/playfab_manager.h"

namespace Uvro {
namespace {

// The whole game against the local stand-in, held on its splash screen.
struct CloudCopyTest : testing::Test {
  Testing::TestApp app{[](AppOptions& options, Backends&) { ConfigureGame(options); }};

  CloudCopyTest() { AwaitLogin(); }
  static PlayFabManager& Cloud() { return *PlayFabManager::Instance; }

  void AwaitLogin() {
    // Game time stands still so that the game stays on its splash and does not start a download of
    // its own. A relaunch needs this again, hence the call in Relaunch.
    Time::SetScale(0);
    ASSERT_TRUE(app.RunUntil([] { return !Cloud().PlayFabID.empty(); }));
  }
  void Relaunch() {
    app.Relaunch();
    AwaitLogin();
  }
  void DownloadAtLaunch() {
    // Hands the answer to the same function that the launch uses, without going through the menus.
    Cloud().GetPlayerTitleData([](const auto& result) { Slot().SetSaveFromLaunchDownload(result); }, {});
    app.Step(10);
  }
  void UploadFromAnotherDevice(const std::string& text) {
    // Writes to the cloud directly and leaves the slot unaware of it, just as a second device
    // would.
    Cloud().SetPlayerTitleData({{"save", text}}, {}, {});
    app.Step(10);
  }
  std::string CloudCopy() {
    std::string text;
    // There has to be a copy already, since at() throws without the key.
    Cloud().GetPlayerTitleData([&](const auto& result) { text = result.Data.at("save").Value; }, {});
    app.Step(10);
    return text;
  }
};

TEST_F(CloudCopyTest, WhatWasEarnedSinceTheLastUploadSurvivesTheNextLaunch) {
  Slot().SetFeatherAmount(100);
  DownloadAtLaunch();
  EXPECT_EQ(CloudCopy(), StoredSlot()) << "without a cloud copy the slot is uploaded";
  // Adds to the amount: 100 + 150 makes 250, while the cloud still holds 100.
  Slot().UpdateFeatherAmount(150);

  Relaunch();
  Cloud().PlayFabID.clear();  // as when the account information is slow to come
  // The cloud's copy is the one this device uploaded, so the newer slot stays and is uploaded in
  // its turn.
  DownloadAtLaunch();
  EXPECT_EQ(Slot().GetFeathers(), 250);
  EXPECT_EQ(CloudCopy(), StoredSlot());
}

TEST_F(CloudCopyTest, ADamagedSlotIsRestoredFromTheCloudInsteadOfWipingIt) {
  Slot().SetFeatherAmount(100);
  DownloadAtLaunch();
  // The closing brace is missing, so the slot cannot be parsed. The cloud got its copy with 100
  // feathers from the download just before.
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
  // No slot holds -1 feathers, so a 20 proves both that the message was sent and that the slot had
  // been replaced by then.
  int shown = -1;
  resourcesBlackboard().Subscribe<UpdateFeathersAndRimuMsg>(&Slot(), [&] { shown = Slot().GetFeathers(); });
  DownloadAtLaunch();
  EXPECT_EQ(shown, 20);
  EXPECT_EQ(Slot().GetCurrentSessionNumber(), 9);

  // The slot goes from 20 to 25. If the same copy were taken a second time, the 5 would be lost
  // and the slot would show 20 again.
  Slot().UpdateFeatherAmount(5);
  Relaunch();
  DownloadAtLaunch();
  EXPECT_EQ(Slot().GetFeathers(), 25);
}

TEST_F(CloudCopyTest, AKnownCopyStillReplacesTheSlotAfterALoginOrOfAnotherAccount) {
  // There is no cloud copy yet, so this uploads the new slot with its 0 feathers, and that text
  // becomes the known copy.
  DownloadAtLaunch();
  Slot().SetFeatherAmount(70);
  // This is the download after a login by the player, which takes the copy even though it is
  // known: 70 goes back to 0.
  Slot().GetSaveFromPlayfab();
  app.Step(10);
  EXPECT_EQ(Slot().GetFeathers(), 0);

  Slot().SetFeatherAmount(70);
  const std::string known = CloudCopy(), firstAccount = Cloud().SessionPlayerId();
  // The account gets a login of its own before the device is unlinked from it, so the next launch
  // signs in to a different account. The assertion on the ids makes sure of that.
  Cloud().AddUsernamePassword("pim@example.org", "pim", "long enough", {}, {});
  app.Step(10);
  Cloud().UnlinkAndroidDeviceID({}, {});
  app.Step(10);
  Relaunch();
  ASSERT_NE(Cloud().SessionPlayerId(), firstAccount);
  // The very same text now lies in another account, so knowing the text alone must not keep the
  // slot at 70.
  UploadFromAnotherDevice(known);
  DownloadAtLaunch();
  EXPECT_EQ(Slot().GetFeathers(), 0);
}

TEST_F(CloudCopyTest, AFailedUploadLosesNothingAtTheNextLaunch) {
  DownloadAtLaunch();
  app.log.ExpectError("Failed to set player save on playfab. Error: ");
  // With the flag down the upload fails, and the cloud keeps the 0 feathers from the first
  // download. Taking that copy after the relaunch would lose the 70.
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
  // No download has succeeded in this launch, so the upload is only noted and the 900 in the cloud
  // stays.
  Slot().SetUpToDateSave(true);
  app.Step(10);
  EXPECT_EQ(cloudFeathers(), 900);

  app.log.ExpectError("Failed to download save from playfab. Error: ");
  // The flag is down for this one call, so that the download fails and the upload after it is
  // tried with a working login.
  Cloud().IsLoggedInToPlayFab = false;
  Slot().GetSaveForLaunch({});
  Cloud().IsLoggedInToPlayFab = true;
  Slot().SetUpToDateSave(true);
  app.Step(10);
  EXPECT_EQ(cloudFeathers(), 900) << "a failed download leaves the upload held";
  EXPECT_EQ(Slot().GetFeathers(), 3);

  Slot().GetSaveForLaunch({});
  app.Step(10);
  // The download replaces the 3 by 900 before the held upload goes out. Sent as it was first asked
  // for, the upload would have put 3 in the cloud.
  EXPECT_EQ(Slot().GetFeathers(), 900);
  EXPECT_EQ(cloudFeathers(), 900) << "the held upload went with the slot as the download left it";
  // With the download done, uploads pass again: 900 + 1 makes 901.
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
  // This is valid JSON, but powerupSaves holds a number that the slot cannot take.
  const std::string unreadable = R"({"feathers": 1, "powerupSaves": 3})";
  UploadFromAnotherDevice(unreadable);
  for (int entry = 0; entry < 3; ++entry) {  // as at each entry to the map
    DownloadAtLaunch();
    Slot().SetUpToDateSave(true);
    app.Step(10);
  }
  EXPECT_EQ(StoredSlot(), before);
  EXPECT_EQ(CloudCopy(), unreadable) << "uploads are held";
  // Without a digest the copy does not count as known, so it is not mistaken for one that the slot
  // already contains.
  EXPECT_FALSE(Preferences::HasKey(SaveLoadManager::kCloudDigestKey));
  EXPECT_EQ(app.log.Count(kReport), 1);
  EXPECT_EQ(app.log.Count("powerupSaves"), 1) << "the line says why";

  // The fault is of another kind and the text is new, so the count of reports goes from 1 to 2.
  UploadFromAnotherDevice(R"({"feathers": "many"})");
  DownloadAtLaunch();
  EXPECT_EQ(app.log.Count(kReport), 2) << "another copy is another fault";
}

// Joins the items with commas and no spaces: "{}" three times gives "{},{},{}". The reserve counts
// a comma for each item, 9 bytes here for the 8 used.
std::string Repeated(std::string_view item, size_t count) {
  std::string text;
  text.reserve((item.size() + 1) * count);
  for (size_t i = 0; i < count; ++i) text.append(i ? "," : "").append(item);
  return text;
}

// Two zones of one level give [[{}],[{}]] as the progress.
std::string Levels(size_t zones, size_t levels) {
  return R"({"playerData": {"levelsProgress": [)" + Repeated("[" + Repeated("{}", levels) + "]", zones) + "]}}";
}

// Builds one map whose keys are numbered from 0, so none repeats and the count is exact. Two marks
// give {"ITEM_0": true,"ITEM_1": true} under the map's name; the doubled braces are how fmt writes
// a single one.
std::string Marks(std::string_view map, size_t count) {
  std::string members;
  for (size_t i = 0; i < count; ++i) members += fmt::format(R"({}"ITEM_{}": true)", i ? "," : "", i);
  return fmt::format(R"({{"{}": {{{}}}}})", map, members);
}

std::string Items(size_t count) { return Marks("inventorySaves", count); }

std::string Highscores(size_t count, size_t nameBytes = 0) {
  const std::string entry = R"({"name": ")" + std::string(nameBytes, 'n') + R"(", "score": 5})";
  return R"({"playerData": {"highscores": [)" + Repeated(entry, count) + "]}}";
}

std::string Skin(size_t bytes) { return R"({"currentlyEquippedSkin": ")" + std::string(bytes, 's') + R"("})"; }

// The worst shapes met, and each limit passed by one.
TEST_F(CloudCopyTest, ACopyPastALimitChangesNothingAndIsReportedOnceWithWhy) {
  constexpr const char* kReport = "The downloaded save cannot be read, so the local one stays, and is not uploaded";
  app.log.ExpectError(kReport);
  Slot().SetFeatherAmount(70);
  const std::string before = StoredSlot();
  // These run into the limit on bytes before any list is counted. A high score with an empty name
  // takes 24 bytes and a comma, so 100,000 come to about 2.5 MB; written as {} they take 300 kB
  // and meet the limit on names and values instead.
  const std::string manyItems = Items(100'000), manyHighscores = Highscores(100'000), longSkin = Skin(3'000'000);
  const auto tooLong = [](const std::string& copy) { return fmt::format("the save slot: {} bytes,", copy.size()); };
  const struct {
    const char* what;
    std::string copy, why;
  } cases[] = {
      {"90 zones of 1,000 levels", Levels(90, 1000), "more than the 131072 names and values allowed"},
      {"51 zones", Levels(51, 1), "playerData.levelsProgress: holds 51 entries"},
      {"a zone of 100,000 levels", Levels(1, 100'000), "more than the 131072 names and values allowed"},
      {"a zone of 101 levels", Levels(1, 101), "playerData.levelsProgress[0]: holds 101 entries, more than the 100"},
      {"100,000 items", manyItems, tooLong(manyItems)},
      {"1,001 items", Items(1001), "inventorySaves: holds 1001 entries, more than the 1000"},
      {"100,000 high scores", manyHighscores, tooLong(manyHighscores)},
      {"100,000 high scores of no name", R"({"playerData": {"highscores": [)" + Repeated("{}", 100'000) + "]}}",
       "more than the 131072 names and values allowed"},
      {"101 high scores", Highscores(101), "playerData.highscores: holds 101 entries, more than the 100"},
      {"a skin id of 3 MB", longSkin, tooLong(longSkin)},
      {"a skin id of 1,001 bytes", Skin(1001), "currentlyEquippedSkin: a text of 1001 bytes, more than the 1000"},
      {"a high score's name of 1 MB", Highscores(1, 1'000'000), "highscores.name: a text of 1000000 bytes"},
      {"a name of 1,001 bytes", R"({"playerData": {"previousName": ")" + std::string(1001, 'p') + R"("}})",
       "playerData.previousName: a text of 1001 bytes"},
      {"an item's id of 1,001 bytes", R"({"inventorySaves": {")" + std::string(1001, 'i') + R"(": true}})",
       "inventorySaves: a text of 1001 bytes"},
      {"5,001 rewards", Marks("infoRedeems", 5001), "infoRedeems: holds 5001 entries, more than the 5000"},
      {"101 callout marks", Marks("calloutMarks", 101), "calloutMarks: holds 101 entries, more than the 100"},
      {"1,001 themes", R"({"playerData": {"themes": [)" + Repeated(R"("ITEM")", 1001) + "]}}",
       "playerData.themes: holds 1001 entries, more than the 1000"},
      {"41 power-ups explained", R"({"powerupPopup": [)" + Repeated("0", 41) + "]}",
       "powerupPopup: holds 41 entries, more than the 40"},
  };
  size_t reports = 0;
  for (const auto& item : cases) {
    UploadFromAnotherDevice(item.copy);
    DownloadAtLaunch();
    Slot().SetUpToDateSave(true);  // held, as an upload over a copy that was not taken
    // The second download meets the same copy and must add no report, which the count below
    // checks.
    DownloadAtLaunch();
    app.Step(10);
    EXPECT_EQ(StoredSlot(), before) << item.what;
    // Compared inside EXPECT_TRUE, so a failure prints the label and not two texts of up to 3 MB.
    EXPECT_TRUE(CloudCopy() == item.copy) << item.what << ": nothing went over it";
    const std::vector<std::string> lines = app.log.Lines(kReport);
    // Each case may add exactly one line. The assertion ends the test otherwise, as back() needs a
    // line to look at.
    ASSERT_EQ(lines.size(), ++reports) << item.what;
    EXPECT_THAT(lines.back(), testing::HasSubstr(item.why)) << item.what;
    // The reason must not quote the copy at length, even where one text alone has millions of
    // bytes.
    EXPECT_LT(lines.back().size(), 1000u) << item.what;
  }
  EXPECT_FALSE(Preferences::HasKey(SaveLoadManager::kCloudDigestKey));
  // The preferences have to be on disk before the file is read. If it cannot be read, the empty
  // object makes the comparison fail instead of the parser.
  ASSERT_TRUE(Preferences::Save());
  const Json written =
      Json::parse(Files::Read(App::DataFolder() / "preferences.json", Testing::kTestFileBytes).value_or("{}"));
  EXPECT_EQ(written.value(SaveLoadManager::kSlotKey, ""), before) << "as the file holds it";
  EXPECT_FALSE(written.contains(SaveLoadManager::kUnreadableSlotKey));
}

// As this game writes it, with every list at its limit and ids as long as the content's.
TEST_F(CloudCopyTest, ACopyAtEveryLimitIsTakenWhole) {
  // Pads the number to 11 digits, so each id has 16 bytes: 7 gives ITEM_00000000007.
  const auto id = [](size_t number) { return fmt::format("ITEM_{:011}", number); };
  SaveSlotStructure slot;
  slot.feathers = 9;
  slot.currentlyEquippedSkin = std::string(CopyLimits::kTextBytes, 's');
  for (size_t i = 0; i < CopyLimits::kItems; ++i) slot.inventorySaves[id(i)] = true;
  // Splits the number so that each key is unique: 1234 gives "12_34".
  for (size_t i = 0; i < CopyLimits::kRedeems; ++i) slot.infoRedeems[fmt::format("{}_{}", i / 100, i % 100)] = true;
  // A new slot may come with marks of its own, so the loop starts at their number and ends exactly
  // at the limit.
  for (size_t i = slot.calloutMarks.size(); i < CopyLimits::kCalloutMarks; ++i) slot.calloutMarks[id(i)] = true;
  slot.powerupPopup.assign(CopyLimits::kPowerups, TorrikPowerupType::OneUp);
  PlayerDataStructure& record = *slot.playerData;
  for (auto* names : {&record.characters, &record.characterAccessories, &record.themes}) {
    for (size_t i = 0; i < CopyLimits::kItems; ++i) names->push_back(id(i));
  }
  record.highscores.assign(CopyLimits::kHighscores, {std::string(25, 'n'), 5});
  record.levelsProgress.assign(CopyLimits::kZones, LevelTable::value_type(CopyLimits::kLevelsPerZone, {true, true}));
  const std::string copy = slot.ToJson();

  UploadFromAnotherDevice(copy);
  DownloadAtLaunch();
  EXPECT_EQ(Slot().GetFeathers(), 9);
  // The stored text has to match byte for byte, so nothing was dropped or cut on the way in.
  EXPECT_TRUE(StoredSlot() == copy) << copy.size() << " bytes, of " << StoredSlot().size() << " stored";
}

}  // namespace
}  // namespace Uvro
