/*
 * Checks the player's save file byte by byte, and the record that is read from it. Helpers build
 * the expected bytes, the fixture puts them in the save file, and PlayerData::Create loads them
 * into the one shared record, which the tests change and save again. Memory and disk are compared
 * separately, so a test that wants the file's state back in the record calls Create once more. The
 * last tests turn to the merging of level progress and to the table of best scores.
 */
#include "data/save/player_data.h"

#include "data_app.h"
#include "engine/storage/counted_text.h"

namespace Uvro {
namespace {

using namespace std::string_literals;

// Lowest byte first: 70000 is 0x00011170 and becomes 70 11 01 00. A negative value keeps its sign
// in the shifts, so -1 becomes four FF bytes.
std::string Int(int value) {
  return {static_cast<char>(value), static_cast<char>(value >> 8), static_cast<char>(value >> 16),
          static_cast<char>(value >> 24)};
}

std::string Text(const std::string& text) {
  std::string bytes;
  CountedText::Append(bytes, text);
  return bytes;
}

// Every field differs from its neighbours, so that a swap shows.
std::string VeteransFile(int version, const std::string& character = "Racoon Racoon") {
  // The theme's count is spelled out instead of going through Text: 200 has 0x48 in its low seven
  // bits, plus 0x80 as the mark that another byte follows, hence C8 and then 01. The volumes are
  // given as the bits of the floats 1, 2 and 3. Literals with zero bytes need the s suffix, or
  // they would end at the first zero.
  return Int(version) + Int(70000) + Int(1) + Text(character) + Int(2) + Int(1) + Text("cap") + Int(1) +
         "\xC8\x01" + std::string(200, 't') + Int(3) + Int(4) + Int(2) + Text("Ana") + Int(50) + Text("Bo") + Int(40) +
         Int(2) + Int(0) + Int(2) + "\1\0\0\0\1\1"s + Text("Pim") + "\1" + Int(0x3F800000) + Int(0x40000000) +
         Int(0x40400000) + Int(5) + "\1\0\1"s + Int(6) + Int(7) + "\0\1"s + (version >= 13 ? "\1\0"s : "");
}

struct PlayerDataTest : testing::Test {
  SlotApp app;
  // Stands after `app`, since its initializer asks `app` for the folder.
  std::filesystem::path file = app.DataFolder() / "save.bin";

