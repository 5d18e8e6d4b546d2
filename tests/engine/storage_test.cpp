/*
 * Runs the code that keeps a game's files against real temporary folders: preferences, whole-file
 * replacement, the clearing of leftovers and the lock on the data folder. A replacement writes a
 * temporary file beside its target and then takes the target's place, and many of the tests plant
 * something at that temporary name or leave something there. Preferences live in memory and reach
 * preferences.json after a step, on Save or on quitting, so a test relaunches the app to see what
 * was really stored. The last test covers which addresses are passed to the desktop.
 */
#include <sys/resource.h>

#include <gmock/gmock.h>

#include <atomic>
#include <csignal>
#include <ranges>
#include <thread>

#include "engine/storage/preferences.h"
#include "support/test_app.h"

namespace Testing {
namespace {

namespace fs = std::filesystem;

TEST(PreferenceStore, KeepsEachKindAcrossALaunch) {
  TestApp app;
  Preferences::SetInt("whole", -3);
  Preferences::SetFloat("real", 2);
  Preferences::SetString("text", "tëxt \"quoted\"");
  Preferences::SetInt("gone", 1);
  Preferences::DeleteKey("gone");
  app.Relaunch();
  EXPECT_EQ(Preferences::GetInt("whole"), -3);
  EXPECT_EQ(Preferences::GetFloat("real"), 2);
  // A value is found only under the kind it was stored as: "real" holds a float, so GetInt gives
  // the fallback 9 and not 2.
  EXPECT_EQ(Preferences::GetInt("real", 9), 9);
  EXPECT_EQ(Preferences::GetString("text"), "tëxt \"quoted\"");
  EXPECT_FALSE(Preferences::HasKey("gone"));
}

TEST(PreferenceStore, WritesAChangeByItselfAndAnEqualValueNever) {
  TestApp app;
  const fs::path file = app.DataFolder() / "preferences.json";
  Preferences::SetString("slot", "same");
  app.Step();
  // The write follows the step at some later moment, so the test polls for the file, for at most
  // 3000 times 10 ms, or 30 seconds.
  for (int tries = 0; tries < 3000 && !fs::exists(file); ++tries) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  // Removing a file that is not there returns false, so this line also fails when the wait above
  // ran out. With the file gone, a needless second write would show as its return.
  ASSERT_TRUE(fs::remove(file));
  Preferences::SetString("slot", "same");
  app.Step();
  app.Quit();
  EXPECT_FALSE(fs::exists(file));
}

TEST(PreferenceStore, SetsEveryUnreadableFileAside) {
  TestApp app;
  app.log.ExpectError("could not be read");
  const fs::path file = app.DataFolder() / "preferences.json";
  // One text is cut JSON, the other is whole JSON but no object. Both must be set aside, and the
  // second under a new name, so that it does not replace the first.
  for (const char* broken : {"{\"cut\": ", "[1]"}) {
    // The game quits before its file is replaced, since quitting may write preferences and would
    // then overwrite the broken text.
    app.Quit();
    Files::Replace(file, broken);
    app.Relaunch();
    Preferences::SetInt("fresh", 1);
  }
  app.Relaunch();
  EXPECT_EQ(Preferences::GetInt("fresh"), 1);
  EXPECT_EQ(Files::Read(file.string() + ".unreadable", kTestFileBytes), "{\"cut\": ");
  EXPECT_EQ(Files::Read(file.string() + ".unreadable.2", kTestFileBytes), "[1]");
}

// A folder with files in it at the temporary name, which a write cannot remove, made every save of a launch fail, with
// "File exists", and a new player's preferences were lost: the save goes past it. A write that the disk refuses says
// why, leaves the old file whole, and is tried again.
TEST(PreferenceStore, ASaveGoesPastWhatLiesAtItsTemporaryNameAndAFailedOneSaysWhy) {
  TestApp app;
  app.log.ExpectError("were not saved");
  const fs::path file = app.DataFolder() / "preferences.json", inTheWay = file.string() + ".tmp";
  // Replace makes the missing parent folder, so a folder now stands where the temporary file would
  // go, and it cannot be removed as an empty one could.
  Files::Replace(inTheWay / "kept", "");
  Preferences::SetInt("feathers", 1);
  ASSERT_TRUE(Preferences::Save());
  EXPECT_TRUE(fs::exists(inTheWay / "kept"));
  // The one entry counted is the planted folder itself.
  EXPECT_EQ(std::ranges::count_if(fs::directory_iterator(app.DataFolder()),
                                  [](const auto& entry) { return entry.path().extension() == ".tmp"; }),
            1)
      << "no other temporary is left";
  const auto before = Files::Read(file, kTestFileBytes);

  rlimit usual{};
  getrlimit(RLIMIT_FSIZE, &usual);
  // Passing the size limit raises SIGXFSZ, which ends the process by default. Once it is ignored,
  // the write fails with EFBIG instead.
  std::signal(SIGXFSZ, SIG_IGN);
  // Only the soft limit drops, to 8 bytes, fewer than the quoted name "feathers" takes. The hard
  // limit stays as it was, so the usual one can be put back.
  const rlimit tiny{8, usual.rlim_max};  // as a full disk
  setrlimit(RLIMIT_FSIZE, &tiny);
  Preferences::SetInt("feathers", 2);
  EXPECT_FALSE(Preferences::Save());
  // The limit holds for the whole process, so it is lifted before anything else has to write.
  setrlimit(RLIMIT_FSIZE, &usual);
  EXPECT_EQ(Files::Read(file, kTestFileBytes), before);
  const auto said = app.log.Lines("were not saved");
  ASSERT_EQ(said.size(), 1u);
  EXPECT_THAT(said[0], testing::HasSubstr(std::generic_category().message(EFBIG)));
  // The refused value is still in memory, and the relaunch writes it on its way out.
  app.Relaunch();
  EXPECT_EQ(Preferences::GetInt("feathers"), 2);
}

// Writers that share a folder may replace one file at the same moment: each write lands whole, none fails.
TEST(Files, ManyWritersReplaceOneFileAtOnce) {
  const TempFolder folder;
  const fs::path file = folder.Path() / "shared";
  std::atomic<int> failures = 0;
  std::vector<std::thread> writers;
  for (int writer = 0; writer < 8; ++writer) {
    // The writer's number is captured by value, as the loop changes it while the threads run. Each
    // thread writes 1000 copies of its own letter, "a" to "h".
    writers.emplace_back([&, writer] {
      for (int round = 0; round < 40; ++round) {
        try {
          Files::Replace(file, std::string(1000, static_cast<char>('a' + writer)), Files::Writers::Many);
        } catch (const FileError&) {
          ++failures;
        }
      }
    });
  }
  for (auto& writer : writers) writer.join();
  EXPECT_EQ(failures, 0);
  const std::string kept = *Files::Read(file, kTestFileBytes);
  // A thousand equal letters can come from one writer only: a mixture of two writes, or a short
  // one, would differ.
  EXPECT_EQ(kept, std::string(1000, kept.at(0)));
  EXPECT_EQ(std::distance(fs::directory_iterator(folder.Path()), {}), 1) << "a temporary file is left";
}

// A game killed in the middle of a write leaves its temporary file, which is cleared once it is old. Anything else in
// the folder stays, and what a link points to is never touched.
TEST(Files, RemovesOnlyOurOwnOldLeftovers) {
  const TempFolder folder, elsewhere;
  const fs::path& in = folder.Path();
  const fs::path target = elsewhere.Path() / "target";
  Files::Replace(target, "someone else's");
  // A temporary of a single writer counts as ours only beside the file it belongs to, so these
  // three must exist. "notes.tmp" has no "notes" beside it and stays.
  for (const char* name : {"save.bin", "preferences.json", "stand_in.sqlite"}) Files::Replace(in / name, "replaced");
  const auto one = [&](const char* name) { return Files::TemporaryOf(in / name, Files::Writers::One); };
  const auto many = [&](const char* name) { return Files::TemporaryOf(in / name, Files::Writers::Many); };
  const fs::path folderLikeOurs = many("e.program"), inside = folderLikeOurs / "f.program.1-1-ab.tmp";
  enum Kind { kFile, kLink, kFolder };
  const struct {
    const char* what;
    fs::path path;
    Kind kind;
    bool old, removed;
  } cases[] = {
      {"ours, beside the file it was to replace", one("save.bin"), kFile, true, true},
      {"ours, but being written", one("preferences.json"), kFile, false, false},
      {"ours, of many writers", many("a.program"), kFile, true, true},
      {"ours, of many writers, being written", many("b.program"), kFile, false, false},
      {"the user's, beside no file of that name", in / "notes.tmp", kFile, true, false},
      {"like many writers', but not in hexadecimal", in / "c.program.1-2-xy.tmp", kFile, true, false},
      {"a link named as ours", many("d.program"), kLink, true, false},
      {"a link named as ours, beside the file", one("stand_in.sqlite"), kLink, true, false},
      {"a folder named as ours", folderLikeOurs, kFolder, true, false},
  };
  const auto yesterday = fs::file_time_type::clock::now() - std::chrono::hours(24);
  // The target is old as well. A check of age that followed a link would find it old enough to
  // remove, so the link cases do test that links are left alone.
  fs::last_write_time(target, yesterday);
  for (const auto& item : cases) {
    if (item.kind == kFile) Files::Replace(item.path, "part of a file");
    if (item.kind == kLink) fs::create_symlink(target, item.path);
    if (item.kind == kFolder) {
      // Making a file in a folder renews the folder's own time, so the folder is given its age
      // afterwards, by the line that follows these branches.
      Files::Replace(inside, "not ours to look into");
      fs::last_write_time(inside, yesterday);
    }
    // last_write_time follows a link and would change the target, so links are passed over.
    if (item.old && item.kind != kLink) fs::last_write_time(item.path, yesterday);
  }

  Files::RemoveLeftovers(in);
  for (const auto& item : cases) {
    // symlink_status looks at the link itself. A plain exists would ask about its target.
    EXPECT_EQ(fs::exists(fs::symlink_status(item.path)), !item.removed) << item.what << ": " << item.path;
  }
  EXPECT_EQ(Files::Read(target, kTestFileBytes), "someone else's");
  EXPECT_TRUE(fs::exists(inside)) << "in a folder of its own";
  for (const char* name : {"save.bin", "preferences.json", "stand_in.sqlite"}) {
    EXPECT_EQ(Files::Read(in / name, kTestFileBytes), "replaced") << name;
  }
}

// What lies at the temporary name of a file is never written through: a link there is removed, not followed.
TEST(Files, AReplaceMakesItsTemporaryAfreshWhateverLiesAtItsName) {
  const TempFolder folder, elsewhere;
  const fs::path file = folder.Path() / "preferences.json", temporary = Files::TemporaryOf(file, Files::Writers::One);
  const fs::path target = elsewhere.Path() / "target", missing = elsewhere.Path() / "missing";
  const struct {
    const char* what;
    std::function<void()> plant;
  } cases[] = {
      {"a link to a file elsewhere", [&] { fs::create_symlink(target, temporary); }},
      {"a link to no file yet", [&] { fs::create_symlink(missing, temporary); }},
      {"a second name of a file elsewhere", [&] { fs::create_hard_link(target, temporary); }},
      {"a leftover longer than the new bytes", [&] { Files::Replace(temporary, "a leftover longer than that"); }},
      {"an empty folder", [&] { fs::create_directory(temporary); }},
  };
  for (const auto& item : cases) {
    fs::remove(missing);
    Files::Replace(target, "someone else's");
    Files::Replace(file, "old");
    // The planting comes last, because the replacement of the file just before uses the same
    // temporary name and would clear it away.
    item.plant();
    EXPECT_NO_THROW(Files::Replace(file, "new")) << item.what;
    EXPECT_EQ(Files::Read(file, kTestFileBytes), "new") << item.what;
    // Had a planted link been renamed into place, the file would now be a link and not a regular
    // file.
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(file))) << item.what;
    EXPECT_FALSE(fs::exists(fs::symlink_status(temporary))) << item.what;
    EXPECT_EQ(Files::Read(target, kTestFileBytes), "someone else's") << item.what;
    // Writing through the link to no file would have created this one.
    EXPECT_FALSE(fs::exists(fs::symlink_status(missing))) << item.what;
  }
}

