// The game's one shared generator. The same launch seed and the same calls give the same numbers on any machine.
// What only decorates (particles) keeps a generator of its own, so that drawing never changes a run.
#pragma once

#include <cstdint>

namespace Engine::Random {

void SetLaunchSeed(uint64_t seed);  // for Application; colours every later Seed
void Seed(int32_t seed);

int Range(int min, int maxExclusive);  // min when the range is empty
float Range(float min, float max);     // both ends included
float Value();                         // from 0 to 1

}  // namespace Engine::Random
