// The options that the game and the developers' programs share.
#pragma once

#include <filesystem>
#include <string>

#include "engine/app/application.h"

namespace CLI {
class App;
}

namespace Uvro {

struct CommandLine {
  std::string dataFolder;
  std::string settingsFile;
  Engine::Int2 size{540, 960};

  void AddTo(CLI::App& parser);
  Engine::AppOptions GameOptions() const;       // throws when the content or the settings cannot be read
  static std::filesystem::path ProgramCache();  // the game's, in the user's cache folder; none without one
};

}  // namespace Uvro
