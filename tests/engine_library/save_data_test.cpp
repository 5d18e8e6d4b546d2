/*
 * Checks that saved values survive a relaunch in every back end, that copies which cannot be used
 * are set aside, and that timed events carry on from what was stored. The fixture keeps the wanted
 * settings in page; Launch() restarts the app, and Start() copies page into the project settings
 * before it initialises the save data. A change to page therefore counts from the next Start() on.
 * Tests call Relaunch() and Start() apart when they must look at or change the stored copy in
 * between.
 */
#include "engine_library/save_data/save_data.h"

#include "app/game.h"
#include "engine/storage/preferences.h"
#include "engine_library/app_lifecycle_handler.h"
#include "engine_library/save_data/timed_event.h"
#include "support/test_app.h"

namespace Testing {
namespace {

using namespace BrondelEngine;
using namespace BrondelEngine::SaveData;
using namespace std::chrono_literals;
using namespace std::string_literals;
using System = BrondelGlobalDefines::eSaveDataSystem;

struct Streak : ISaveable {
  int days = 0;
  std::optional<std::string> note;
  std::map<std::string, int> best;
  static inline int record = 0;
  // Limits the object to one entry, so that the stored text is short and loading leaves the static
  // record alone.
  bool onlyDays = false;

  std::string Id() const override { return "s"; }
  // Serves both directions: the same calls name the fields for saving and fill them when loading,
  // so a field has one key for both.
  void MarkFields(SaveFields& save) override {
    save("days", days);
    if (onlyDays) return;
    save("note", note);
    save("best", best);
    save.Static("Testing.Streak", "record", record);
  }
};

struct SaveSlots : testing::Test {
  SaveDataSettingsExtension page;
  std::chrono::seconds launchedAfter{0};
  // The callback reads launchedAfter while app is being built, so that member has to be declared
  // before app. It runs again at a relaunch, which is how a test lets an hour pass while the app
  // is closed.
  TestApp app{[this](AppOptions& options, Backends& backends) {
    static_cast<VirtualClock&>(*backends.clock).start += launchedAfter;
    options.beforeFirstScene.push_back(AppLifecycleHandler::AutoInitialize);
  }};

  void Launch() {
    app.Relaunch();
    Start();
  }
  void Start() {
    *ProjectSettings::GetExtension<SaveDataSettingsExtension>() = page;
    Spawn(BrondelSaveData::Initialize()).Result();
  }
  void Background() {
    for (const bool paused : {true, false}) {
      App::SetPaused(paused);
      app.Step();
    }
  }
  static bool Now(Task<bool> task) { return Spawn(std::move(task)).Result(); }
  static void SaveDays(int days) {
    const auto streak = std::make_shared<Streak>();
    streak->days = days;
    streak->onlyDays = true;
    Now(BrondelSaveData::Save(streak));
  }
  // Gives -1 when the load fails, which sets an empty slot apart from a stored 0. Loading also
  // makes the slot the target of later saves.
  static int StoredDays(int slot = 0) {
    const auto streak = std::make_shared<Streak>();
    streak->onlyDays = true;
    return Now(BrondelSaveData::Load(streak, slot)) ? streak->days : -1;
  }
  std::string File(const char* name) {
    return Files::Read(app.DataFolder() / name, kTestFileBytes).value_or("missing");
  }
};

TEST_F(SaveSlots, EveryBackEndKeepsTheLatestValuesAndCanDeleteThem) {
  page.useEncryption = true;
  for (const System system : EnumValues<System>()) {
    SCOPED_TRACE(EnumName(system));
    page.system = system;
    Launch();
    auto streak = std::make_shared<Streak>();
    streak->note = std::string(300, 'n');
    EXPECT_TRUE(Now(SaveableExtensions::Save(*streak)));
    // Set after Save() has returned, these values are still stored: the object is asked for its
    // fields again when the relaunch ends the app, so it must live until then.
    streak->days = 7;
    streak->note.reset();
    streak->best = {{"forest", 12}};
    Streak::record = 40;

    Launch();
    streak = std::make_shared<Streak>();
    // Loading has to replace this map, not merge into it, and has to bring back the static record
    // from 0.
    streak->best = {{"stale", 1}};
    Streak::record = 0;
    ASSERT_TRUE(Now(SaveableExtensions::Load(*streak)));
    EXPECT_EQ(streak->days, 7);
    EXPECT_EQ(streak->note, std::string(300, 'n')) << "an empty field leaves its entry alone";
    EXPECT_EQ(streak->best, (std::map<std::string, int>{{"forest", 12}}));
    EXPECT_EQ(Streak::record, 40);

    Spawn(BrondelSaveData::DeleteSaveSlot(0)).Result();
    // Without its quit handlers the app cannot write the slot again on the way out, so the next
    // launch sees what the deletion left.
    AppLifecycleHandler::OnAppQuit().Clear();
    Launch();
    EXPECT_EQ(StoredDays(), -1);
    Spawn(BrondelSaveData::DeleteAllSaveSlots()).Result();
    AppLifecycleHandler::OnAppQuit().Clear();
  }
}

TEST_F(SaveSlots, GoingToTheBackgroundWritesTheStoredForms) {
  page.system = System::JSON;
  page.useEncryption = true;
  Launch();
  SaveDays(3);
  Background();
  EXPECT_EQ(File("SaveSlot_0.json"),
            "\xEF\xBB\xBF"
            R"({
  "key": "6badebd610e54b58d8c3844f098194c1b726308309f27e7526d1b17f7f1e8c84",
  "version": 1,
  "data": {
    "s.days": 3
  }
})");
  EXPECT_EQ(app.log.Count("Sync completed successfully."), 1);

