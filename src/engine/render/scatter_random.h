// Repeatable random numbers for decoration, apart from the game's generator.
#pragma once

#include <cstdint>

#include "engine/core/math.h"

namespace Engine {

// Equal seeds give equal sequences. Each draw changes the state, so adding, removing or reordering
// draws alters everything that comes after.
class ScatterRandom {
 public:
  explicit ScatterRandom(uint32_t seed = 0) : state_(seed) {}

  static constexpr uint32_t Mix(uint32_t a, uint32_t b) {
    uint32_t x = a * 0x9e3779b1u + b + 0x7f4a7c15u;
    x = (x ^ (x >> 16)) * 0x7feb352du;
    x = (x ^ (x >> 15)) * 0x846ca68bu;
    return x ^ (x >> 16);
  }

  uint32_t Next() { return state_ = Mix(state_, ++drawn_); }
  // 24 bits fit a float exactly, so the largest value can't round up to 1.
  float Value() { return static_cast<float>(Next() >> 8) / (1 << 24); }  // from 0, below 1
  float Signed() { return Value() * 2 - 1; }
  float Range(Vec2 range) { return range.x + (range.y - range.x) * Value(); }
  // The count must not be 0, as it is the divisor.
  size_t Index(size_t count) { return Next() % count; }
  Vec3 InCube() { return Vec3{Signed(), Signed(), Signed()}; }
  // An even height gives an even spread, since slices of equal height have equal area on a sphere.
  Vec3 OnSphere() {
    const float y = Signed(), turn = Value() * 2 * kPi, across = std::sqrt(1 - y * y);
    return {across * std::cos(turn), y, across * std::sin(turn)};
  }

 private:
  uint32_t state_;
  uint32_t drawn_ = 0;
};

}  // namespace Engine