  static PlayerData& Record() { return PlayerData::instance(); }
  std::string Bytes() const { return Files::Read(file, Testing::kTestFileBytes).value(); }
  // Also works when a record exists already: Create then reads the new bytes into it.
  void Open(const std::string& bytes) const {
    Files::Replace(file, bytes);
    PlayerData::Create();
  }
};

TEST_F(PlayerDataTest, ANewPlayersFileHasExactlyThese79Bytes) {
  PlayerData::Create();
  const std::string lowest = "\xFF\xFF\x7F\xFF";
  // The 36 zeros are nine numbers and counts of 4 bytes. The last 19 are the level of 4, three
  // flags, zone and level of 8, and four more flags. In all 4 + 36 + 7 + 1 + 12 + 19 = 79.
  EXPECT_EQ(Bytes(), Int(13) + std::string(36, 0) + "\6Torrik\0"s + lowest + lowest + lowest + std::string(19, 0));
  EXPECT_EQ(Bytes().size(), 79u);
}

TEST_F(PlayerDataTest, ReadsEveryFieldAndWritesTheSameBytesBack) {
  Open(VeteransFile(13));
  const PlayerRecord expected{.coins = 70000,
                              .characters = {"Racoon Racoon"},
                              .usedCharacter = 2,
                              .characterAccessories = {"cap"},
                              .themes = {std::string(200, 't')},
                              .usedTheme = 3,
                              .premium = 4,
                              .highscores = {{"Ana", 50}, {"Bo", 40}},
                              .levelsProgress = {{}, {{true, false, false}, {false, true, true}}},
                              .previousName = "Pim",
                              .licenceAccepted = true,
                              .masterVolume = 1,
                              .musicVolume = 2,
                              .masterSFXVolume = 3,
                              .ftueLevel = 5,
                              .tutorialDone = true,
                              .madeUnlockPledge = true,
                              .lastLevelPlayedDelta = {6, 7, false, true},
                              .chaseTutorialDone = true};
  EXPECT_TRUE(static_cast<PlayerRecord>(Record()) == expected);
  // With the old file gone, the bytes compared next must come from Save.
  std::filesystem::remove(file);
  Record().Save();
  EXPECT_EQ(Bytes(), VeteransFile(13));
}

TEST_F(PlayerDataTest, ReadsOlderVersionsAndSavesThemAsTheCurrentOne) {
  Open(VeteransFile(10));
  EXPECT_EQ(Record().characters[0], "Raccoon Raccoon");

  // A version 11 file ends before this flag, so the value has to outlast the load for the saved
  // bytes to end in 1, 0.
  Record().chaseTutorialDone = true;
  Open(VeteransFile(11));
  EXPECT_EQ(Record().ReadToSerializable().saveFileVersion, 11);
  Record().Save();
  EXPECT_EQ(Bytes(), VeteransFile(13));
}

// A damaged file can hold a name of any length. Mended in place, this one of 32 MB would take half an hour.
TEST_F(PlayerDataTest, MendsEveryRaccoonOfALongNameInOnePass) {
  std::string wrong, right;
  for (int i = 0; i < 4'000'000; ++i) {
    // "Racoo " is a near miss that must stay as it is, and the match has to start afresh right
    // behind it. The "Raco" added at the end is a match cut short by the end of the name.
    wrong += i % 3 ? "Racoon" : "Racoo Racoon";
    right += i % 3 ? "Raccoon" : "Racoo Raccoon";
  }
  Open(VeteransFile(10, wrong + "Raco"));
  EXPECT_TRUE(Record().characters[0] == right + "Raco");
}

TEST_F(PlayerDataTest, AShorterRecordLeavesTheOldTailAndReadsBackAsSaved) {
  const std::string old = VeteransFile(13);
  Open(old);
  Record().themes.clear();
  Record().Save();
  ASSERT_EQ(Bytes().size(), old.size());
  // Clearing the one theme saves 2 + 200 = 202 bytes, so the new record ends that far before the
  // old file's end and the rest stays what it was.
  EXPECT_EQ(Bytes().substr(old.size() - 202), old.substr(old.size() - 202));

  Record().coins = 1;  // never saved
  PlayerData::Create();
  EXPECT_TRUE(Record().themes.empty());
  EXPECT_EQ(Record().coins, 70000);
}

TEST_F(PlayerDataTest, ADamagedFileIsKeptAndANewOneStarted) {
  app.log.ExpectError("Error reading savefile, creating new one");
  const std::string whole = VeteransFile(13);
  // A count far beyond the bytes that follow, a negative count, and a text length whose bytes all
  // say that another follows.
  std::vector<std::string> damaged = {Int(13) + Int(0) + Int(0x7FFFFFFF), whole.substr(0, 8) + Int(-1) + whole,
                                      whole.substr(0, 12) + "\xFF\xFF\xFF\xFF\xFF\xFF" + whole};
  // Every proper beginning of a whole file, the empty one included, so that the data ends once at
  // each possible place.
  for (size_t length = 0; length < whole.size(); ++length) damaged.push_back(whole.substr(0, length));
  for (const std::string& bytes : damaged) {
    SCOPED_TRACE(bytes.size());
    Open(bytes);
    const auto kept = app.DataFolder() / "save.bin.unreadable";
    ASSERT_EQ(Files::Read(kept, Testing::kTestFileBytes), bytes);
    // Removed so that the check after the second Create can tell whether the fresh file was set
    // aside as well.
    std::filesystem::remove(kept);
    EXPECT_EQ(Record().coins, 0);
    EXPECT_TRUE(Record().levelsProgress.empty());
    PlayerData::Create();
    ASSERT_FALSE(std::filesystem::exists(kept)) << "the new file does not read";
  }

  // What was read before the damage and is not a new player's to reset goes into the new file.
  Open(whole.substr(0, whole.find(Text("Pim")) - 2));
  // The cut drops the last two level flags, after the scores were read in full. This second Create
  // takes the scores from the new file, which shows that they were written to it.
  PlayerData::Create();
  EXPECT_EQ(Record().highscores, (std::vector<HighscoreEntry>{{"Ana", 50}, {"Bo", 40}}));
  EXPECT_TRUE(Record().levelsProgress.empty());
}

TEST_F(PlayerDataTest, SavingNeverWritesIntoTheOnlyCopyAndReportsAFailure) {
  Open(VeteransFile(13));
  const auto sameFile = app.DataFolder() / "link";
  // A second name for the same file: had Save written into it in place, the link would show the
  // new bytes too.
  std::filesystem::create_hard_link(file, sameFile);
  Record().coins = 1;
  Record().Save();
  EXPECT_EQ(Files::Read(sameFile, Testing::kTestFileBytes), VeteransFile(13));

  // Here a plain file stands where a folder would have to be, so nothing can be created under that
  // path.
  Record().saveFile = sameFile / "save.bin";
  EXPECT_THROW(Record().Save(), FileError);
}

TEST_F(PlayerDataTest, AMergeGrowsTheTableKeepsFlagsAndRecordsOnlyWhatIsNew) {
  PlayerData::Create();
  // Zone 3 and level 5 count from 0, so the table grows to four zones and the last of them to six
  // levels, while the zones between stay empty.
  Record().SetLevelProgress(3, 5, {.missionCompleted = true}, true);
  EXPECT_EQ(Record().levelsProgress[2].size(), 0u);
  EXPECT_EQ(Record().levelsProgress[3].size(), 6u);
  EXPECT_EQ(Record().lastLevelPlayedDelta, (LastLevelPlayedDelta{3, 5, true, false}));

  // The next recorded merge starts a new delta. It holds just the letters, as the mission was
  // completed before. The merge after it passes false and leaves the delta alone.
  Record().lastLevelPlayedDelta.sentToLocationView = true;
  Record().SetLevelProgress(3, 5, {true, true}, true);
  Record().SetLevelProgress(3, 5, {.infoRead = true}, false);
  EXPECT_EQ(Record().lastLevelPlayedDelta, (LastLevelPlayedDelta{3, 5, false, true}));
  EXPECT_EQ(Record().GetLevelProgress(3, 5), (LevelProgress{true, true, true}));
  EXPECT_EQ(Record().GetLevelProgress(3, 6), LevelProgress{});
  EXPECT_EQ(Record().GetLevelProgress(4, 0), LevelProgress{});
  EXPECT_EQ(SaveSlotStructure::FromJson(StoredSlot()).playerData->levelsProgress, Record().levelsProgress);
}

TEST_F(PlayerDataTest, KeepsTheTenBestScores) {
  for (const int score : {50, 10, 40}) Record().InsertScore(score, "a");
  EXPECT_EQ(Record().GetScorePlace(30), 2);
  EXPECT_EQ(Record().GetScorePlace(60), 0);
  // Eleven scores have now gone in: 50, 40, 10 and 8 down to 1. The 1 drops out and 2 is last.
  for (int score = 8; score >= 1; --score) Record().InsertScore(score, "b");
  ASSERT_EQ(Record().highscores.size(), 10u);
  EXPECT_EQ(Record().highscores.back().score, 2);
}

}  // namespace
}  // namespace Uvro
