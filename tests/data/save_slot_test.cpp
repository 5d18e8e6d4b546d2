/*
 * Checks the save slot, a single JSON text kept among the preferences, and the power-ups whose
 * levels are stored in it. Setters change the slot in memory and write the text unless told to
 * wait; getters read the text again when something else has changed it, so many tests plant a text
 * and then call a getter. Further tests cover the parsing and writing of the document and the
 * ordered map behind its tables. The power-up tests add a manager over the same slot and feed it
 * configurations, good and bad, to see which entries replace the earlier ones.
 */
#include <gmock/gmock.h>

#include <climits>
#include <functional>
#include <nlohmann/json.hpp>
#include <tuple>

#include "data/powerups/powerups.h"
#include "data/save/player_data.h"
#include "data_app.h"
#include "support/complaint.h"

namespace Uvro {
namespace {

using enum TorrikPowerupType;
using Testing::ComplaintOf;
using testing::HasSubstr;

// Each test gets an application of its own, so no slot is carried from one test to the next.
struct SaveSlotTest : testing::Test {
  SlotApp app;
};

TEST_F(SaveSlotTest, ANewSlotIsExactlyThisDocument) {
  // A slot comes into being on first use, so this call is what puts the text into the preferences.
  Slot().GetUpToDateSave(false);
  EXPECT_EQ(StoredSlot(),
            R"({"feathers":0,"currentSessionNumber":1,"currentlyEquippedSkin":"","currentlyEquippedAccessory":"",)"
            R"("currentlyEquippedEyewear":"","powerupSaves":{"RimuSeed":0},)"
            R"("inventorySaves":{"SILVER_SKIN_ID":false,"GOLD_SKIN_ID":false},"infoRedeems":{},)"
            R"("powerupLevels":{"RimuSeed":0,"OneUp":0,"PoroporoSeed":0},"powerupPopup":[],)"
            R"("calloutMarks":{"DONATE_CTA":true,"SHOP_NEW_ITEMS":true},)"
            R"("playerData":{"saveFileVersion":13,"coins":0,"characters":[],"usedCharacter":0,)"
            R"("characterAccessories":[],"usedAccessory":-1,"themes":[],"usedTheme":0,"premium":0,"highscores":[],)"
            R"("levelsProgress":[],"previousName":"","licenceAccepted":false,"masterVolume":-3.4028235e+38,)"
            R"("musicVolume":-3.4028235e+38,"masterSFXVolume":-3.4028235e+38,"ftueLevel":0,"tutorialDone":false,)"
            R"("madePledge":false,"madeUnlockPledge":false,"lastLevelPlayedDelta":{"zone":0,"level":0,)"
            R"("missionCompleted":false,"uvroLettersCompleted":false,"sentToLocationView":false},)"
            R"("chaseTutorialDone":false,"enemyTutorialDone":false}})");
  // Reading the text and writing it again must give the same bytes, down to the digits of the
  // lowest float in the volumes.
  EXPECT_EQ(SaveSlotStructure::FromJson(StoredSlot()).ToJson(), StoredSlot());
}

TEST_F(SaveSlotTest, TakesOverTheOldPreferences) {
  // Set before the first getter, because that call makes the slot and takes these values over. The
  // manager itself exists by now, so making it does not read them.
  Preferences::SetInt("FEATHERS", 1200);
  Preferences::SetInt("RIMU", 3);
  Preferences::SetInt("HAS_GOLD_TORRIK", 1);
  EXPECT_EQ(Slot().GetFeathers(), 1200);
  EXPECT_EQ(Slot().GetPowerupAmount(RimuSeed), 3);
  EXPECT_THAT(StoredSlot(), HasSubstr(R"({"SILVER_SKIN_ID":false,"GOLD_SKIN_ID":true})"));
}

TEST_F(SaveSlotTest, ChangesSurviveARelaunchWhichCountsOneSession) {
  Slot().AddBoughtPowerupAmount(OneUp, 2);
  Slot().UpgradePowerUpLevel(PoroporoSeed);
  Slot().SetGrabbedPowerup(PoroporoSeed);
  // Grabbing the same power-up twice must leave one entry, as the "[2]" below shows.
  Slot().SetGrabbedPowerup(PoroporoSeed);
  Slot().SetRewardRedeemed(2, 5);
  Slot().SetCalloutMark("DONATE_CTA", false);
  app.Restart();
  EXPECT_EQ(Slot().GetPowerupAmount(OneUp), 2);
  EXPECT_EQ(Slot().GetPowerUpLevel(PoroporoSeed), 1);
  EXPECT_TRUE(Slot().GetGrabbedPowerup(PoroporoSeed));
  EXPECT_TRUE(Slot().GetRewardRedeemed(2, 5));
  // The two numbers form the key "2_5" in this order, so swapping them asks for another reward.
  EXPECT_FALSE(Slot().GetRewardRedeemed(5, 2));
  EXPECT_FALSE(Slot().GetCalloutMark("DONATE_CTA"));
  // A new slot starts at session 1, and the relaunch adds one.
  EXPECT_EQ(Slot().GetCurrentSessionNumber(), 2);
  EXPECT_THAT(StoredSlot(), HasSubstr(R"("infoRedeems":{"2_5":true})"));
  EXPECT_THAT(StoredSlot(), HasSubstr(R"("powerupPopup":[2])"));
}

TEST_F(SaveSlotTest, ABatchedChangeLastsOnlyIfWrittenBeforeTheNextReload) {
  // With false the sum stays in memory. The plain getter below reloads the stored text and so
  // drops it, which gives 0.
  Slot().UpdateFeatherAmount(100, false);
  EXPECT_EQ(Slot().GetFeathers(), 0);
  Slot().UpdateFeatherAmount(100, false);
  Slot().UpgradePowerUpLevel(OneUp, false);
  // Passing false here skips the reload; with it, both waiting changes would be lost before
  // SetUpToDateSave writes them.
  EXPECT_EQ(Slot().GetPowerUpLevel(OneUp, false), 1);
  Slot().SetUpToDateSave(false);
  EXPECT_EQ(Slot().GetFeathers(), 100);
}

// A slot may be megabytes, and a screen asks for it once for each item it shows: a getter must not copy the stored
// text to learn that it is still what was written. Any other change of it is read, once.
TEST_F(SaveSlotTest, GettersReadTheStoredSlotOnlyAfterAnotherChangeOfIt) {
  const std::string file = (app.DataFolder() / "preferences.json").string();
  const auto storeNine = [] { Preferences::SetString(SaveLoadManager::kSlotKey, R"({"feathers":9})"); };
  // Each entry has a name for the failure message, a way to change the stored slot behind the
  // manager's back, and the feathers that a getter must then report. A slot that is gone counts as
  // a new one, hence 0.
  const std::tuple<const char*, std::function<void()>, int> writers[] = {
      {"another text", storeNine, 9},
      {"a deletion", [] { Preferences::DeleteKey(SaveLoadManager::kSlotKey); }, 0},
      {"a clearing", [] { Preferences::DeleteAll(); }, 0},
      {"the file read again",
       [&] {
         storeNine();
         ASSERT_TRUE(Preferences::Save());
         // Makes memory differ from the file, which holds 9. Otherwise opening it again would
         // bring back what was there already.
         Slot().SetFeatherAmount(5);
         Preferences::Open(file);
       },
       9},
  };
  for (const auto& [name, write, feathers] : writers) {
    // Puts the slot back into a state that the manager itself wrote, whatever the writer before it
    // left behind.
    Slot().SetFeatherAmount(5);
    const int session = Slot().GetCurrentSessionNumber();
    const int64_t copies = Preferences::StringsHandedOut();
    for (int call = 0; call < 100; ++call) {
      EXPECT_EQ(Slot().GetFeathers(), 5);
      EXPECT_FALSE(Slot().GetGrabbedPowerup(OneUp));
      EXPECT_EQ(Slot().GetCurrentSessionNumber(), session);
      // A change to some other key must not count as a change of the slot. It comes in each round,
      // so a check that merely asks whether any preference changed would fail here.
      Preferences::SetInt("ELSEWHERE", call);
    }
    EXPECT_EQ(Preferences::StringsHandedOut(), copies) << name;
    write();
    // Taken after the write, so that just the getters are counted. One copy for ten calls is the
    // most allowed, and none is fine too, as after a deletion.
    const int64_t before = Preferences::StringsHandedOut();
    for (int call = 0; call < 10; ++call) EXPECT_EQ(Slot().GetFeathers(), feathers) << name;
    EXPECT_LE(Preferences::StringsHandedOut(), before + 1) << name;
  }
}

TEST_F(SaveSlotTest, SumsStopAtZeroAndAtTheLimit) {
  // 300 - 500 is -200 and becomes 0. 2147483646 + 5 is past the largest int and stays at
  // 2147483647. -5 + INT_MIN lies below the smallest int; a sum that wrapped round would show as
  // 2147483643 instead of 0.
  const std::array<int, 3> cases[] = {{300, -500, 0}, {INT_MAX - 1, 5, INT_MAX}, {-5, INT_MIN, 0}};
  for (const auto [start, change, sum] : cases) {
    Slot().SetFeatherAmount(start);
    Slot().UpdateFeatherAmount(change);
    EXPECT_EQ(Slot().GetFeathers(), sum);
    Slot().SetPowerupAmount(OneUp, start);
    Slot().AddBoughtPowerupAmount(OneUp, change);
    EXPECT_EQ(Slot().GetPowerupAmount(OneUp), sum);
  }
}

TEST_F(SaveSlotTest, AStoredSlotIsLaidOverANewOne) {
  // Makes the slot first, so that the text set next is a change to an existing slot and not the
  // first one found.
  Slot().GetFeathers();
  Preferences::SetString(SaveLoadManager::kSlotKey,
                         R"({"later":1,"powerupLevels":{"OneUp":4},"calloutMarks":{"ENDLESS":true},"feathers":7})");
  EXPECT_EQ(Slot().GetFeathers(), 7);
  // The planted text has neither RimuSeed nor PoroporoSeed, so this passes because the getter
  // above wrote the completed slot back. The unknown member "later" does not stop the reading.
  EXPECT_THAT(StoredSlot(), HasSubstr(R"({"RimuSeed":0,"OneUp":4,"PoroporoSeed":0})"));
  EXPECT_THAT(StoredSlot(), HasSubstr(R"({"DONATE_CTA":true,"SHOP_NEW_ITEMS":true,"ENDLESS":true})"));
}

TEST_F(SaveSlotTest, ALostMirrorIsFilledFromTheSaveFileEvenBeforeTheRecordExists) {
  app.log.ExpectError("PLAYER DATA NULL");
  PlayerData::Create();
  PlayerData::instance().coins = 42;
  PlayerData::instance().Save();
  // The slot loses its copy of the record while the save file still has the 42 coins. No
  // PlayerData::Create follows the restart, so the copy has to be filled from that file, and the
  // expected error tells that there was no record.
  Preferences::SetString(SaveLoadManager::kSlotKey, R"({"playerData":null})");
  app.Restart();
  Slot().GetFeathers();
  EXPECT_THAT(StoredSlot(), HasSubstr(R"("coins":42)"));
}

TEST_F(SaveSlotTest, ASlotThatDoesNotParseIsKeptAndReplaced) {
  app.log.ExpectError("The save slot cannot be read");
  // In turn: a text cut off, an empty one, valid JSON that is no object, a wrong type, a number
  // beyond int, and a power-up that the game does not have.
  for (const std::string text : {R"({"feathers":12)", "", "null", "[]", R"({"feathers":"many"})",
                                 R"({"feathers":99999999999})", R"({"powerupSaves":{"Jetpack":1}})"}) {
    // Gives each round a readable slot with feathers, so that the 0 below shows a replacement and
    // not what was left by the round before.
    Slot().SetFeatherAmount(5);
    Preferences::SetString(SaveLoadManager::kSlotKey, text);
    EXPECT_EQ(Slot().GetFeathers(), 0) << text;
    // The fallback "none" tells a kept empty text from a key that was not written at all.
    EXPECT_EQ(Preferences::GetString(SaveLoadManager::kUnreadableSlotKey, "none"), text);
  }
}

// What a stored slot or a cloud copy holds is quoted in the complaint about it, which stays one short line: a name
// that it gives, and the token that the parser stopped at.
TEST(SaveSlot, TheComplaintAboutAStoredSlotQuotesWhatItHeld) {
  // The line break and the escape character must come out as visible \n and \x1b, or the name
  // could start a line of its own in the log or control a terminal. The length tests the cut.
  const std::string name = "\nexception: FORGED\x1b[2J" + std::string(4'000'000, 'x');
  // The string is not closed, so the token at which the parser stops is half a million characters
  // long.
  const std::string unfinished = R"({"feathers": ")" + std::string(500'000, 'x');
  const std::pair<std::function<void()>, const char*> cases[] = {
      {[&] {
         SaveSlotStructure::FromJson(Json{{"powerupSaves", {{name, 1}}}}.dump());
       },
       "there is no power-up \"\\nexception: FORGED\\x1b[2Jxxx"},
      {[&] { SaveSlotStructure::FromJson(unfinished); }, "the save slot: parse error at line 1"},
      {[&] { SaveSlotStructure::FromCopy(unfinished); }, "the save slot: parse error at line 1"},
  };
  for (const auto& [read, found] : cases) {
    const std::string complaint = ComplaintOf(read, found);
    if (complaint.empty()) continue;
    EXPECT_THAT(complaint, HasSubstr(found));
    EXPECT_THAT(complaint, HasSubstr("xxx… (cut: "));
    // Bounds the whole line, whether the input was 500,000 or 4,000,000 characters long.
    EXPECT_LT(complaint.size(), 400u) << found;
  }
}

TEST_F(SaveSlotTest, CountsBelowZeroReadAsZeroAndAreWrittenSo) {
  Slot().GetFeathers();
  // Negative counts become 0 one by one, and the good values beside them stay: OneUp keeps its 2
  // and PoroporoSeed its 3. The session number stays at 0 afterwards, as reading a changed text is
  // not a launch.
  Preferences::SetString(SaveLoadManager::kSlotKey,
                         R"({"feathers":-5,"currentSessionNumber":-9,"powerupSaves":{"RimuSeed":-100,"OneUp":2},)"
                         R"("powerupLevels":{"OneUp":-1,"PoroporoSeed":3}})");
  EXPECT_EQ(Slot().GetFeathers(), 0);
  EXPECT_EQ(Slot().GetPowerupAmount(RimuSeed), 0);
  EXPECT_EQ(Slot().GetPowerupAmount(OneUp), 2);
  EXPECT_EQ(Slot().GetPowerUpLevel(OneUp), 0);
  EXPECT_EQ(Slot().GetPowerUpLevel(PoroporoSeed), 3);
  EXPECT_THAT(StoredSlot(), HasSubstr(R"({"feathers":0,"currentSessionNumber":0,)"));
  EXPECT_THAT(StoredSlot(), HasSubstr(R"("powerupSaves":{"RimuSeed":0,"OneUp":2},)"));
}

// A slot with something in every member, as this version writes it.
constexpr char kTypicalSlot[] =
    R"({"feathers":788,"currentSessionNumber":41,"currentlyEquippedSkin":"plum","currentlyEquippedAccessory":"",)"
    R"("currentlyEquippedEyewear":"shades","powerupSaves":{"OneUp":3,"RimuSeed":12,"PoroporoSeed":0},)"
    R"("inventorySaves":{"SILVER_SKIN_ID":false,"GOLD_SKIN_ID":true,"plum":true,"shades":true},)"
    R"("infoRedeems":{"2_5":true,"0_1":true},"powerupLevels":{"RimuSeed":4,"OneUp":0,"PoroporoSeed":9,"LootEgg":1},)"
    R"("powerupPopup":[2,0],"calloutMarks":{"DONATE_CTA":false,"SHOP_NEW_ITEMS":true,"ENDLESS":true},)"
    R"("playerData":{"saveFileVersion":13,"coins":9012,"characters":["a","b"],"usedCharacter":1,)"
    R"("characterAccessories":["c"],"usedAccessory":0,"themes":[],"usedTheme":0,"premium":1,)"
    R"("highscores":[{"name":"Pim","score":3100}],"levelsProgress":[[{"missionCompleted":true,)"
    R"("uvroLettersCompleted":false,"infoRead":true}],[]],"previousName":"Pim","licenceAccepted":true,)"
    R"("masterVolume":-6.5,"musicVolume":0.0,"masterSFXVolume":-3.4028235e+38,"ftueLevel":2,"tutorialDone":true,)"
    R"("madePledge":false,"madeUnlockPledge":false,"lastLevelPlayedDelta":{"zone":1,"level":4,)"
    R"("missionCompleted":true,"uvroLettersCompleted":false,"sentToLocationView":true},)"
    R"("chaseTutorialDone":true,"enemyTutorialDone":false}})";

TEST_F(SaveSlotTest, ASlotIsReadAndWrittenAgainInItsOwnOrderAndToTheByte) {
  // The power-up counts here start with OneUp, unlike those of a new slot, so the text's order has
  // to be kept. A volume of 0.0 must also keep its decimal point.
  EXPECT_EQ(SaveSlotStructure::FromJson(kTypicalSlot).ToJson(), kTypicalSlot);
  // A repeated key keeps its first place and its last value; the keys of a new slot come first.
  const std::pair<std::string, std::string> cases[] = {
      {R"({"inventorySaves":{"b":true,"a":false,"b":false,"c":true}})",
       R"("inventorySaves":{"b":false,"a":false,"c":true})"},
      {R"({"powerupLevels":{"LootEgg":2,"OneUp":5,"LootEgg":3}})",
       R"("powerupLevels":{"RimuSeed":0,"OneUp":5,"PoroporoSeed":0,"LootEgg":3})"},
      {R"({"calloutMarks":{"ENDLESS":true,"DONATE_CTA":false}})",
       R"("calloutMarks":{"DONATE_CTA":false,"SHOP_NEW_ITEMS":true,"ENDLESS":true})"},
  };
  for (const auto& [text, written] : cases) {
    EXPECT_THAT(SaveSlotStructure::FromJson(text).ToJson(), HasSubstr(written)) << text;
  }
}

// A key that counts how often it is compared.
struct CountedKey {
  int id = 0;
  // Shared by all keys, and static so that the const comparison can raise it. The test sets it to
  // 0 before it starts to count.
  static inline int64_t comparisons = 0;
  bool operator==(const CountedKey& other) const {
    ++comparisons;
    return id == other.id;
  }
};

}  // namespace
}  // namespace Uvro

