// A typed message board. Handlers are called at once, in subscription order, from a snapshot: one removed during a
// broadcast is still called in it, one added during it is not. A handler whose owner is gone is skipped.
//
//   board.Subscribe<SeedCollectedMsg>(this, &Hud::UpdateSeedCounter);   // a handler takes the message, or nothing
//   board.Subscribe<PowerupGrabbedMsg>(this, [this](PowerupGrabbedMsg msg) { ... });
//   board.Broadcast(SeedCollectedMsg{});
#pragma once

#include <any>
#include <functional>
#include <map>
#include <typeindex>
#include <vector>

#include "engine/engine.h"

namespace DravelEngine {

class Blackboard {
 public:
  template <class T, class Owner, class Handler>
  void Subscribe(Owner* pOwner, Handler pAction) {
    const auto call = [=](const void* message) {
      const T& msg = *static_cast<const T*>(message);
      if constexpr (std::is_invocable_v<Handler, Owner*, const T&>) {
        std::invoke(pAction, pOwner, msg);
      } else if constexpr (std::is_member_function_pointer_v<Handler>) {
        std::invoke(pAction, pOwner);
      } else if constexpr (std::is_invocable_v<Handler, const T&>) {
        pAction(msg);
      } else {
        pAction();
      }
    };
    std::any method;
    if constexpr (std::is_member_function_pointer_v<Handler>) method = pAction;
    Add(typeid(T), {RefBase(pOwner), std::move(method), call});
  }

  // Removes the first subscription of that operation on that object.
  template <class T, class Method>
  void Unsubscribe(const Tracked* pOwner, Method pAction) {
    RemoveFirst(typeid(T), pOwner, [pAction](const std::any& method) {
      const Method* subscribed = std::any_cast<Method>(&method);
      return subscribed && *subscribed == pAction;
    });
  }

  // Removes the object's first subscription to T, whatever its handler.
  template <class T>
  void Unsubscribe(const Tracked* pOwner) {
    RemoveFirst(typeid(T), pOwner, [](const std::any&) { return true; });
  }

  template <class T>
  void Broadcast(const T& pMsg = {}) const {
    Deliver(typeid(T), &pMsg);
  }

 private:
  struct Listener {
    RefBase owner;
    std::any method;
    std::function<void(const void*)> call;
  };

  void Add(std::type_index type, Listener listener);
  void RemoveFirst(std::type_index type, const Tracked* owner, const std::function<bool(const std::any&)>& matches);
  void Deliver(std::type_index type, const void* message) const;

  std::map<std::type_index, std::vector<Listener>> _listeners;
};

}  // namespace DravelEngine
