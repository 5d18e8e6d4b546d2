// A clock set by a web server's Date header instead of the device's date, at the start and after every pause.
#pragma once

#include "engine/engine.h"

namespace BrondelEngine {

class BrondelTime {
 public:
  static Task<> Init();
  static Task<bool> SyncServerTimeAsync();  // a failure is logged

  static UtcTime GetTimeUtc();  // the device's time while not synced
  static bool IsTimeSynced();

 private:
  static void OnAppResumed();
};

}  // namespace BrondelEngine
