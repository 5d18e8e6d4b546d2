// Plays the running application as a player would: by keys and the pointer only. docs/driving.md lists the lines.
#pragma once

#include <cstdint>
#include <functional>
#include <random>
#include <stdexcept>
#include <string>

#include "engine/engine.h"
#include "engine/input/input.h"

namespace Drive {

using namespace Engine;

struct DriveError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Whatever cannot be done, and any exception that the game logs meanwhile, is a DriveError.
class Driver {
 public:
  explicit Driver(uint64_t seed = 0);

  void Run(std::string_view script);  // one command a line; a failure names the line

  void Step(int frames = 1);
  void Wait(double seconds);
  bool WaitFor(const std::function<bool()>& condition, double limitSeconds);
  void Until(const std::string& state, double limitSeconds = 60);
  void Tap(const std::string& widget);
  void TapAt(Vec2 pixel);
  void Press(Key key);  // runs one frame
  void Swipe(Key direction);
  void Type(const std::string& text);
  void Expect(const std::string& text);
  void Monkey(int steps);
  // The one shortcut past the menus: "ZONE LEVEL" or "endless ENVIRONMENT". Returns when the hero is under way.
  void Start(const std::string& run);
  void Shot(const std::string& file);
  void Tolerate(std::string text) { tolerated_ = std::move(text); }  // exceptions that mention it are no failure

  static std::string State();                  // the current main state
  static bool IsIn(const std::string& state);  // current or pushed, entered and faded in
  static bool CanTap(const std::string& widget);
  static bool Shows(const std::string& text);
  static std::string Dump();

  std::mt19937_64 random;

 private:
  void RunLine(const std::string& command, const std::string& rest);

  std::string exception_, tolerated_;
  Log::Subscription watch_;
};

}  // namespace Drive
