#include "engine/core/random.h"

#include <random>

#include "engine/core/app_local.h"

namespace Engine::Random {
namespace {

// The standard fixes this generator's numbers but not those of its distributions, so ranges are cut by hand.
struct Generator {
  uint64_t launchSeed = 0;
  std::mt19937_64 numbers;
};

uint64_t Next() { return AppLocal<Generator>().numbers(); }

}  // namespace

void SetLaunchSeed(uint64_t seed) {
  AppLocal<Generator>().launchSeed = seed;
  Seed(0);
}

void Seed(int32_t seed) {
  auto& generator = AppLocal<Generator>();
  generator.numbers.seed(generator.launchSeed * 0x9e3779b97f4a7c15 + static_cast<uint32_t>(seed));
}

int Range(int min, int maxExclusive) {
  if (maxExclusive <= min) return min;
  const auto count = static_cast<uint64_t>(int64_t{maxExclusive} - min);
  return static_cast<int>(min + static_cast<int64_t>(Next() % count));
}

float Range(float min, float max) { return min + (max - min) * Value(); }

float Value() {
  constexpr int kBits = 24;
  return static_cast<float>(Next() >> (64 - kBits)) / static_cast<float>((1 << kBits) - 1);
}

}  // namespace Engine::Random
