#include "services/analytics/types.h"

#include "engine/core/fields.h"
#include "services/analytics/analytics_manager.h"
#include "services/analytics/brondel_analytics.h"
#include "services/analytics/firebase_manager.h"

namespace Uvro {

// One type a line, in the order of the alphabet.
void RegisterAnalyticsTypes() {
  using Engine::Types::Register;
  Register<AnalyticsManager>();
  Register<BrondelEngine::Analytics::AnalyticsSettingsExtension>();
  Register<FirebaseManager>();
}

}  // namespace Uvro
