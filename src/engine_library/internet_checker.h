// Whether the game is online: the outcome of the last probe, which repeats every ten seconds of game time.
#pragma once

#include "engine/engine.h"

namespace BrondelEngine {

class BrondelInternetChecker {
 public:
  static void Init();         // starts the probing, unless the general settings page switches it off
  static bool IsConnected();  // false until a probe has succeeded

  static Task<> MonitorConnectionAsync();
  static Task<bool> CheckConnectionAsync();
};

}  // namespace BrondelEngine
