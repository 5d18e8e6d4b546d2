/*
 * Turns the command line into the options an application starts with. AddTo ties the parser to the
 * fields of this object, which must therefore stay in place until parsing ends. GameOptions and
 * the size field are read only after that.
 */
#include "app/command_line.h"

#include <CLI/CLI.hpp>
#include <cstdio>

#include "app/game.h"

namespace Uvro {
namespace {

Engine::Int2 ParseSize(const std::string& text) {
  constexpr int kSmallest = 64, kLargest = 8192;
  Engine::Int2 size;
  char rest = 0;
  // The third conversion succeeds only if something follows the height, so "540x960" counts 2 and
  // passes while "540x960p" counts 3 and is refused. Five digits at most keep each number within
  // an int.
  if (std::sscanf(text.c_str(), "%5dx%5d%c", &size.x, &size.y, &rest) != 2 || std::min(size.x, size.y) < kSmallest ||
      std::max(size.x, size.y) > kLargest) {
    throw CLI::ValidationError("--size", "expected a width and a height from 64 to 8192, such as 540x960");
  }
  return size;
}

}  // namespace

void CommandLine::AddTo(CLI::App& parser) {
  parser.add_option("--data-dir", dataFolder, "Folder for saved games")->type_name("DIR");
  parser.add_option("--settings", settingsFile, "JSON file laid over content/settings.json")->type_name("FILE");
  parser
      .add_option_function<std::string>(
          "--size", [this](const std::string& text) { size = ParseSize(text); }, "Size in pixels (540x960)")
      ->type_name("WxH");
}

Engine::AppOptions CommandLine::GameOptions() const {
  Engine::AppOptions options;
  ConfigureGame(options);
  options.contentFolders = {Engine::FindContentFolder()};
  options.dataFolder = dataFolder.empty() ? Engine::DefaultDataFolder("pellowin") : std::filesystem::path(dataFolder);
  if (!settingsFile.empty()) options.settings = Engine::Data::ReadFile(settingsFile);
  return options;
}

std::filesystem::path CommandLine::ProgramCache() {
  const std::filesystem::path folder = Engine::DefaultCacheFolder("pellowin");
  return folder.empty() ? folder : folder / "programs";
}

}  // namespace Uvro
