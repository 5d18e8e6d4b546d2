#include "engine_library/objects/singletons.h"

namespace BrondelEngine {
namespace {

struct Registered {
  std::optional<std::map<std::type_index, std::shared_ptr<Asset>>> cache;
};

}  // namespace

void AssetRegistry::OnCreated() {
  if (auto& cache = AppLocal<Registered>().cache; !cache) {
    cache.emplace();
    for (const auto& reference : references) {
      if (const Asset* asset = reference.get()) cache->emplace(typeid(*asset), reference);
    }
  }
  Object().KeepAcrossScenes();
}

std::shared_ptr<Asset> AssetRegistry::Find(std::type_index type, std::string_view name) {
  const auto& cache = AppLocal<Registered>().cache;
  if (!cache) return nullptr;
  if (cache->contains(type)) return cache->at(type);
  Log::Error("[AssetRegistry] No reference found for type '{}'.", name);
  return nullptr;
}

}  // namespace BrondelEngine
