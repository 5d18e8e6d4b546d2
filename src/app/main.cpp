/*
 * Runs the game from the command line to the exit code. Parsing comes first, then the options, the
 * backends and the application that takes over both. An exception in those later steps is printed
 * and ends the program with 1.
 */
#include <fmt/core.h>

#include <CLI/CLI.hpp>
#include <random>

#include "app/command_line.h"
#include "app/game.h"
#include "engine/core/log.h"
#include "engine/ui/sprite.h"

constexpr char kIcon[] = "art/title/window_icon.svg";

int main(int argc, char** argv) {
  Uvro::CommandLine commandLine;
  bool fullscreen = false;
  CLI::App parser("Pellowin: run, jump and slide the Torrik home.", "pellowin");
  commandLine.AddTo(parser);
  parser.add_flag("--fullscreen", fullscreen, "Fill the screen");
  parser.set_version_flag("--version", fmt::format("Pellowin {}", Uvro::GameVersion()));
  // This macro returns from main on a bad option, and also after --help or --version, so no window
  // opens then.
  CLI11_PARSE(parser, argc, argv);

  try {
    Engine::AppOptions options = commandLine.GameOptions();
    options.seed = std::random_device()();
    // The title must be read here, before options is moved into the application.
    auto backends = Engine::Backends::Real({.title = options.name, .size = commandLine.size, .fullscreen = fullscreen},
                                           Uvro::CommandLine::ProgramCache());
    Engine::Application application(std::move(options), std::move(backends));
    application.GetBackends().window->SetIcon(Engine::Assets::Load<Engine::Sprite>(kIcon)->Rasterise({128, 128}));
    application.Start();
    application.Run();
    return 0;
  } catch (const std::exception& failure) {
    Engine::Log::PrintFailure("pellowin", failure.what());
    return 1;
  }
}
