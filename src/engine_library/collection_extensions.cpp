/*
 * Draws evenly from 0 to count - 1; count must not be 0, which would wrap.
 */
#include "engine_library/collection_extensions.h"

#include <random>

namespace BrondelEngine {

size_t ListExtensions::DrawBelow(size_t count) {
  static std::mt19937 generator(std::random_device{}());
  return std::uniform_int_distribution<size_t>(0, count - 1)(generator);
}

}  // namespace BrondelEngine
