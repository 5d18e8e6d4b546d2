// Ready-made routines, to start on a component or to await, and easing curves on [0, 1].
#pragma once

#include "engine/engine.h"

namespace DravelEngine {

namespace Routines {

// Calls the function once a frame, with 0 at once and with exactly 1 at the end.
Routine Ease(float seconds, std::function<void(float)> function);
Routine EaseUnscaled(float seconds, std::function<void(float)> function);
Routine InvokeAfter(float pSeconds, Action pCallback);
Routine CallNextFrame(Action pCallback);

}  // namespace Routines

namespace Easing {

constexpr float InQuad(float value) { return value * value; }
constexpr float OutQuad(float value) { return 1 - (1 - value) * (1 - value); }
constexpr float InOut(float k) {
  const float k2 = 2 * k;
  return k2 < 1 ? 0.5f * k2 * k2 : -0.5f * ((k2 - 1) * (k2 - 3) - 1);
}

}  // namespace Easing
}  // namespace DravelEngine
