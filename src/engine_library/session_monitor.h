// The install date, and the time played. A session ends whenever the game goes to the background.
#pragma once

#include "engine/engine.h"

namespace BrondelEngine {

class BrondelSessionMonitor {
 public:
  static void Init();

  static bool IsInitialized();
  static bool IsfirstLaunch();
  static UtcTime InstallDateUtc();
  static const std::string& SessionId();  // one for the launch, however many sessions that has
  static float SessionTime();             // real seconds
  static float CumulativeSessionTime();   // of all ended sessions; until one has ended, SessionTime

  static Event<UtcTime>& OnFirstLaunch();  // raised within Init: whoever comes later asks IsfirstLaunch
  static Event<>& OnSessionBegin();
  static Event<float, float>& OnSessionEnd();  // its length, and the new total
};

}  // namespace BrondelEngine
