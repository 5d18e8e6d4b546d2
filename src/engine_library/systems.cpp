/*
 * Starts the declared systems one by one and, separately, keeps one instance and one reset
 * function for each registered type. Declare sorts the systems as they arrive; InitializeSystems
 * then runs those that the scene enables and records each that finishes. The resets run together
 * when the application ends.
 */
#include "engine_library/systems.h"

#include <algorithm>

#include "engine_library/collection_extensions.h"

namespace BrondelEngine {

namespace {

struct Systems {
  std::vector<InitializeSystemAttribute> declared;  // in start order
  std::vector<std::string> initializedSystems;
};

struct Registry {
  std::map<std::type_index, RefBase> systems;
  std::map<std::type_index, Action> staticResetTypes;

  // Runs before the registry itself ends: that clean-up was added first.
  void ResetAtEnd() {
    // The map is empty only before the first reset is added, so the clean-up is queued once.
    if (staticResetTypes.empty()) AtApplicationEnd(SystemRegistry::ResetRegisteredStatics);
  }
};

}  // namespace

void BrondelSystems::Declare(InitializeSystemAttribute system) {
  auto& declared = AppLocal<Systems>().declared;
  // upper_bound finds the place behind equal orders: a new 10 among 5, 10 and 20 goes between 10
  // and 20.
  const auto place = std::ranges::upper_bound(declared, system.InitialisationOrder, {},
                                              &InitializeSystemAttribute::InitialisationOrder);
  declared.insert(place, std::move(system));
}

const std::vector<std::string>& BrondelSystems::GetInitializedServices() {
  return AppLocal<Systems>().initializedSystems;
}

void BrondelSystems::Describe(Fields& f) {
  InitializationObject::Describe(f);
  f("systemToggleDict", systemToggleDict);
}

std::vector<InitializeSystemAttribute> BrondelSystems::UpdateSystemList() {
  const auto& systems = AppLocal<Systems>().declared;
  initializationOrderList.clear();
  for (const auto& system : systems) {
    initializationOrderList.push_back(fmt::format("{} → {}", system.InitialisationOrder, system.name));
  }
  // Walks over a copy, because the loop removes names from the list itself.
  for (const std::string& name : ListExtensions::Clone(systemToggleDict)) {
    if (std::ranges::count(systems, name, &InitializeSystemAttribute::name) == 0) {
      ListExtensions::SafeRemove(systemToggleDict, name);
    }
  }
  return systems;
}

Task<> BrondelSystems::InitializeSystems() {
  // UpdateSystemList returns a copy, so a Declare during a co_await does not disturb this loop.
  for (const auto& system : UpdateSystemList()) {
    const bool enabled = std::ranges::count(systemToggleDict, system.name) > 0;
    // A system that has already finished is not started again by another BrondelSystems object.
    if (!enabled || !system.Initialize || std::ranges::count(GetInitializedServices(), system.name) > 0) continue;
    Log::Info("[BrondelSystems] Initializing {}", system.name);
    co_await system.Initialize();
    // Recorded only after the task has finished: a system that throws stays off the list, and a
    // later call tries it again.
    ListExtensions::SafeAdd(AppLocal<Systems>().initializedSystems, system.name);
    Log::Info("[BrondelSystems] Initialized {}", system.name);
  }
}

// The lookup creates an empty entry for an unknown type, so there is always one to refer to.
RefBase& SystemRegistry::EntryOf(std::type_index type) { return AppLocal<Registry>().systems[type]; }

void SystemRegistry::AddReset(std::type_index type, Action reset) {
  auto& registry = AppLocal<Registry>();
  // Must come before emplace, as ResetAtEnd acts only on an empty map.
  registry.ResetAtEnd();
  // emplace keeps an existing entry, so registering a type twice still runs its reset once.
  registry.staticResetTypes.emplace(type, std::move(reset));
}

void SystemRegistry::ResetRegisteredStatics() {
  for (const auto& [type, reset] : AppLocal<Registry>().staticResetTypes) Guarded("a reset of statics", reset);
}

}  // namespace BrondelEngine
