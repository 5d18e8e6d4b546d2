#include "engine_library/initialization_queue.h"

#include <algorithm>

namespace BrondelEngine {

namespace {

using Components = std::vector<Ref<Component>>;

struct Started {
  Components alreadyInitialized;
};

bool Holds(const Components& components, const Component* component) {
  return std::ranges::any_of(components, [component](const auto& each) { return each.Get() == component; });
}

IInitializable& AsInitializable(const Ref<Component>& component) { return dynamic_cast<IInitializable&>(*component); }

std::string_view NameOf(const Component& component) {
  const std::string& name = component.Object().name;
  return name.empty() ? component.Type().name : name;
}

Components FindInitializables() {
  Components found;
  for (IInitializable* each : FindComponents<IInitializable>()) found.emplace_back(dynamic_cast<Component*>(each));
  std::ranges::sort(found, {}, [](const auto& component) { return AsInitializable(component).CreationOrder(); });
  return found;
}

struct Node {
  Ref<Component> component;
  std::vector<Node*> dependents;
  int waitsFor = 0;
};

void LinkToDependencies(Node& node, std::vector<Node>& nodes, const Components& found) {
  for (const Ref<Component> needed : AsInitializable(node.component).Dependencies()) {
    if (!needed) {
      Log::Warning("[InitializationQueue] Skipping a null dependency for '{}'.", NameOf(*node.component));
    } else if (!Holds(found, needed.Get())) {
      Log::Warning("[InitializationQueue] Missing dependency '{}' for '{}'. Skipping.", NameOf(*needed),
                   NameOf(*node.component));
    } else if (const auto first = std::ranges::find(nodes, needed, &Node::component); first != nodes.end()) {
      first->dependents.push_back(&node);
      ++node.waitsFor;
    }
  }
}

// Those still to start, each after its dependencies. None when they form a cycle.
std::optional<Components> StartOrder(const Components& found) {
  Components& started = AppLocal<Started>().alreadyInitialized;
  std::vector<Node> nodes;
  for (const auto& component : found) {
    if (Holds(started, component.Get())) continue;
    if (AsInitializable(component).State() == InitializableState::Finished) {
      started.push_back(component);
    } else {
      nodes.push_back({component});
    }
  }
  for (Node& node : nodes) LinkToDependencies(node, nodes, found);

  std::vector<Node*> ready;
  for (Node& node : nodes) {
    if (node.waitsFor == 0) ready.push_back(&node);
  }
  Components order;
  for (size_t next = 0; next < ready.size(); ++next) {
    order.push_back(ready[next]->component);
    for (Node* dependent : ready[next]->dependents) {
      if (--dependent->waitsFor == 0) ready.push_back(dependent);
    }
  }
  return order.size() == nodes.size() ? std::optional(order) : std::nullopt;
}

// The routine belongs to the component, so that it stops, and never touches it, once that is gone.
Task<> Start(Ref<Component> component) {
  const Future<> ended;
  co_await component->StartRoutine(Detail::Fulfil(AsInitializable(component).Initialize(), ended));
  if (!ended.IsDone()) co_return;
  ended.Result();
  AppLocal<Started>().alreadyInitialized.push_back(component);
  if (component) AsInitializable(component).SetState(InitializableState::Finished);
}

}  // namespace

void InitializationObject::Describe(Fields& f) { f("_dependencies", _dependencies); }

void InitializationQueue::OnCreated() { Forget(RunInitialiseQueue(), "InitializationQueue"); }

Task<> InitializationQueue::RunInitialiseQueue() {
  const auto order = StartOrder(FindInitializables());
  if (!order) {
    Log::Error("[InitializationQueue] A cycle was detected in the dependencies. Initialisation aborted.");
    co_return;
  }
  for (const auto& component : *order) {
    if (!component || !component->Object().ActiveInHierarchy()) continue;
    if (Holds(AppLocal<Started>().alreadyInitialized, component.Get())) continue;
    AsInitializable(component).SetState(InitializableState::Initialising);
    co_await Start(component);
  }
}

void InitializationQueue::ResetStatics() { AppLocal<Started>().alreadyInitialized.clear(); }

void InitialisationQueueCreator::SetupSceneListener() {
  Scenes::Loaded().Add(nullptr, OnSceneLoaded);
  OnSceneLoaded(Scenes::Active(), LoadMode::Single);
}

void InitialisationQueueCreator::OnSceneLoaded(Scene&, LoadMode) {
  if (FindComponent<InitializationQueue>() || !FindComponent<IInitializable>()) return;
  SceneObject::Create("InitializationQueue").Add<InitializationQueue>();
}

}  // namespace BrondelEngine