// A specialization of std::hash cannot be written inside Uvro, and it has to be known before a
// SlotMap with this key is used. That is why the namespaces close above and open again below.
template <>
struct std::hash<Uvro::CountedKey> {
  size_t operator()(const Uvro::CountedKey& key) const { return std::hash<int>()(key.id); }
};

namespace Uvro {
namespace {

TEST(SlotMap, FindsAKeyWithoutComparingItToTheOthersAndKeepsTheirOrder) {
  constexpr int kKeys = 20'000;
  SlotMap<CountedKey, int> map;
  CountedKey::comparisons = 0;
  // Filled from the highest key down, so that the order of insertion differs from the order of the
  // keys and a sorted map would fail at the end.
  for (int i = kKeys - 1; i >= 0; --i) map[{i}] = i;
  // The operator must find the existing entry here. A second entry for a key would show in the
  // size, and a fresh value would give 1 instead of i + 1.
  for (int i = 0; i < kKeys; ++i) map[{i}] += 1;
  int64_t wrong = 0;
  // Mismatches are counted and checked once, which keeps a broken map from printing 20,000
  // failures.
  for (int i = 0; i < kKeys; ++i) wrong += map.Get({i}) != i + 1;
  // A missing key reads as 0 and is not added, as the size checked below is still kKeys.
  EXPECT_EQ(map.Get({kKeys}), 0);
  EXPECT_EQ(wrong, 0);
  // Three passes make 60,000 lookups, so the limit of 200,000 leaves about three comparisons for
  // each, against 400,000,000 for scans.
  EXPECT_LT(CountedKey::comparisons, 10 * kKeys) << "a scan would make about " << int64_t{kKeys} * kKeys;
  ASSERT_EQ(map.size(), size_t{kKeys});
  EXPECT_EQ(map.begin()->first.id, kKeys - 1);
  EXPECT_EQ(std::prev(map.end())->first.id, 0);
}

// A value that cannot be made while `failures` lasts, as when memory runs out; and keys that all share one hash, so
// that a search for one that is missing meets every place that the index holds, and note one past the last entry.
struct Fragile {
  static inline int failures = 0;
  int n = 0;
  Fragile() {
    // Throws as many times as `failures` says and then works again; the first test keeps the
    // counter from going below 0.
    if (failures > 0 && failures-- > 0) throw std::bad_alloc();
  }
};

struct CollidingKey {
  int id = 0;
  // While this is set, a key at that address belongs to no entry. An entry's key shares the
  // entry's address, which is why the address alone is enough to recognise it.
  static inline const void* end = nullptr;  // of the map's entries
  static inline int pastTheEnd = 0;
  bool operator==(const CollidingKey& other) const {
    if (this == end || &other == end) return ++pastTheEnd, false;  // and not read what lies there
    return id == other.id;
  }
  struct Hash {
    // One hash for all keys makes each search walk through the same chain, so a stale place cannot
    // stay unnoticed.
    size_t operator()(const CollidingKey&) const { return 0; }
  };
};

TEST(SlotMap, AnEntryThatCannotBeMadeLeavesTheMapAsItWas) {
  SlotMap<CollidingKey, Fragile, CollidingKey::Hash> map;
  for (int i = 0; i < 20; ++i) map[{i}].n = i + 1;
  // One failure: the value for key 20 cannot be made now, but the second attempt further down can
  // succeed.
  Fragile::failures = 1;
  EXPECT_THROW(map[{20}], std::bad_alloc);
  EXPECT_EQ(map.size(), 20u);
  // Set after the failed insertion, when the entries lie where the lookups below will find them. A
  // place left in the index for key 20 would point exactly here.
  CollidingKey::end = std::to_address(map.end());
  for (int i = 0; i < 20; ++i) EXPECT_EQ(map.Get({i}).n, i + 1);
  EXPECT_EQ(map.Get({20}).n, 0);
  // The search before this insertion also meets every place in the index, so the count is checked
  // after it.
  map[{20}].n = 21;
  EXPECT_EQ(CollidingKey::pastTheEnd, 0) << "the index held a place past the last entry";
  // The new entry may now lie at this very address, where the comparison would answer false for a
  // valid key.
  CollidingKey::end = nullptr;
  ASSERT_EQ(map.size(), 21u);
  for (int i = 0; i <= 20; ++i) EXPECT_EQ(map.Get({i}).n, i + 1);
  EXPECT_EQ(std::prev(map.end())->first.id, 20);
}

struct PowerupTest : SaveSlotTest {
  // The base class has made the application and its slot by now, and the manager that is loaded
  // here works on that slot.
  PowerupTest() { app.Load(R"([{"name": "Powerups", "TorrikPowerupManager": {"_config": "config/powerups"}}])"); }
  static TorrikPowerupManager& Powerups() { return *TorrikPowerupManager::Instance; }
};

TEST_F(PowerupTest, TheDurationFollowsTheLevelAndStopsAtTheTablesEnd) {
  // A type may be given by number or by name: 1 is OneUp. Unknown members are passed over.
  Powerups().DeserializeConfig(R"({"powerups": [{"powerupType": 1, "name": "unknown members are fine"},
      {"powerupType": "RimuSeed", "baseSeconds": 8, "levelSeconds": [10, 12, 15]}]})");
  // Each round reads first and upgrades after, so the levels run from 0 to 4: the base of 8, then
  // the table's 10, 12 and 15, and 15 again at level 4, for which the table has no entry.
  for (const float seconds : {8.f, 10.f, 12.f, 15.f, 15.f}) {
    EXPECT_EQ(Powerups().GetDuration(RimuSeed), seconds);
    Slot().UpgradePowerUpLevel(RimuSeed);
  }
  Slot().UpgradePowerUpLevel(OneUp);
  // This entry has no table and no base, yet at level 1 it still lasts 1 second, and the price
  // that it leaves out is 10000.
  EXPECT_EQ(Powerups().GetDuration(OneUp), 1);
  EXPECT_EQ(Powerups().Config()->GetPowerup(OneUp)->priceInFeathersForPurchasing, 10000);
}

