// The library's settings: content/resources/ProjectSettings.json, a list of pages that each name their "type".
#pragma once

#include "engine/engine.h"

namespace BrondelEngine {

class ProjectSettings;

class IProjectSettingsExtension : public Asset {
 public:
  virtual std::string_view Title() const = 0;
  virtual int Order() const { return 0; }
  virtual void ApplyDefaults(ProjectSettings&) {}
};

class GeneralSettingsExtension : public IProjectSettingsExtension {
 public:
  std::string projectCode;          // names the game to the maker's analytics back end
  bool enableInternetCheck = true;  // while off, the whole game behaves as offline

  std::string_view Title() const override { return "General Settings"; }
  int Order() const override { return -1; }
  void Describe(Fields& f) override;
};

class ProjectSettings : public Asset {
 public:
  std::vector<std::shared_ptr<IProjectSettingsExtension>> extensions;

  static ProjectSettings* Instance();  // null when the resource is missing; lasts as long as the application

  // The first page that is a T, or null.
  template <class T>
  static T* GetExtension() {
    const ProjectSettings* settings = Instance();
    if (!settings) return nullptr;
    for (const auto& page : settings->extensions) {
      if (T* found = dynamic_cast<T*>(page.get())) return found;
    }
    return nullptr;
  }

  void Describe(Fields& f) override;
};

}  // namespace BrondelEngine
