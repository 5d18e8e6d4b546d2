// The larger static services start only when the start scene's BrondelSystems enables them.
#pragma once

#include <typeindex>

#include "engine_library/initialization_queue.h"

namespace BrondelEngine {

// Marks a static class as a system.
struct InitializeSystemAttribute {
  std::string name;                    // the class's simple name
  int InitialisationOrder = 0;         // lower starts earlier; equal ones start in the order of their declaring
  std::function<Task<>()> Initialize;  // may give an empty task; a system without one is skipped
};

class BrondelSystems : public InitializationObject {
 public:
  std::vector<std::string> initializationOrderList;  // for display
  std::vector<std::string> systemToggleDict;         // the names of the enabled systems

  static void Declare(InitializeSystemAttribute system);  // from a start-up hook, before the first scene
  static const std::vector<std::string>& GetInitializedServices();

  void Describe(Fields& f) override;
  Task<> Initialize() override { return InitializeSystems(); }
  Task<> InitializeSystems();  // one after another; a failure ends it
  // The declared systems in their order. Refreshes the display list, and drops enabled names that no system has.
  std::vector<InitializeSystemAttribute> UpdateSystemList();
};

// One instance for each type. It keeps nothing alive.
class SystemRegistry {
 public:
  // The first one wins.
  template <class T>
  static void Register(T* instance) {
    if (!Get<T>()) EntryOf(typeid(T)) = RefBase(instance);
  }
  template <class T>
  static void Unregister(T* instance) {
    if (Get<T>() == instance) EntryOf(typeid(T)) = RefBase();
  }
  template <class T>
  static T* Get() {
    return dynamic_cast<T*>(EntryOf(typeid(T)).Target());
  }

  // T::ResetStatics will run when the application ends.
  template <class T>
  static void RegisterForStaticReset() {
    AddReset(typeid(T), &T::ResetStatics);
  }
  static void ResetRegisteredStatics();  // a failure of one does not keep the others from running

 private:
  static RefBase& EntryOf(std::type_index type);
  static void AddReset(std::type_index type, Action reset);
};

}  // namespace BrondelEngine
