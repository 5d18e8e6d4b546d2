#include "services/analytics/types.h"

#include "engine/core/fields.h"

namespace Uvro {

// One type a line, in the order of the alphabet.
void RegisterAnalyticsTypes() { using Engine::Types::Register; }

}  // namespace Uvro
