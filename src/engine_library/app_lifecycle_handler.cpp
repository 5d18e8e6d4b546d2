/*
 * Passes the engine's pause and quit callbacks on as events. The events are kept per app and not
 * in the handler, so listeners can be added before one exists.
 */
#include "engine_library/app_lifecycle_handler.h"

namespace BrondelEngine {

namespace {

struct Lifecycle {
  Ref<AppLifecycleHandler> instance;
  Event<> paused, resumed, quit;
};

}  // namespace

void AppLifecycleHandler::AutoInitialize() {
  if (!AppLocal<Lifecycle>().instance) SceneObject::Create("AppLifecycleHandler").Add<AppLifecycleHandler>();
}

Event<>& AppLifecycleHandler::OnAppPaused() { return AppLocal<Lifecycle>().paused; }
Event<>& AppLifecycleHandler::OnAppResumed() { return AppLocal<Lifecycle>().resumed; }
Event<>& AppLifecycleHandler::OnAppQuit() { return AppLocal<Lifecycle>().quit; }

void AppLifecycleHandler::OnCreated() {
  auto& instance = AppLocal<Lifecycle>().instance;
  // The first handler stays; a later one removes its whole object, so nothing else should live
  // there.
  if (instance) {
    SetEnabled(false);  // it is destroyed only at the end of the frame
    return Object().Destroy();
  }
  instance = this;
  Object().KeepAcrossScenes();
}

void AppLifecycleHandler::OnApplicationPause(bool paused) {
  if (paused) {
    Log::Info("[AppLifecycleHandler]  App moved to background. Triggering pause event...");
    OnAppPaused().Invoke();
    // Quit listeners thus run at each pause and again at a real quit, so they must bear being
    // called repeatedly.
    OnApplicationQuit();
  } else {
    Log::Info("[AppLifecycleHandler]  App resumed from background.");
    OnAppResumed().Invoke();
  }
}

void AppLifecycleHandler::OnApplicationQuit() {
  Log::Info("[AppLifecycleHandler]  App is quitting. Triggering quit event...");
  OnAppQuit().Invoke();
}

}  // namespace BrondelEngine
