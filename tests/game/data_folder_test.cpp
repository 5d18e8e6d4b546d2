// Whatever happens to the process or the disk, the next launch has the old state or the new.
#include <linux/capability.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gmock/gmock.h>

#include <csignal>
#include <thread>

#include "data/powerups/powerups.h"
#include "engine/net/identity.h"
#include "game/player.h"
#include "support/hostile_files.h"

namespace Testing {
namespace {

namespace fs = std::filesystem;

constexpr int kFeathers = 1'000'000;

int SeedPrice() {
  return TorrikPowerupManager::Instance->Config()
      ->GetPowerup(TorrikPowerupType::RimuSeed)
      ->priceInFeathersForPurchasing;
}

void ExpectNothingSetAside(const fs::path& folder) {
  for (const auto& entry : fs::directory_iterator(folder)) {
    EXPECT_EQ(entry.path().string().find("unreadable"), std::string::npos) << entry.path();
  }
}

// While it lives, no file of this process grows beyond a few bytes.
class FullDisk {
 public:
  explicit FullDisk(const fs::path&) {
    std::signal(SIGXFSZ, SIG_IGN);
    getrlimit(RLIMIT_FSIZE, &usual_);
    const rlimit tiny{16, usual_.rlim_max};
    setrlimit(RLIMIT_FSIZE, &tiny);
  }
  ~FullDisk() { setrlimit(RLIMIT_FSIZE, &usual_); }

 private:
  rlimit usual_{};
};

// While it lives, the folder and its files cannot be written, not even by root.
class ReadOnlyFolder {
 public:
  explicit ReadOnlyFolder(fs::path folder) : folder_(std::move(folder)) { Protect(true); }
  ~ReadOnlyFolder() { Protect(false); }

 private:
  void Protect(bool on) const {
    const auto change = on ? fs::perm_options::remove : fs::perm_options::add;
    for (const auto& entry : fs::directory_iterator(folder_)) fs::permissions(entry, fs::perms::owner_write, change);
    fs::permissions(folder_, fs::perms::owner_write, change);

    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct rights[2]{};
    syscall(SYS_capget, &header, rights);
    rights[0].effective = rights[0].permitted & ~(on ? 1u << CAP_DAC_OVERRIDE : 0u);
    syscall(SYS_capset, &header, rights);
  }

  fs::path folder_;
};

// Every write that the disk refuses is caught by the step that made it, which goes on: none leaves a routine or a
// component's step, which would lose the rest of that step.
class WritesCaughtWhereMade {
 public:
  WritesCaughtWhereMade()
      : subscription_(Log::Listen([this](const LogLine& line) {
          const std::lock_guard lock(mutex_);
          if (line.level == LogLevel::Exception) origins_.push_back(line.origin);
        })) {}
  ~WritesCaughtWhereMade() {
    subscription_.reset();
    using namespace testing;
    EXPECT_THAT(origins_, Contains("saving")) << "no save was refused";
    EXPECT_THAT(origins_, Each(AnyOf(StartsWith("saving"), Eq("the player record's creation"))));
  }

 private:
  std::mutex mutex_;
  std::vector<std::string> origins_;
  Log::Subscription subscription_;
};

// What the game says of a disk that refuses its files, and of the stand-in's, which then cannot keep the accounts.
void AllowRefusedWrites(LogWatch& log) {
  for (const char* refused :
       {"cannot write", "could not be written", "Failed to set player save", "ServiceUnavailable"}) {
    log.AllowError(refused);
  }
}

template <class Trouble>
void PlayWhileNothingCanBeSaved() {
  GameApp game;
  Driver& player = game.player;
  ArriveWithProgress(player, 2, kFeathers);
  BuySeed(player);
  const LevelTable progress = PlayerData::instance().levelsProgress;
  game.Quit();

  game.log.ExpectError("The preferences were not saved");
  AllowRefusedWrites(game.log);
  player.Tolerate("save.bin");
  {
    const Trouble trouble(game.DataFolder());
    const WritesCaughtWhereMade caught;
    game.Relaunch();
    Drive::GoHome(player);
    BuySeed(player);
    EXPECT_EQ(Seeds(), 2);
    player.Run("tap forest \n until LEVEL_SELECT \n tap level2 \n until LEVEL_SELECT_INFO");
    EnterLevel(player, 0);
    player.Run("autoplay");
    TapPastPopups(player, "PlayMiddle");
    player.Run("until LEVEL_SELECT \n wait 3 \n home");
    game.Quit();
  }

  game.Relaunch();
  player.Run("home \n wait 1");
  EXPECT_EQ(PlayerData::instance().levelsProgress, progress);
  EXPECT_EQ(Seeds(), 1);
  EXPECT_EQ(Slot().GetFeathers(), kFeathers - SeedPrice());
  ExpectNothingSetAside(game.DataFolder());
}

TEST(DataFolder, WhenFullTheGameGoesOnAndKeepsTheOldSave) { PlayWhileNothingCanBeSaved<FullDisk>(); }

TEST(DataFolder, WhenReadOnlyTheGameGoesOnAndKeepsTheOldSave) { PlayWhileNothingCanBeSaved<ReadOnlyFolder>(); }

// A first launch: no record can be made, and the tutorial's run records each lesson as it is learnt.
TEST(DataFolder, WhenFullTheTutorialIsPlayedToItsEnd) {
  GameApp game;
  game.Quit();
  fs::remove(game.DataFolder() / PlayerData::kFileName);
  game.log.ExpectError("The preferences were not saved");
  AllowRefusedWrites(game.log);
  game.player.Tolerate("save.bin");
  const FullDisk trouble(game.DataFolder());
  const WritesCaughtWhereMade caught;
  game.Relaunch();
  game.Play("until INGAME \n autoplay \n until GAME_OVER \n expect You finished all the missions");
  EXPECT_TRUE(PlayerData::instance().tutorialDone);
}

// Whatever lies at the name of a saved file, the start neither waits for it nor reads it without end: a FIFO held the
// start for good, and a link to endless zeros grew the game until it was killed. It is set aside, with its cause, and
// the game goes on and writes the file afresh.
TEST(DataFolder, WhatIsNoFileOrTooLargeAtASavedFilesNameIsSetAsideAndTheGameGoesOn) {
  GameApp game;
  game.log.AllowError("The preferences could not be read");
  game.log.AllowError("Error reading savefile");
  for (const char* name : {"preferences.json", PlayerData::kFileName, "device_id"}) {
    for (const HostileCase& hostile : kHostileCases) {
      SCOPED_TRACE(fmt::format("{} at {}", hostile.what, name));
      const fs::path file = game.DataFolder() / name, aside = file.string() + ".unreadable";
      game.Quit();
      fs::remove_all(aside);
      PlantAt(file, hostile.kind);
      const int before = game.log.Count(hostile.cause);
      {
        const Watchdog watchdog(fmt::format("the start, with {} at {}", hostile.what, name));
        game.Relaunch();
        DeviceUniqueId();
        game.Play("home \n wait 1");
      }
      const auto said = game.log.Lines(hostile.cause);
      EXPECT_GT(game.log.Count(hostile.cause), before);
      EXPECT_TRUE(std::ranges::any_of(said, [&](const auto& line) { return line.find(name) != line.npos; }));
      EXPECT_TRUE(fs::exists(fs::symlink_status(aside)));
      game.Quit();
      EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(file))) << "written afresh";
    }
  }
  game.Relaunch();
}