TEST_F(PowerupTest, ABadCloudConfigurationChangesNothing) {
  const auto shipped = Powerups().Config();
  // A text that breaks off, one without the list, a list of paths where objects belong, and a type
  // name that does not exist.
  for (const char* text : {"{", "{}", R"({"powerups": ["config/powerups"]})",
                           R"({"powerups": [{"powerupType": "Nope", "baseSeconds": 2}]})"}) {
    EXPECT_THROW(Powerups().DeserializeConfig(text), ContentError) << text;
  }
  // Compares the configuration object itself, so even an equal copy put in its place would fail.
  EXPECT_EQ(Powerups().Config(), shipped);
  for (const auto type : {RimuSeed, OneUp, PoroporoSeed}) {
    EXPECT_EQ(shipped->GetPowerup(type)->levelSeconds.size(), 10u);
    EXPECT_EQ(shipped->GetPowerup(type)->levelCostInFeathers.size(), 10u);
  }
}

// Below 0 a price or an upgrade's cost would give feathers away. Such a power-up, or one whose price is no whole
// number or too large, keeps its earlier configuration, and one warning tells of them all.
TEST_F(PowerupTest, APowerUpWhosePricesAreRefusedKeepsItsEarlierConfiguration) {
  const auto shipped = Powerups().Config();
  for (const char* bad : {R"("priceInFeathersForPurchasing": -1000)", R"("priceInFeathersForPurchasing": 1e12)",
                          R"("priceInFeathersForPurchasing": "abc")", R"("levelCostInFeathers": [5, -1])",
                          R"("levelCostInFeathers": [2147483648])", R"("levelCostInFeathers": "abc")"}) {
    // The log keeps its lines from round to round, so each round compares with the count it
    // started from.
    const int warnings = app.log.Count("Kept the earlier");
    // The refused entry also carries a valid duration of 99, which must not be taken, as the entry
    // is kept or replaced as a whole. RimuSeed shows that 0 is still a valid price and cost.
    Powerups().DeserializeConfig(fmt::format(R"({{"powerups": [{{"powerupType": "OneUp", "baseSeconds": 99, {}}},
        {{"powerupType": "RimuSeed", "priceInFeathersForPurchasing": 0, "levelCostInFeathers": [0, 6]}}]}})",
                                             bad));
    EXPECT_EQ(Powerups().Config()->GetPowerup(OneUp), shipped->GetPowerup(OneUp)) << bad;
    EXPECT_EQ(Powerups().Config()->GetPowerup(RimuSeed)->levelCostInFeathers, (std::vector{0, 6})) << bad;
    EXPECT_FALSE(Powerups().Config()->GetPowerup(PoroporoSeed)) << "not in the cloud's configuration";
    EXPECT_EQ(app.log.Count("Kept the earlier price of OneUp, as the title data \"powerupInformation\" holds no "
                            "whole number of feathers from 0 up for it"),
              warnings + 1)
        << bad;
  }

  std::string many = R"({"powerups": [)";
  for (int entry = 0; entry < 20000; ++entry) many += R"({"powerupType": "OneUp", "levelCostInFeathers": [-1]},)";
  // Type 0 is RimuSeed. It comes after all the refused entries and must still be taken.
  many += R"({"powerupType": 0}]})";
  Powerups().DeserializeConfig(many);
  EXPECT_EQ(Powerups().Config()->powerups.size(), 2u) << "the earlier entry once, and the new one";
  EXPECT_EQ(Powerups().Config()->GetPowerup(OneUp), shipped->GetPowerup(OneUp));
  // Six warnings come from the rounds above, which the shorter text matches too, and one from this
  // call, although 20,000 entries were refused.
  EXPECT_EQ(app.log.Count("Kept the earlier price of OneUp,"), 7) << "once for the first entry of the type";
}

