// An application-wide event table. All listeners of one event take the same arguments.
#pragma once

#include <functional>
#include <memory>
#include <stdexcept>

#include "engine/engine.h"

namespace DravelEngine {

NAMED_ENUM(MessageEventType, LanguageChanged)

// A listener. Copies are the same listener, so keep one to remove it by.
template <class... Args>
class Callback {
 public:
  Callback() = default;  // none: adding it only makes the event known
  explicit Callback(std::function<void(Args...)> function)
      : _function(std::make_shared<std::function<void(Args...)>>(std::move(function))) {}

 private:
  friend class Messenger;
  std::shared_ptr<std::function<void(Args...)>> _function;
};

class Messenger {
 public:
  struct ListenerException : std::logic_error {
    using std::logic_error::logic_error;
  };
  struct BroadcastException : std::logic_error {
    using std::logic_error::logic_error;
  };

  template <class... Args>
  static void AddListener(MessageEventType eventType, const Callback<Args...>& handler) {
    Add(eventType, TypeOf<Callback<Args...>>(), handler._function);
  }

  template <class... Args>
  static void RemoveListener(MessageEventType eventType, const Callback<Args...>& handler) {
    Remove(eventType, TypeOf<Callback<Args...>>(), handler._function);
  }

  template <class... Args>
  static void Broadcast(MessageEventType eventType, Args... arguments) {
    for (const auto& listener : ListenersOf(eventType, TypeOf<Callback<Args...>>())) {
      (*std::static_pointer_cast<std::function<void(Args...)>>(listener))(arguments...);
    }
  }

  static void MarkAsPermanent(MessageEventType eventType);
  static void Cleanup();  // drops every event that is not permanent
  static void PrintEventTable();

 private:
  using Listener = std::shared_ptr<void>;
  static void Add(MessageEventType eventType, const TypeInfo& shape, Listener listener);
  static void Remove(MessageEventType eventType, const TypeInfo& shape, const Listener& listener);
  static std::vector<Listener> ListenersOf(MessageEventType eventType, const TypeInfo& shape);
};

// Cleans the messenger up whenever a scene has loaded.
class MessengerHelper : public Component {
 public:
  void OnCreated() override;
};

}  // namespace DravelEngine