TEST(DataFolder, ACrateThatWasPaidForIsOpenedAfterARelaunch) {
  GameApp game;
  ArriveWithProgress(game.player, 0, kFeathers);
  game.Play("tap iapStoreButton \n until IAP_STORE \n tap lootCrateBuyButton \n wait 1 \n tap yes \n until LOOT_BOX");
  for (const bool owed : {true, false}) {
    game.Relaunch();
    game.Play("until LOCATION_VIEW \n wait 1");
    EXPECT_EQ(Driver::IsIn("LOOT_BOX"), owed);
    game.Play("home");
  }
}

// Buys seeds, and counts them in the record too, so that every file is being written. It tells the pipe of each.
[[noreturn]] void BuyUntilKilled(const TestApp::Setup& setup, int pipe) {
  try {
    GameApp game("{}", setup);
    game.Play("home \n tap shopButton \n until NEW_SHOP \n tap powerupsButton \n wait 1");
    game.Clock().frameSeconds = 0.25;  // so that most of the time goes to saving
    while (write(pipe, ".", 1) == 1) {
      game.Play("tap buyRimuButton \n tap yes");
      PlayerData::instance().coins = Seeds();
      PlayerData::instance().Save();
    }
  } catch (const std::exception& failure) {
    fmt::print(stderr, "{}\n", failure.what());
  }
  _exit(1);
}

TEST(DataFolder, AKillWhileBuyingNeverResetsItOrTakesFeathersWithoutTheItem) {
  const TempFolder folder, scratch;
  const TestApp::Setup setup = [&](AppOptions& options, Backends&) { options.dataFolder = folder.Path(); };
  LevelTable progress;
  {
    GameApp game("{}", setup);
    ArriveWithProgress(game.player, 12, kFeathers);
    progress = PlayerData::instance().levelsProgress;
  }

  std::mt19937 random(FromEnvironment("PELLOWIN_SEED", 1));
  int seeds = 0, coins = 0, inMidWrite = 0;
  const int kills = FromEnvironment("PELLOWIN_KILLS", 4);
  for (int round = 0; round < kills; ++round) {
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    const pid_t child = fork();
    if (child == 0) {
      close(ends[0]);
      setenv("TMPDIR", scratch.Path().c_str(), 1);  // it will not get to tidy up
      BuyUntilKilled(setup, ends[1]);
    }
    close(ends[1]);
    char sign = 0;
    for (auto purchases = 1 + random() % 4; purchases > 0; --purchases) ASSERT_EQ(read(ends[0], &sign, 1), 1);
    std::this_thread::sleep_for(std::chrono::microseconds(random() % 30'000));
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    close(ends[0]);
    inMidWrite += std::ranges::any_of(fs::directory_iterator(folder.Path()), [](const auto& entry) {
      return entry.path().extension() == ".tmp" || entry.path().extension() == ".sqlite-journal";
    });

    GameApp game("{}", setup);
    game.Play("home \n wait 1");
    ASSERT_EQ(PlayerData::instance().levelsProgress, progress);
    ASSERT_EQ(Slot().GetFeathers() + Seeds() * SeedPrice(), kFeathers);
    ASSERT_GE(Seeds(), seeds);
    ASSERT_GE(PlayerData::instance().coins, coins);
    seeds = Seeds();
    coins = PlayerData::instance().coins;
    ExpectNothingSetAside(folder.Path());
  }
  EXPECT_GT(seeds, 0);
  fmt::print("{} kills, {} of them in the middle of a write; {} seeds bought\n", kills, inMidWrite, seeds);
}

}  // namespace
}  // namespace Testing
