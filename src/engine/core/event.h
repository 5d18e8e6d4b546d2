// A list of listeners. Raising it calls a snapshot, so a listener may add and remove listeners, or destroy the event.
// A listener whose owner is gone is skipped. An exception leaves through Invoke.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/ref.h"

namespace Engine {

using Action = std::function<void()>;

template <class... Args>
class Event {
 public:
  using Listener = std::function<void(Args...)>;

  // A null owner listens for as long as the event lives.
  void Add(const Tracked* owner, Listener listener) {
    std::erase_if(entries_, [](const auto& entry) { return !entry->Wanted(); });
    entries_.push_back(std::make_shared<Entry>(RefBase(owner), owner != nullptr, std::move(listener)));
  }
  template <class Owner, class Base, class Result, class... Params>
  void Add(Owner* owner, Result (Base::*method)(Params...)) {
    Add(owner, Listener([owner, method](Args... args) { (owner->*method)(args...); }));
  }

  // Removes every listener of that owner.
  void Remove(const Tracked* owner) {
    std::erase_if(entries_, [owner](const auto& entry) { return entry->owner.Target() == owner; });
  }
  void Clear() { entries_.clear(); }
  bool Empty() const { return entries_.empty(); }

  void Invoke(Args... args) const {
    const auto snapshot = entries_;
    for (const auto& entry : snapshot) {
      if (entry->Wanted()) entry->listener(args...);
    }
  }

 private:
  struct Entry {
    RefBase owner;
    bool owned;
    Listener listener;
    bool Wanted() const { return !owned || owner; }
  };
  std::vector<std::shared_ptr<Entry>> entries_;
};

// Wraps a callback so that it does nothing once its owner is gone.
template <class Callback>
auto WhileAlive(const Tracked* owner, Callback callback) {
  return [alive = RefBase(owner), callback = std::move(callback)](auto&&... args) {
    if (alive) callback(std::forward<decltype(args)>(args)...);
  };
}

}  // namespace Engine
