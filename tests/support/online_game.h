// The game, logged in and resting on a backdrop, for tests that open one online screen and tap through it.
// With PELLOWIN_SHOTS naming a folder it is drawn, at PELLOWIN_SHOT_SIZE (540x960), and Shot keeps pictures there.
#pragma once

#include <cstdio>

#include "engine/backends/network.h"
#include "engine/render/graphics.h"
#include "services/cloud/playfab_manager.h"
#include "shell/menus_controller.h"
#include "support/game_app.h"

namespace Testing {

class OnlineGame : public GameApp {
 public:
  enum class Network { None, Real };

  explicit OnlineGame(std::string settings = "{}", Network network = Network::None)
      : GameApp(std::move(settings), [network](AppOptions&, Backends& backends) {
          // This replaces all the backends, so the network must be set after it, or it would be
          // lost.
          if (std::getenv("PELLOWIN_SHOTS")) backends = Backends::Offscreen(ShotSize());
          if (network == Network::Real) backends.network = OpenNetwork();
        }) {}

  // Menus and Cloud dereference the instance unchecked, so they need a game that has already made
  // it.
  static Uvro::UvroMenusController& Menus() { return *Uvro::UvroMenusController::_instance; }
  static Uvro::PlayFabManager& Cloud() { return *Uvro::PlayFabManager::Instance; }
  static bool IsOpen(Uvro::GameStates state) { return Menus().IsSubstateActive(state); }
  static bool Shows(const std::string& text) { return Drive::Driver::Shows(text); }
  static bool CanTap(const std::string& widget) { return Drive::Driver::CanTap(widget); }

  // Leaves the title screen for an empty state with only a backdrop, then waits for the display
  // name as the sign of a finished login. A login that never ends is recorded as a failure after
  // 30 s of game time, yet the test goes on.
  OnlineGame& LogIn() {
    Play("until TITLE_SCREEN");
    static_cast<DravelEngine::PCFsm&>(Menus()).AddState<Resting>("RESTING");
    Menus().ChangeState("RESTING");
    Load(R"([{"Canvas": {}, "children": [{"template": "ui/theme/backdrop"}]}])");
    EXPECT_TRUE(RunUntil([] { return !Cloud().DisplayName.empty(); }));
    return *this;
  }

  void Open(Uvro::GameStates state, std::any parameter = {}) {
    Menus().PushSubState(state, std::move(parameter));
    // 24 frames at the usual rate, before the test looks at the screen or taps it.
    RunFor(0.4);
  }

  void Shot(const std::string& name) {
    const char* folder = std::getenv("PELLOWIN_SHOTS");
    // Without the folder no frames run either, so game time advances by the 0.4 s below only when
    // pictures are kept.
    if (!folder) return;
    RunFor(0.4);
    Graphics::SavePng(Graphics::CaptureScreen(), fmt::format("{}/{}.png", folder, name));
  }

 private:
  class Resting : public DravelEngine::PCState {};

  static Int2 ShotSize() {
    Int2 size{540, 960};
    // Only the numbers that parse replace the defaults: "720x1280" sets both, "720" the width
    // alone.
    if (const char* wanted = std::getenv("PELLOWIN_SHOT_SIZE")) std::sscanf(wanted, "%dx%d", &size.x, &size.y);
    return size;
  }
};

}  // namespace Testing
