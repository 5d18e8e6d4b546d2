// The whole game with its real content, for tests that play it. Not for tests/engine/.
//
//   GameApp game;
//   game.Play("until LOCATION_VIEW \n tap forest");   // or game.player.Tap("forest")
#pragma once

#include "app/game.h"
#include "drive/driver.h"
#include "support/test_app.h"

namespace Testing {

class GameApp : public TestApp {
 public:
  // `settings` is JSON, as in a --settings file. `setup` runs last, at every launch.
  explicit GameApp(std::string settings = "{}", Setup setup = {})
      : TestApp([settings, setup](AppOptions& options, Backends& backends) {
          Uvro::ConfigureGame(options);
          options.settings = Data::Parse(settings, "the test's settings");
          if (setup) setup(options, backends);
        }) {}

  void Play(std::string_view script) { player.Run(script); }

  Drive::Driver player;
};

}  // namespace Testing
