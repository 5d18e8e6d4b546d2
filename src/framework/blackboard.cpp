/*
 * Files handlers under the type of their message and passes each one the message by address. A
 * list is pruned of handlers with no living owner only when another is added for the same type.
 */
#include "framework/blackboard.h"

namespace DravelEngine {

void Blackboard::Add(std::type_index type, Listener listener) {
  std::erase_if(_listeners[type], [](const Listener& each) { return !each.owner; });
  _listeners[type].push_back(std::move(listener));
}

void Blackboard::RemoveFirst(std::type_index type, const Tracked* owner,
                             const std::function<bool(const std::any&)>& matches) {
  auto& listeners = _listeners[type];
  const auto found = std::find_if(listeners.begin(), listeners.end(), [&](const Listener& each) {
    return each.owner.Target() == owner && matches(each.method);
  });
  if (found != listeners.end()) listeners.erase(found);
}

void Blackboard::Deliver(std::type_index type, const void* message) const {
  const auto found = _listeners.find(type);
  if (found == _listeners.end()) return;
  // The copy keeps the loop valid when a handler subscribes or unsubscribes.
  const std::vector<Listener> snapshot = found->second;
  for (const Listener& listener : snapshot) {
    if (listener.owner) listener.call(message);
  }
}

}  // namespace DravelEngine
