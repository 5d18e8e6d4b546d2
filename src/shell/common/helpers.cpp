/*
 * Gathers stateless helpers for connection checks, saved numbers, random text, layers, animations
 * and child objects. Only RandomString keeps something between calls: its own number generator.
 */
#include "shell/common/helpers.h"

#include <random>

#include "engine/render/mesh_renderer.h"
#include "engine/storage/preferences.h"
#include "engine_library/internet_checker.h"

namespace Uvro {
namespace {

// Seeded once: seeding for each text would give two texts asked for in one tick of the clock the same letters.
struct IdGenerator {
  std::mt19937_64 numbers{static_cast<uint64_t>(Time::UtcNow().time_since_epoch().count())};
};

}  // namespace

bool Helpers::InternetAvailable() { return BrondelEngine::BrondelInternetChecker::IsConnected(); }

int Helpers::LoadCachedInt(std::string_view pKey, int pDefaultValue) {
  return Preferences::GetInt(pKey, pDefaultValue);
}

std::string Helpers::RandomString(int length) {
  constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  std::string text;
  for (int i = 0; i < length; ++i) text += kAlphabet[AppLocal<IdGenerator>().numbers() % kAlphabet.size()];
  return text;
}

void Helpers::SetRendererLayerRecursive(SceneObject& root, int layer) {
  // Hidden renderers are included, so they have the right layer when shown later. Objects without
  // a MeshRenderer keep theirs.
  for (auto* renderer : root.GetAllInChildren<MeshRenderer>(Inactive::Include)) renderer->Object().layer = layer;
}

// Both parameters are values because the routine still needs them after the caller has returned.
Routine Extensions::PlayAndWait(Ref<Animation> pAnimation, std::string pName) {
  pAnimation->Play(pName);
  co_await Seconds(pAnimation->ClipLength(pName));
}

bool Extensions::CheckLayer(LayerMask mask, int layerIndex) {
  // The index wraps at 32, so 33 tests layer 1. Bit 31 makes the signed result negative, which
  // fails the comparison.
  return static_cast<int32_t>(mask.bits & (1u << (layerIndex & 31))) > 0;
}

// The action must not remove or reorder children: the index moves on by one each time, so a child
// that shifts down would be skipped.
void Extensions::EachChildren(SceneObject& pTransform, const std::function<void(SceneObject&)>& pAction) {
  for (int i = 0; i < pTransform.ChildCount(); ++i) pAction(pTransform.Child(i));
}

void Extensions::SetActiveChildren(SceneObject& pTransform, bool pActive) {
  EachChildren(pTransform, [pActive](SceneObject& child) { child.SetActive(pActive); });
}

}  // namespace Uvro