// A duration below 0 showed in the shop as "Lasts -100 seconds", and one of 2^31 - 1 s never ended. Like a price, a
// duration out of range, or no whole number, keeps the power-up's earlier configuration, with one warning for all.
TEST_F(PowerupTest, APowerUpWhoseDurationsAreRefusedKeepsItsEarlierConfiguration) {
  const auto shipped = Powerups().Config();
  for (const char* bad : {R"("baseSeconds": -100)", R"("baseSeconds": 3601)", R"("baseSeconds": 2147483647)",
                          R"("baseSeconds": 1.5)", R"("baseSeconds": [])", R"("levelSeconds": [5, -1])",
                          R"("levelSeconds": [2147483647])", R"("levelSeconds": "abc")"}) {
    const int warnings = app.log.Count("Kept the earlier durations");
    Powerups().DeserializeConfig(
        fmt::format(R"({{"powerups": [{{"powerupType": "OneUp", "priceInFeathersForPurchasing": 5, {}}},
        {{"powerupType": "RimuSeed", "baseSeconds": 0, "levelSeconds": [3600]}},
        {{"powerupType": "PoroporoSeed", "levelSeconds": [0, -1]}}]}})",
                    bad));
    EXPECT_EQ(Powerups().Config()->GetPowerup(OneUp), shipped->GetPowerup(OneUp)) << bad;
    EXPECT_EQ(Powerups().Config()->GetPowerup(PoroporoSeed), shipped->GetPowerup(PoroporoSeed)) << bad;
    EXPECT_EQ(Powerups().Config()->GetPowerup(RimuSeed)->SecondsAtLevel(1), 3600) << bad;
    EXPECT_EQ(app.log.Count("Kept the earlier durations of OneUp and 1 more, as the title data \"powerupInformation\" "
                            "holds no whole number of seconds from 0 to 3600 for them"),
              warnings + 1)
        << bad;
  }
  // The price of 5 was in order, so refusing the duration must not be reported as a refused price.
  EXPECT_EQ(app.log.Count("Kept the earlier price"), 0);
}