// Before anything is read: the leftovers of a game killed while it wrote its files, and only those. The folder is
// locked, so even one written a moment ago is no write in progress.
TEST(DataFolder, AStartClearsTheLeftoversOfAKilledGame) {
  TestApp app;
  app.Quit();
  const fs::path& in = app.DataFolder();
  const auto yesterday = fs::file_time_type::clock::now() - std::chrono::hours(24);
  // Neither name in kept has its file beside it: there is no "notes" and no "scores.json". That,
  // and not their age, is what keeps them.
  std::vector<fs::path> leftovers, kept = {in / "notes.tmp", in / "scores.json.tmp"};
  for (const char* name : {"device_id", "stand_in.sqlite", "insta_share.mp4", "save.bin", "SaveSlot_0.json"}) {
    Files::Replace(in / name, "whole");
    leftovers.push_back(Files::TemporaryOf(in / name, Files::Writers::One));
  }
  Files::Replace(in / "preferences.json", "{}");
  leftovers.push_back(Files::TemporaryOf(in / "preferences.json", Files::Writers::One));
  // Written only after the whole files, whose replacement passes through these same names.
  for (const auto& file : leftovers) Files::Replace(file, "cut o");
  for (const auto& file : kept) Files::Replace(file, "written now");
  // Three leftovers are a day old, two are fresh, and the last gets a time in the future. A start
  // must clear all six, so it cannot go by age.
  for (const auto& file : leftovers | std::views::take(3)) fs::last_write_time(file, yesterday);
  fs::last_write_time(kept[0], yesterday);
  // As by a clock that has since been put back.
  fs::last_write_time(leftovers.back(), fs::file_time_type::clock::now() + std::chrono::hours(24));

  app.Relaunch();
  for (const auto& file : leftovers) EXPECT_FALSE(fs::exists(file)) << file;
  for (const auto& file : kept) EXPECT_TRUE(fs::exists(file)) << file;
  EXPECT_EQ(Files::Read(in / "device_id", kTestFileBytes), "whole");
}

TEST(DataFolder, RefusesASecondGame) {
  TestApp app;
  EXPECT_THROW(FolderLock{app.DataFolder()}, FileError);
  app.Quit();
  // Quitting released the lock. The one taken here is a temporary object and is let go at the end
  // of the statement.
  EXPECT_NO_THROW(FolderLock{app.DataFolder()});
}

TEST(AddressOpener, TakesOnlyWebAndMailAddresses) {
  TestApp app;
  // Refused are other schemes, a word that a command could read as an option, a line break inside
  // a web address, and an empty text.
  for (const char* bad : {"file:///etc/passwd", "javascript:alert(1)", "--help", "https://a.example\nb", ""}) {
    EXPECT_FALSE(App::TheDesktop().OpenUrl(bad)) << bad;
  }
  for (const char* good : {"https://example.org/?a=$(b)", "HTTP://example.org", "mailto:kit@example.org"}) {
    EXPECT_TRUE(App::TheDesktop().OpenUrl(good)) << good;
  }
  // The three accepted addresses reached the desktop, and none of the refused ones did.
  EXPECT_EQ(app.Desktop().opened.size(), 3u);
}

}  // namespace
}  // namespace Testing
