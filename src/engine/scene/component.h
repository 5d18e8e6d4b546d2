// A behaviour on a scene object, which owns it. The engine calls its steps while it is enabled and its object is
// active, components in creation order; an exception that leaves a step is logged and the frame goes on.
#pragma once

#include "engine/core/fields.h"
#include "engine/core/task.h"
#include "engine/scene/scene_object.h"

namespace Engine {

class Collider;

class Component : public Described {
 public:
  Component() = default;
  Component(const Component&) = delete;

  SceneObject& Object() const { return *object_; }  // not yet in the constructor
  const TypeInfo& Type() const { return *type_; }
  template <class T>
  T* Get() const {
    return object_->Get<T>();
  }

  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool IsRunning() const { return running_; }                  // between OnEnabled and OnDisabled
  void SetActive(bool active) { object_->SetActive(active); }  // shows or hides the whole object
  void DestroyComponent();                                     // at the end of the frame

  // Deactivating or destroying the object stops its routines; disabling the component does not.
  RoutineHandle StartRoutine(Routine routine);  // on an inactive object, a logged error
  void StopAllRoutines();

  virtual void OnCreated() {}  // when the object is first active in its hierarchy, even if this is disabled
  virtual void OnEnabled() {}
  virtual void OnStarted() {}  // once, before the first step
  virtual void OnFixedStep() {}
  virtual void OnFrame() {}
  virtual void OnLateFrame() {}
  virtual void OnDisabled() {}
  virtual void OnDestroyed() {}  // only after OnCreated
  virtual void OnTriggerEnter(Collider& /*other*/) {}
  virtual void OnApplicationFocus(bool /*focused*/) {}
  virtual void OnApplicationPause(bool /*paused*/) {}
  virtual void OnApplicationQuit() {}

 private:
  friend class World;

  SceneObject* object_ = nullptr;
  const TypeInfo* type_ = nullptr;
  bool enabled_ = true;
  bool created_ = false;
  bool running_ = false;
  bool started_ = false;
  bool dying_ = false;
  bool hasRoutines_ = false;
};

}  // namespace Engine
