/*
 * Keeps one instance across scene changes: the first component created registers itself, and a
 * later one destroys its own object.
 */
#include "services/analytics/analytics_manager.h"

namespace Uvro {

namespace {

Ref<AnalyticsManager> instance;

}  // namespace

AnalyticsManager& AnalyticsManager::Instance() {
  if (!instance) instance = FindComponent<AnalyticsManager>();
  // The result is not stored here: OnCreated has to set the instance before the dereference below.
  if (!instance) SceneObject::Create("AnalyticsManager").Add<AnalyticsManager>();
  return *instance;
}

void AnalyticsManager::OnCreated() {
  authorizedToRequestConfigs = false;
  if (instance && instance != this) return Object().Destroy();
  instance = this;
  Object().KeepAcrossScenes();
}

// Only Apple's phones ask the player first.
void AnalyticsManager::OnStarted() { authorizedToRequestConfigs = true; }

void AnalyticsManager::Authorize() {
  authorizedToRequestConfigs = true;
  Log::Info("authorizedToRequestConfigs: True");
}

}  // namespace Uvro
