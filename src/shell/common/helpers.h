// Small things that many parts of the game share.
#pragma once

#include <functional>
#include <string>

#include "engine/animation/animation.h"
#include "engine/engine.h"

namespace Uvro {

namespace Helpers {

bool InternetAvailable();
int LoadCachedInt(std::string_view pKey, int pDefaultValue);
std::string RandomString(int length = 8);  // letters and digits; leaves the game's shared generator alone
void SetRendererLayerRecursive(SceneObject& root, int layer);

}  // namespace Helpers

namespace Extensions {

Routine PlayAndWait(Ref<Animation> pAnimation, std::string pName);
bool CheckLayer(LayerMask mask, int layerIndex);  // never true for layer 31
void EachChildren(SceneObject& pTransform, const std::function<void(SceneObject&)>& pAction);
void SetActiveChildren(SceneObject& pTransform, bool pActive);

template <class Array>
void Shuffle(Array&& pArray) {
  for (int i = static_cast<int>(std::size(pArray)); i > 1; --i) std::swap(pArray[i - 1], pArray[Random::Range(0, i)]);
}

}  // namespace Extensions
}  // namespace Uvro
