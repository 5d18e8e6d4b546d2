#pragma once

#include "services/analytics/firebase_manager.h"

namespace Uvro {

// Where the call-to-action popup says it was shown, in its analytics events. Whoever pushes the popup sets it.
inline FirebaseManager::SCREEN_LOCATION& CTAPopupLocation() {
  struct Shown {
    FirebaseManager::SCREEN_LOCATION location = FirebaseManager::SCREEN_LOCATION::results_screen;
  };
  return AppLocal<Shown>().location;
}

}  // namespace Uvro
