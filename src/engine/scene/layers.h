// Layers sort objects for physics and cameras. Layer 0 is "Default"; content/layers.json names the others in order.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "engine/core/data.h"

namespace Engine {

inline constexpr int kLayerCount = 32;

int LayerNamed(std::string_view name);  // throws for an unknown name
int ReadLayer(const Data& name);
const std::string& NameOfLayer(int layer);

struct LayerMask {
  uint32_t bits = 0;

  static constexpr LayerMask All() { return {~0u}; }
  static LayerMask Of(std::initializer_list<std::string_view> names);
  constexpr bool Contains(int layer) const { return layer >= 0 && layer < kLayerCount && ((bits >> layer) & 1u); }
  void Read(const Data& data);  // a list of names, or "all"
};

}  // namespace Engine
