/*
 * Builds timed routines, with both kinds of easing sharing one loop that is given its clock as a
 * function.
 */
#include "framework/routines.h"

namespace DravelEngine::Routines {
namespace {

Routine EaseBy(float (*frameTime)(), float seconds, std::function<void(float)> function) {
  float t = 0;
  do {
    function(t);
    // A duration of zero or less jumps past 1, so the loop ends after one frame without dividing
    // by zero.
    t = seconds > 0 ? t + frameTime() / seconds : 2;
    co_await NextFrame();
  } while (t <= 1);
  function(1);
}

}  // namespace

Routine Ease(float seconds, std::function<void(float)> function) {
  return EaseBy(Time::Delta, seconds, std::move(function));
}

Routine EaseUnscaled(float seconds, std::function<void(float)> function) {
  return EaseBy(Time::UnscaledDelta, seconds, std::move(function));
}

Routine InvokeAfter(float pSeconds, Action pCallback) {
  co_await Seconds(pSeconds);
  pCallback();
}

Routine CallNextFrame(Action pCallback) {
  co_await NextFrame();
  pCallback();
}

}  // namespace DravelEngine::Routines
