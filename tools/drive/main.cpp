/*
 * Reads a script from a file or standard input, starts the game with or without drawing, and lets
 * a Driver play the script. It exits with 0 when the script ran through and with 1 after printing
 * what failed.
 */
#include <CLI/CLI.hpp>
#include <iostream>

#include "app/command_line.h"
#include "drive/driver.h"
#include "engine/core/log.h"

using namespace Engine;

constexpr size_t kMaxScriptBytes = 16 << 20;  // of a script, which takes a few KiB

int main(int argc, char** argv) {
  Uvro::CommandLine commandLine;
  std::string scriptFile;
  uint64_t seed = 0;
  bool render = false;
  CLI::App parser("Plays Pellowin from a script, in virtual time. See docs/driving.md.", "pellowin_drive");
  commandLine.AddTo(parser);
  // The option comes from AddTo, which must run first, as get_option throws for an unknown name.
  parser.get_option("--data-dir")->required();
  parser.add_option("--seed", seed, "Seed of the game and of the player");
  parser.add_flag("--render", render, "Draw every frame, as `shot` needs");
  parser.add_option("SCRIPT", scriptFile, "A file, or - for standard input")->required();
  CLI11_PARSE(parser, argc, argv);

  try {
    const auto script = scriptFile == "-" ? std::string(std::istreambuf_iterator<char>(std::cin), {})
                                          : Files::Read(scriptFile, kMaxScriptBytes);
    if (!script) throw FileError("there is no script " + Log::Quote(scriptFile));
    AppOptions options = commandLine.GameOptions();
    options.seed = seed;
    Application application(std::move(options),
                            render ? Backends::Offscreen(commandLine.size) : Backends::Null(commandLine.size));
    // Made before Start, so that its log listener also hears exceptions during startup; the first
    // Step then throws them.
    Drive::Driver driver(seed);
    application.Start();
    driver.Run(*script);
    return 0;
  } catch (const std::exception& failure) {
    Log::PrintFailure("pellowin_drive", failure.what());
    return 1;
  }
}
