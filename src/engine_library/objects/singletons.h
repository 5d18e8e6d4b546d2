// Components that exist once, and others that outlast their scene.
#pragma once

#include <typeindex>

#include "engine/engine.h"

namespace BrondelEngine {

// What the two kinds below share. T is the subclass; `instance` goes null with its component.
template <class T>
class SingletonBase : public Component {
 public:
  // Looks for one in the scenes, and makes one when there is none.
  static T& Instance() {
    if (!instance) instance = FindComponent<T>();
    if (!instance) {
      SceneObject& object = SceneObject::Create(std::string(TypeOf<T>().name) + " Auto-Generated");
      object.hideFlags = HideFlags::DontSave;
      instance = object.Add<T>();
    }
    return *instance;
  }
  static bool HasInstance() { return static_cast<bool>(instance); }
  static bool Exists() { return HasInstance(); }

  void OnCreated() override { InitializeSingleton(); }

 protected:
  virtual void InitializeSingleton() = 0;

  static inline Ref<T> instance;
};

// The newest wins. Those that wake in the same frame all stay.
template <class T>
class BrondelSingleton : public SingletonBase<T> {
 public:
  std::optional<double> InitializationTime;  // none until it wakes

 protected:
  void InitializeSingleton() override {
    InitializationTime = Time::Now();
    for (T* other : FindComponents<T>()) {
      if (other->InitializationTime && other->InitializationTime < InitializationTime) other->Object().Destroy();
    }
    if (!this->instance) this->instance = static_cast<T*>(this);
  }
};

// The first wins, and survives scene loads.
template <class T>
class BrondelPersistentSingleton : public SingletonBase<T> {
 public:
  bool AutoUnparentOnAwake = true;

  static T* TryGetInstance() { return SingletonBase<T>::instance.Get(); }
  void Describe(Fields& f) override { f("AutoUnparentOnAwake", AutoUnparentOnAwake); }

 protected:
  void InitializeSingleton() override {
    if (AutoUnparentOnAwake) this->Object().SetParent(nullptr);
    if (this->instance && this->instance.Get() != this) return this->Object().Destroy();
    this->instance = static_cast<T*>(this);
    this->Object().KeepAcrossScenes();
  }
};

class KeepAcrossScenes : public Component {
 public:
  void OnCreated() override { Object().KeepAcrossScenes(); }
};

// Configuration assets by their exact type. Only the first registry to wake counts, and its first asset of a type.
class AssetRegistry : public Component {
 public:
  std::vector<std::shared_ptr<Asset>> references;

  // Null before any registry has woken, and with a logged error when it has no such asset.
  template <class T>
  static std::shared_ptr<T> Get() {
    return std::static_pointer_cast<T>(Find(typeid(T), TypeOf<T>().name));
  }

  void Describe(Fields& f) override { f("references", references); }
  void OnCreated() override;

 private:
  static std::shared_ptr<Asset> Find(std::type_index type, std::string_view name);
};

}  // namespace BrondelEngine