  page.system = System::Binary;
  page.useEncryption = false;
  Launch();
  Background();
  const std::string text = "{\n  \"key\": \"\",\n  \"version\": 1,\n  \"data\": {}\n}";
  // The length is one byte here because the text is shorter than 128 characters. It stands at
  // offset 22 and the text begins at 23, the offsets at which the test of unreadable copies does
  // its damage.
  EXPECT_EQ(File("SaveSlot_0.bin"),
            "\0\1\0\0\0\xFF\xFF\xFF\xFF\1\0\0\0\0\0\0\0\6\1\0\0\0"s + char(text.size()) + text + "\x0B");
}

TEST_F(SaveSlots, AnotherVersionOrAFailedCheckStartsEmptyAndKeepsTheStoredCopyAside) {
  app.log.ExpectError("Encryption check failed.");
  for (const System system : {System::PrefStore, System::JSON, System::Binary}) {
    SCOPED_TRACE(EnumName(system));
    const char* file = system == System::JSON ? "SaveSlot_0.json" : "SaveSlot_0.bin";
    const auto stored = [&](const std::string& suffix = "") {
      return system == System::PrefStore ? Preferences::GetString("SaveSlot_0" + suffix)
                                         : File((file + suffix).c_str());
    };
    // The round before left version 2 and encryption switched on; both would spoil the first save
    // of this one.
    page = {};
    page.system = system;
    Launch();
    SaveDays(3);
    page.version = 2;
    app.Relaunch();
    // Read between Relaunch() and Start(), after the old run has written its data and before the
    // new one moves the copy aside.
    const std::string first = stored();
    ASSERT_NE(first.find("s.days"), std::string::npos);
    Start();
    EXPECT_EQ(StoredDays(), -1);
    EXPECT_EQ(stored(".unreadable"), first);
    SaveDays(4);
    page.useEncryption = true;
    app.Relaunch();
    const std::string second = stored();
    Start();
    EXPECT_EQ(StoredDays(), -1);
    // The plain suffix is taken by the first copy, so the second gets a number and the first stays
    // as it was.
    EXPECT_EQ(stored(".unreadable.2"), second);
    EXPECT_EQ(stored(".unreadable"), first);
  }
}

TEST_F(SaveSlots, AnUnreadableCopyIsSetAside) {
  app.log.ExpectError("SaveSlot_0 is unreadable");
  page.system = System::Binary;
  Launch();
  SaveDays(3);
  app.Quit();
  const std::string good = File("SaveSlot_0.bin");
  std::string otherRecord = good, endlessLength = good, notJson = good;
  otherRecord[17] = 5;
  // Six bytes with the top bit set overwrite the length and the start of the text, so the length
  // seems to go on without end.
  endlessLength.replace(22, 6, 6, '\xFF');
  notJson[23] = '?';
  for (const std::string& bad : {""s, good.substr(0, 30), good + "\x0B", otherRecord, endlessLength, notJson}) {
    Files::Replace(app.DataFolder() / "SaveSlot_0.bin", bad);
    Launch();
    EXPECT_EQ(StoredDays(), -1);
    app.Quit();
    EXPECT_EQ(File("SaveSlot_0.bin.unreadable"), bad);
    // If it stayed, the copy of the next round would get a numbered name and the check above would
    // read the old one.
    std::filesystem::remove(app.DataFolder() / "SaveSlot_0.bin.unreadable");
  }

  page.system = System::PrefStore;
  app.Relaunch();
  Preferences::SetString("SaveSlot_0", R"({"version": 1})");
  Launch();
  EXPECT_EQ(Preferences::GetString("SaveSlot_0.unreadable"), R"({"version": 1})");
}

TEST_F(SaveSlots, AFailedWriteSparesTheOtherSlotsAndIsNoSuccess) {
  page.system = System::JSON;
  page.numSaveSlots = 2;
  Launch();
  // A directory in the file's place makes the write of slot 0 fail, while slot 1 must still be
  // written.
  std::filesystem::create_directory(app.DataFolder() / "SaveSlot_0.json");
  app.log.ExpectError("Failed to save SaveSlot_0 to JSON file: ");
  Background();
  EXPECT_NE(File("SaveSlot_1.json"), "missing");
  EXPECT_EQ(app.log.Count("completed successfully"), 0);
}

TEST_F(SaveSlots, SavingWaitsForTheStartAndFollowsTheSlotLoadedLast) {
  ProjectSettings::GetExtension<SaveDataSettingsExtension>()->numSaveSlots = 2;
  const Future<bool> early = Spawn(BrondelSaveData::Save(std::make_shared<Streak>()));
  app.Step(3);
  EXPECT_FALSE(early.IsDone());
  Spawn(BrondelSaveData::Initialize()).Result();
  app.Step();
  EXPECT_TRUE(early.Result());

  EXPECT_EQ(StoredDays(1), -1);
  app.log.ExpectError("Invalid save slot.");
  EXPECT_EQ(StoredDays(2), -1);
  SaveDays(9);
  // Slot 0 holds the 0 of the early save. The 9 went to slot 1, the last one loaded validly; the
  // refused slot 2 did not change the target.
  EXPECT_EQ(StoredDays(0), 0);
  EXPECT_EQ(StoredDays(1), 9);
}

TEST(SaveSlotsInTheGame, AreStartedByTheFirstScene) {
  TestApp app([](AppOptions& options, Backends&) { Uvro::ConfigureGame(options); });
  EXPECT_TRUE(app.RunUntil(BrondelSaveData::IsDataLoaded, 1));
}

struct TimedEvents : SaveSlots {
  int calls = 0;
  // The id is the same each time, so an event created after a launch picks up the stored state of
  // the one before.
  std::shared_ptr<TimedEvent> Egg(TimeSpan duration = 10s) {
    return TimedEvent::Create("egg", duration, [this](const std::string&) { ++calls; });
  }
};

TEST_F(TimedEvents, APauseHoldsItAcrossALaunchAndARestartCallsBackOnce) {
  Launch();
  auto egg = Egg();
  egg->Start();
  egg->Stop();
  egg->Start();
  app.RunFor(4);
  egg->Pause();
  launchedAfter = 1h;
  Launch();
  egg = Egg();
  app.RunFor(1);
  egg->UnPause();
  // With the 4 seconds before the pause this makes 9.9 of 10. Neither the hour away nor the second
  // spent paused counts.
  app.RunFor(5.9);
  EXPECT_EQ(calls, 0);
  app.RunFor(1);
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(egg->HasCompleted);
}

TEST_F(TimedEvents, RunningOutWhileClosedCallsBackOnceAlsoAfterAnEarlyStart) {
  Launch();
  Egg()->Start();
  launchedAfter = 1h;
  app.Relaunch();
  // Starts the event before the saved data is there. The stored start must win once it is loaded,
  // or the ten seconds would begin anew.
  Egg()->Start();
  Spawn(BrondelSaveData::Initialize()).Result();
  app.Step(3);
  EXPECT_EQ(calls, 1);
  Launch();
  EXPECT_TRUE(Egg()->HasCompleted);
  app.Step(3);
  EXPECT_EQ(calls, 1);
}

TEST_F(TimedEvents, ShowsWhatRemains) {
  const auto egg = Egg(2404h);
  egg->Start();
  EXPECT_EQ(egg->GetRemainingFormatted(), "100d 4h");
  // Leaves 29 hours and 3 minutes, which is 1 day and 5 hours; minutes are dropped while days are
  // shown. No frame passes between these calls, so the figures are exact.
  egg->SubtractTime(2375h - 3min);
  EXPECT_EQ(egg->GetRemainingFormatted(), "01d 5h");
  EXPECT_EQ(egg->GetRemainingFormatted(":"), "01:5");
  egg->AddTime(9s - 24h);
  EXPECT_EQ(egg->GetRemainingFormatted(), "05h 03m 09s");
  EXPECT_EQ(egg->GetRemainingFormatted(":"), "05:03:09");
  egg->SubtractTime(100h);
  app.Step();
  EXPECT_EQ(egg->Duration, 0s);
  EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace Testing
