#include <atomic>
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
  EXPECT_EQ(Preferences::GetInt("real", 9), 9);
  EXPECT_EQ(Preferences::GetString("text"), "tëxt \"quoted\"");
  EXPECT_FALSE(Preferences::HasKey("gone"));
}

TEST(PreferenceStore, WritesAChangeByItselfAndAnEqualValueNever) {
  TestApp app;
  const fs::path file = app.DataFolder() / "preferences.json";
  Preferences::SetString("slot", "same");
  app.Step();
  for (int tries = 0; tries < 3000 && !fs::exists(file); ++tries) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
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
  for (const char* broken : {"{\"cut\": ", "[1]"}) {
    app.Quit();
    Files::Replace(file, broken);
    app.Relaunch();
    Preferences::SetInt("fresh", 1);
  }
  app.Relaunch();
  EXPECT_EQ(Preferences::GetInt("fresh"), 1);
  EXPECT_EQ(Files::Read(file.string() + ".unreadable"), "{\"cut\": ");
  EXPECT_EQ(Files::Read(file.string() + ".unreadable.2"), "[1]");
}

TEST(PreferenceStore, AFailedWriteLeavesTheOldFileWholeAndIsTriedAgain) {
  TestApp app;
  app.log.ExpectError("were not saved");
  const fs::path file = app.DataFolder() / "preferences.json";
  Preferences::SetInt("feathers", 1);
  ASSERT_TRUE(Preferences::Save());
  const auto before = Files::Read(file);

  fs::create_symlink("/dev/full", file.string() + ".tmp");
  Preferences::SetInt("feathers", 2);
  EXPECT_FALSE(Preferences::Save());
  EXPECT_EQ(Files::Read(file), before);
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
  const std::string kept = *Files::Read(file);
  EXPECT_EQ(kept, std::string(1000, kept.at(0)));
  EXPECT_EQ(std::distance(fs::directory_iterator(folder.Path()), {}), 1) << "a temporary file is left";
}

TEST(DataFolder, RefusesASecondGame) {
  TestApp app;
  EXPECT_THROW(FolderLock{app.DataFolder()}, FileError);
  app.Quit();
  EXPECT_NO_THROW(FolderLock{app.DataFolder()});
}

TEST(AddressOpener, TakesOnlyWebAndMailAddresses) {
  TestApp app;
  for (const char* bad : {"file:///etc/passwd", "javascript:alert(1)", "--help", "https://a.example\nb", ""}) {
    EXPECT_FALSE(App::TheDesktop().OpenUrl(bad)) << bad;
  }
  for (const char* good : {"https://example.org/?a=$(b)", "HTTP://example.org", "mailto:kit@example.org"}) {
    EXPECT_TRUE(App::TheDesktop().OpenUrl(good)) << good;
  }
  EXPECT_EQ(app.Desktop().opened.size(), 3u);
}

}  // namespace
}  // namespace Testing
