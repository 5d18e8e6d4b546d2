/*
 * Keeps, for each event, its listeners as untyped shared pointers and one shape, the type of
 * callback they all have. Adding, removing and broadcasting check that shape, and this is what
 * makes the cast back in Broadcast valid. A broadcast walks a copy of the list, so listeners may
 * add or remove others while they are called. Events that are not marked permanent are dropped
 * when MessengerHelper sees a scene load.
 */
#include "framework/messenger.h"

namespace DravelEngine {
namespace {

struct Entry {
  const TypeInfo* shape = nullptr;
  std::vector<std::shared_ptr<void>> listeners;
};

struct Table {
  std::map<MessageEventType, Entry> eventTable;
  std::vector<MessageEventType> permanentMessages;
};

auto& Events() { return AppLocal<Table>().eventTable; }

}  // namespace

void Messenger::Add(MessageEventType eventType, const TypeInfo& shape, Listener listener) {
  Entry& entry = Events()[eventType];
  // With no listeners left to disagree, the event takes the shape of the newcomer.
  if (entry.listeners.empty()) entry.shape = &shape;
  // Shapes are compared by address, so TypeOf must give the same object for a type each time.
  if (entry.shape != &shape) {
    throw ListenerException(
        fmt::format("Attempting to add listener with inconsistent signature for event type {0}. Current listeners have "
                    "type {1} and listener being added has type {2}",
                    EnumName(eventType), entry.shape->name, shape.name));
  }
  if (listener) entry.listeners.push_back(std::move(listener));
}

void Messenger::Remove(MessageEventType eventType, const TypeInfo& shape, const Listener& listener) {
  const auto found = Events().find(eventType);
  if (found == Events().end()) {
    throw ListenerException(
        fmt::format("Attempting to remove listener for type \"{0}\" but Messenger doesn't know about this event type.",
                    EnumName(eventType)));
  }
  auto& [entryShape, listeners] = found->second;
  if (listeners.empty()) {
    throw ListenerException(
        fmt::format("Attempting to remove listener with for event type \"{0}\" but current listener is null.",
                    EnumName(eventType)));
  }
  if (entryShape != &shape) {
    throw ListenerException(
        fmt::format("Attempting to remove listener with inconsistent signature for event type {0}. Current listeners "
                    "have type {1} and listener being removed has type {2}",
                    EnumName(eventType), entryShape->name, shape.name));
  }
  // The search runs backwards, so of several equal listeners the one added last goes. One that is
  // not in the list is ignored.
  if (const auto last = std::find(listeners.rbegin(), listeners.rend(), listener); last != listeners.rend()) {
    // The base of a reverse iterator lies one past its element, hence the extra step. In {A, B,
    // A}, removing A finds index 2; the next reverse position has base 2, which is erased.
    listeners.erase(std::next(last).base());
  }
  // Once the entry is gone, a broadcast of this event does nothing, whatever its arguments.
  if (listeners.empty()) Events().erase(found);
}

std::vector<Messenger::Listener> Messenger::ListenersOf(MessageEventType eventType, const TypeInfo& shape) {
  const auto found = Events().find(eventType);
  if (found == Events().end()) return {};
  // An event that is known but has no listeners also throws here, unlike an unknown one.
  if (found->second.listeners.empty() || found->second.shape != &shape) {
    throw BroadcastException(
        fmt::format("Broadcasting message \"{0}\" but listeners have a different signature than the broadcaster.",
                    EnumName(eventType)));
  }
  return found->second.listeners;
}

void Messenger::MarkAsPermanent(MessageEventType eventType) {
  // The event need not be in the table yet, and marking it twice does no harm.
  AppLocal<Table>().permanentMessages.push_back(eventType);
}

void Messenger::Cleanup() {
  const auto& permanent = AppLocal<Table>().permanentMessages;
  std::erase_if(Events(), [&](const auto& entry) { return std::ranges::count(permanent, entry.first) == 0; });
}

void Messenger::PrintEventTable() {
  Log::Info("\t\t\t=== MESSENGER PrintEventTable ===");
  for (const auto& [eventType, entry] : Events()) Log::Info("\t\t\t{}\t\t{}", EnumName(eventType), entry.shape->name);
  Log::Info("\n");
}

void MessengerHelper::OnCreated() {
  Object().KeepAcrossScenes();
  Scenes::Loaded().Add(this, [](Scene&, LoadMode) { Messenger::Cleanup(); });
}

}  // namespace DravelEngine
