#pragma once

#include "engine/core/named_enum.h"

namespace Uvro {

// An environment. Not an index of the zone list.
NAMED_ENUM(Zones, FOREST, COASTLINE, CITY, DOCK)

}  // namespace Uvro
