// What may lie at the name of a file that the game reads, other than the file: for tests that the game is neither held
// nor swamped by it.
#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>

namespace Testing {

enum class Hostile { Fifo, LinkToZeros, Folder, TooLarge };

struct HostileCase {
  Hostile kind;
  const char* what;
  const char* cause;  // what the game says of it
};

// Every kind, with the cause that the game gives for it.
inline constexpr HostileCase kHostileCases[] = {
    {Hostile::Fifo, "a FIFO that no one writes", "it is not a regular file"},
    {Hostile::LinkToZeros, "a link to a device of endless zeros", "it is not a regular file"},
    {Hostile::Folder, "a folder with a file in it", "it is not a regular file"},
    {Hostile::TooLarge, "a file larger than any of its kind", "it is larger than the"},
};

// Lays it at the name, in place of whatever was there. The file that is too large is sparse: it takes no room.
inline void PlantAt(const std::filesystem::path& file, Hostile kind) {
  namespace fs = std::filesystem;
  fs::remove_all(file);
  switch (kind) {
    case Hostile::Fifo: ASSERT_EQ(mkfifo(file.c_str(), 0600), 0) << file; break;
    case Hostile::LinkToZeros: fs::create_symlink("/dev/zero", file); break;
    case Hostile::Folder: fs::create_directories(file / "inside"); break;
    case Hostile::TooLarge: {
      const int out = open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
      ASSERT_GE(out, 0) << file;
      EXPECT_EQ(ftruncate(out, off_t{300} << 20), 0);
      close(out);
      break;
    }
  }
}

// Ends the test program, naming what it waited for, if it still lives after the bound: a step that blocks fails the
// test rather than holding the suite. The bound is generous; it measures nothing.
class Watchdog {
 public:
  explicit Watchdog(std::string what, std::chrono::seconds bound = std::chrono::seconds(120))
      : thread_([this, what = std::move(what), bound] {
          std::unique_lock lock(mutex_);
          if (ended_.wait_for(lock, bound, [this] { return done_; })) return;
          std::fprintf(stderr, "Still waiting after %lld s: %s\n", static_cast<long long>(bound.count()), what.c_str());
          std::fflush(stderr);
          std::_Exit(1);
        }) {}
  Watchdog(const Watchdog&) = delete;
  ~Watchdog() {
    {
      const std::lock_guard lock(mutex_);
      done_ = true;
    }
    ended_.notify_all();
    thread_.join();
  }

 private:
  std::mutex mutex_;
  std::condition_variable ended_;
  bool done_ = false;
  std::thread thread_;  // last: it starts once the rest is made
};

}  // namespace Testing
