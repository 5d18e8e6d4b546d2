#include "engine_library/project_settings.h"

namespace BrondelEngine {

namespace {

struct LoadedSettings {
  std::shared_ptr<ProjectSettings> instance;
};

}  // namespace

void GeneralSettingsExtension::Describe(Fields& f) {
  f("projectCode", projectCode);
  f("enableInternetCheck", enableInternetCheck);
}

ProjectSettings* ProjectSettings::Instance() {
  auto& instance = AppLocal<LoadedSettings>().instance;
  if (!instance) instance = Assets::LoadResource<ProjectSettings>("ProjectSettings");
  return instance.get();
}

void ProjectSettings::Describe(Fields& f) { f("extensions", extensions); }

}  // namespace BrondelEngine
