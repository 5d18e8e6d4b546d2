/*
 * Shapes a progress from 0 to 1 for curves and camera blends. Eased settles the two ends itself
 * and picks a curve for what lies between. Sine, Quad, Cubic and Back are written as they start
 * slowly, and Out and InOut mirror them; Elastic and Bounce are written in their "out" form
 * already.
 */
#include "engine/animation/ease.h"

#include "engine/core/math.h"

namespace Engine {
namespace {

float Sine(float t) { return 1 - std::cos(t * kPi / 2); }
float Quad(float t) { return t * t; }
float Cubic(float t) { return t * t * t; }

float Back(float t) {
  constexpr float kOvershoot = 1.70158f;  // a tenth of the way
  return t * t * ((kOvershoot + 1) * t - kOvershoot);
}

float Elastic(float t) {
  constexpr float kPeriod = 0.3f;
  return 1 - std::exp2(-10 * t) * std::cos(t * 2 * kPi / kPeriod);
}

// A fall, then three hops, each a quarter as high as the last.
float Bounce(float t) {
  const float time = t * 2.75f;
  // For t = 0.5 the time is 1.375, within the first hop, and the result is 0.75 + 0.125 * 0.125 =
  // 0.765625.
  const auto hop = [time](float peak, float height) { return 1 - height + Quad(time - peak); };
  if (time < 1) return hop(0, 1);
  if (time < 2) return hop(1.5f, 1.0f / 4);
  return time < 2.5f ? hop(2.25f, 1.0f / 16) : hop(2.625f, 1.0f / 64);
}

float Out(float (*in)(float), float t) { return 1 - in(1 - t); }
// With Quad, 0.25 gives 0.125 and 0.75 gives 0.875; the halves meet at 0.5.
float InOut(float (*in)(float), float t) { return t < 0.5f ? in(2 * t) / 2 : 1 - in(2 - 2 * t) / 2; }

}  // namespace

float Eased(Ease ease, float t) {
  if (t <= 0) return 0;
  // Needed for an exact end: Elastic by itself does not land quite on 1, and Step makes its jump
  // here.
  if (t >= 1) return 1;
  switch (ease) {
    case Ease::Linear: return t;
    case Ease::Step: return 0;
    case Ease::InSine: return Sine(t);
    case Ease::OutSine: return Out(Sine, t);
    case Ease::InOutSine: return InOut(Sine, t);
    case Ease::InQuad: return Quad(t);
    case Ease::OutQuad: return Out(Quad, t);
    case Ease::InOutQuad: return InOut(Quad, t);
    case Ease::InCubic: return Cubic(t);
    case Ease::OutCubic: return Out(Cubic, t);
    case Ease::InOutCubic: return InOut(Cubic, t);
    case Ease::InBack: return Back(t);
    case Ease::OutBack: return Out(Back, t);
    case Ease::OutElastic: return Elastic(t);
    case Ease::OutBounce: return Bounce(t);
  }
  return t;
}

}  // namespace Engine
