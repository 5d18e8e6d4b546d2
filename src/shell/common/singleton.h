#pragma once

#include "engine/engine.h"

namespace Uvro {

// Base of a manager that is reached through `T::Instance`. The newest wins, and the older one's object is destroyed.
template <class T>
class SingletonPattern : public Component {
 public:
  static inline Ref<T> Instance;
  bool dontDestroyOnLoad = false;

  void Describe(Fields& f) override { f("dontDestroyOnLoad", dontDestroyOnLoad); }
  void OnCreated() override {
    if (Instance) Instance->Object().Destroy();
    Instance = static_cast<T*>(this);
    if (dontDestroyOnLoad) Object().KeepAcrossScenes();
  }
};

}  // namespace Uvro