// 444,445 entries of one type were kept, and a table of a million costs. Only the first entry of a type is looked up,
// types that the game does not have never are, and the shop has ten levels: the rest is left out as it is read, with
// one warning.
TEST_F(PowerupTest, OneEntryOfEachTypeIsTakenWithTablesOfTheShopsLevels) {
  std::string costs, many = R"({"powerups": [{"powerupType": "OneUp", "baseSeconds": 7, "levelSeconds": [)";
  for (int level = 1; level <= 100'000; ++level) costs += fmt::format("{}{}", level > 1 ? "," : "", level);
  many += costs + R"(], "levelCostInFeathers": [)" + costs + "]}";
  for (int entry = 0; entry < 20'000; ++entry) {
    // Half of the repeats name the type and half give its number, as both must be recognised as
    // the same type.
    many += fmt::format(R"(,{{"powerupType": {}, "baseSeconds": 9}})", entry % 2 ? R"("OneUp")" : "1");
  }
  // The numbers run from 4 to 20003, and none of them is a type that the game has.
  for (int entry = 0; entry < 20'000; ++entry) many += fmt::format(R"(,{{"powerupType": {}}})", entry + 4);
  // The entry without a type comes first and takes the place of RimuSeed, so the one that names
  // RimuSeed is a repeat.
  many += R"(,{"baseSeconds": 2}, {"powerupType": "RimuSeed", "baseSeconds": 3}]})";
  Powerups().DeserializeConfig(many);
  const auto& taken = Powerups().Config()->powerups;
  ASSERT_EQ(taken.size(), 2u);
  EXPECT_EQ(taken[0]->baseSeconds, 7);
  EXPECT_EQ(taken[0]->levelSeconds, (std::vector{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
  EXPECT_EQ(taken[0]->levelCostInFeathers, taken[0]->levelSeconds);
  EXPECT_EQ(taken[1]->powerupType, RimuSeed);
  EXPECT_EQ(taken[1]->baseSeconds, 2) << "an entry without a type is one of the default type";
  // 20,000 repeats of OneUp, 20,000 unknown types and the second RimuSeed make 40,001. The
  // shortened tables add no warning of their own, as the next check shows.
  EXPECT_EQ(app.log.Count("40001 entries of the title data \"powerupInformation\" are left out"), 1);
  EXPECT_EQ(app.log.Count("left out"), 1);
}

TEST_F(PowerupTest, AskingForTheDurationEveryFrameWritesNothingToDisk) {
  // Makes the slot and saves it before the file is removed, so that no change is left waiting and
  // a file that appears later must come from the frames or from quitting.
  Slot().GetFeathers();
  Preferences::Save();
  const auto file = app.DataFolder() / "preferences.json";
  ASSERT_TRUE(std::filesystem::remove(file));
  for (int frame = 0; frame < 300; ++frame) {
    Powerups().GetDuration(RimuSeed);
    app.Step();
  }
  // Quitting is part of the check, so that a write put off until then would show as well.
  app.Quit();
  EXPECT_FALSE(std::filesystem::exists(file));
}

}  // namespace
}  // namespace Uvro
