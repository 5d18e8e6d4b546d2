// The application's pause, resume and quit as events that anything may listen to.
#pragma once

#include "engine/engine.h"

namespace BrondelEngine {

class AppLifecycleHandler : public Component {
 public:
  static void AutoInitialize();  // makes the one handler; any other destroys its object

  static Event<>& OnAppPaused();
  static Event<>& OnAppResumed();
  static Event<>& OnAppQuit();  // also follows every pause, since the game may never come back from one

  void OnCreated() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;
};

}  // namespace BrondelEngine
