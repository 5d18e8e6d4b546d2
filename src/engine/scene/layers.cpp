/*
 * Turns layer names into indexes from 0 to 31 and into bit masks, by way of one table of names
 * read from content. Both kinds of lookup go through FindLayer and differ in how they fail:
 * LayerNamed throws by itself, ReadLayer complains through the data that held the name.
 */
#include "engine/scene/layers.h"

#include "engine/assets/assets.h"
#include "engine/core/app_local.h"

namespace Engine {
namespace {

struct LayerNames {
  std::vector<std::string> names{"Default"};

  LayerNames() {
    const Data file = Assets::ReadData("layers");
    for (const Data& name : file.Items()) names.push_back(name.Text());
    if (names.size() > kLayerCount) file.Fail("too many layers");
    // The padding lets NameOfLayer answer with an empty string for an unnamed layer.
    names.resize(kLayerCount);
  }
};

std::optional<int> FindLayer(std::string_view name) {
  const auto& names = AppLocal<LayerNames>().names;
  const auto found = std::find(names.begin(), names.end(), name);
  // Unused layers have empty names, so an empty name would otherwise match the first of them.
  if (name.empty() || found == names.end()) return std::nullopt;
  return static_cast<int>(found - names.begin());
}

}  // namespace

int LayerNamed(std::string_view name) {
  if (const auto layer = FindLayer(name)) return *layer;
  throw ContentError("layers.json has no layer \"" + std::string(name) + "\"");
}

int ReadLayer(const Data& name) {
  if (const auto layer = FindLayer(name.Text())) return *layer;
  name.Fail("layers.json has no layer \"" + name.Text() + "\"");
}

const std::string& NameOfLayer(int layer) { return AppLocal<LayerNames>().names.at(static_cast<size_t>(layer)); }

LayerMask LayerMask::Of(std::initializer_list<std::string_view> names) {
  LayerMask mask;
  for (const std::string_view name : names) mask.bits |= 1u << LayerNamed(name);
  return mask;
}

void LayerMask::Read(const Data& data) {
  bits = 0;
  if (data.IsText() && data.Text() == "all") {
    *this = All();
  } else {
    // Layers 0 and 2 give 1 | 4 = 5; an empty list leaves a mask that contains nothing.
    for (const Data& name : data.Items()) bits |= 1u << ReadLayer(name);
  }
}

}  // namespace Engine
