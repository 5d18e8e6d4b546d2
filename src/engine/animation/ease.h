// The shapes that a change can take over time.
#pragma once

#include "engine/core/named_enum.h"

namespace Engine {

// Step keeps the old value until the end.
NAMED_ENUM(Ease, Linear, Step, InSine, OutSine, InOutSine, InQuad, OutQuad, InOutQuad, InCubic, OutCubic, InOutCubic,
           InBack, OutBack, OutElastic, OutBounce)

float Eased(Ease ease, float t);  // t is clamped to [0, 1]; the result may overshoot

}  // namespace Engine
