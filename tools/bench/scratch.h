// What the benches share: a data folder of a game's own, and the wait for its title.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <functional>
#include <string>

#include "app/command_line.h"

#include "drive/driver.h"
#include "engine/app/application.h"
#include "engine/storage/files.h"

namespace Bench {

// Made empty and unique, and removed with all that the game wrote in it.
struct ScratchFolder {
  std::filesystem::path path;

  ScratchFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "pellowin-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw Engine::FileError("cannot make " + pattern);
    path = pattern;
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ~ScratchFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
  }
};

// Until the title has loaded far enough to be left, as a player would wait for it. False when it does not in 30 s.
inline bool UntilTitleReady(Drive::Driver& player) {
  player.Until("TITLE_SCREEN");
  return player.WaitFor([] { return Drive::Driver::CanTap("startButton") || Drive::Driver::State() != "TITLE_SCREEN"; },
                        30);
}

// A game of null backends, started in a folder of its own that `prepare` may fill first, and waited for until its title
// can be left.
struct GameAtTitle {
  using Preparation = std::function<void(const std::filesystem::path& folder)>;

  ScratchFolder folder;  // first, so that it outlives the game
  Engine::Application application;
  Drive::Driver player;
  bool ready = false;  // whether the title loaded

  explicit GameAtTitle(const Preparation& prepare = {})
      : application(Prepared(folder, prepare), Engine::Backends::Null(Uvro::CommandLine().size)) {
    application.Start();
    ready = UntilTitleReady(player);
  }

 private:
  static Engine::AppOptions Prepared(const ScratchFolder& folder, const Preparation& prepare) {
    if (prepare) prepare(folder.path);
    return Uvro::CommandLine{.dataFolder = folder.path.string()}.GameOptions();
  }
};

}  // namespace Bench
