#pragma once

#include "engine/core/named_enum.h"

namespace Uvro {

// Chooses the death sound and what counts as a predator. Whether the hero clears a thing is a matter of shapes alone.
NAMED_ENUM(ObstacleType, FullHeight, HalfHeight, Enemy, Hole, WaterPit)

}  // namespace Uvro
