/*
 * Stateless numeric helpers: minima and maxima, range tests, and wrapping into a range that
 * includes its lower end but not its upper one. An empty span has 0 as its minimum and maximum.
 */
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <span>
#include <stdexcept>

namespace BrondelEngine::MathUtils {

// The second when they are equal or one is not a number.
constexpr double Min(double a, double b) { return a < b ? a : b; }
constexpr double Max(double a, double b) { return a > b ? a : b; }
constexpr double Min(std::span<const double> values) { return values.empty() ? 0 : std::ranges::min(values); }
constexpr double Max(std::span<const double> values) { return values.empty() ? 0 : std::ranges::max(values); }

// The remainder keeps the sign of its left side, so a value below the range needs one more step:
// -1 in 0 to 5 gives -1, then 4. With 64 bits, not even the full span of int overflows.
constexpr int Wrap(int val, int closedMin, int openMax) {
  const int64_t range = int64_t{openMax} - closedMin;
  if (range == 0) throw std::invalid_argument("cannot wrap into an empty range");
  const int64_t wrapped = (int64_t{val} - closedMin) % range + closedMin;
  return static_cast<int>(wrapped < closedMin ? wrapped + range : wrapped);
}

// An empty range gives NaN here instead of throwing. A tiny negative value in 0 to 1 rounds to 1
// when the range is added, and is returned as 0.
inline float Wrap(float val, float closedMin, float openMax) {
  const float range = openMax - closedMin;
  float wrapped = std::fmod(val - closedMin, range) + closedMin;
  if (wrapped < closedMin) wrapped += range;
  return wrapped == openMax ? closedMin : wrapped;  // rounding can reach the open end
}

inline float Wrap01(float value) { return Wrap(value, 0.0f, 1.0f); }
constexpr bool IsInOpenRange(float value, float min, float max) { return min < value && value < max; }
constexpr bool IsInClosedRange(float value, float min, float max) { return min <= value && value <= max; }
constexpr bool IsBetween01(float value) { return IsInOpenRange(value, 0, 1); }
constexpr float Squared(float value) { return value * value; }

}  // namespace BrondelEngine::MathUtils
