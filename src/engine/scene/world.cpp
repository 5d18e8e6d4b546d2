/*
 * Keeps the loaded scenes and decides when component callbacks run. A tree enters through Adopt or
 * AddScene: Enlist puts its components in the step lists, SpreadActive works out which objects are
 * active, and Sync turns that into OnCreated, OnEnabled and OnDisabled. RunStep then calls the
 * listed components that are running and started. Destroyed trees go to remains_, because step
 * lists and loops in progress still hold plain pointers to them, and FinishDestruction clears the
 * lists before it frees them. Callbacks may call back into World, so state flags change before the
 * callback they announce.
 */
#include "engine/scene/world.h"

#include "engine/core/app_local.h"
#include "engine/core/log.h"

namespace Engine {
namespace {

template <class Function>
void Call(Component& component, std::string_view step, Function&& function) {
  // An exception ends only this one call: it is logged, and a loop over components goes on.
  try {
    std::invoke(function, component);
  } catch (...) {
    Log::CurrentException(fmt::format("{}::{} on {}", component.Type().name, step, component.Object().HierarchyPath()));
  }
}

template <class T>
std::unique_ptr<T> Extract(std::vector<std::unique_ptr<T>>& owners, const T& item) {
  // The item must be in the list. A reverse iterator's base lies one element further on: for b in
  // [a, b, c], place.base() is at c and std::next(place).base() is at b.
  const auto place = std::find_if(owners.rbegin(), owners.rend(), [&](const auto& own) { return own.get() == &item; });
  auto owner = std::move(*place);
  owners.erase(std::next(place).base());
  return owner;
}

}  // namespace

World& World::Get() { return AppLocal<World>(); }

World::World() { scenes.push_back(std::make_unique<Scene>("Persistent")); }

void World::StartNewComponents() {
  // OnStarted may enable further components; Sync then sets startDue_ again and another pass
  // follows. The inner loop goes by index because unstarted_ may grow meanwhile.
  while (std::exchange(startDue_, false)) {
    for (size_t i = 0; i < unstarted_.size(); ++i) {
      Component& component = *unstarted_[i];
      if (!component.running_ || std::exchange(component.started_, true)) continue;
      Call(component, "OnStarted", &Component::OnStarted);
    }
    std::erase_if(unstarted_, [](const Component* component) { return component->started_; });
  }
}

void World::RunStep(const std::vector<Component*>& components, void (Component::*step)(), std::string_view name) {
  StartNewComponents();
  // The count is fixed first, so a component added during the step waits for the next one. One
  // enabled during the step, with its OnStarted still due, is skipped as well.
  for (size_t i = 0, count = components.size(); i < count; ++i) {
    Component& component = *components[i];
    if (component.running_ && component.started_) Call(component, name, step);
  }
}

void World::RunFixedStep() { RunStep(fixedStep_, &Component::OnFixedStep, "OnFixedStep"); }
void World::RunFrame() { RunStep(frame_, &Component::OnFrame, "OnFrame"); }
void World::RunLateFrame() { RunStep(lateFrame_, &Component::OnLateFrame, "OnLateFrame"); }

void World::Broadcast(std::string_view step, const std::function<void(Component&)>& call) {
  for (Component* component : FindComponents<Component>()) {
    if (component->running_) Call(*component, step, call);
  }
}

void World::Enlist(Component& component) {
  const TypeInfo& type = component.Type();
  // A type without OnStarted counts as started at once, or RunStep would keep passing it over.
  component.started_ = !type.usesStart;
  if (type.usesStart) unstarted_.push_back(&component);
  if (type.usesFixedStep) fixedStep_.push_back(&component);
  if (type.usesFrame) frame_.push_back(&component);
  if (type.usesLateFrame) lateFrame_.push_back(&component);
}

void World::Enlist(SceneObject& tree) {
  for (const auto& component : tree.components_) Enlist(*component);
  for (const auto& child : tree.children_) Enlist(*child);
}

SceneObject& World::AddChild(SceneObject& parent, std::unique_ptr<SceneObject> child) {
  child->parent_ = &parent;
  child->MarkMoved();
  return *parent.children_.emplace_back(std::move(child));
}

SceneObject& World::Adopt(std::unique_ptr<SceneObject> object, SceneObject* parent) {
  SceneObject& adopted = *object;
  if (parent) {
    AddChild(*parent, std::move(object));
  } else {
    adopted.scene_ = &Scenes::Active();
    adopted.scene_->roots_.push_back(std::move(object));
  }
  // Comes before Refresh, whose callbacks may add components: AddComponent enlists those itself,
  // and a later walk would enter them twice.
  if (adopted.OwningScene()) Enlist(adopted);
  Refresh(adopted);
  return adopted;
}

Component& World::AddComponent(SceneObject& object, const TypeInfo& type) {
  std::unique_ptr<Described> made = type.create ? type.create() : nullptr;
  if (!dynamic_cast<Component*>(made.get())) {
    throw std::invalid_argument(fmt::format("{} is not a component that can be added", type.name));
  }
  Component& component = *object.components_.emplace_back(static_cast<Component*>(made.release()));
  component.object_ = &object;
  component.type_ = &type;
  // On a tree outside any scene the component waits for Adopt or AddScene. On a dying object it
  // never wakes.
  if (object.OwningScene() && !object.dying_) {
    Enlist(component);
    Sync(component);
  }
  return component;
}

std::vector<std::unique_ptr<SceneObject>>& World::SiblingsOf(const SceneObject& object) {
  if (object.parent_) return object.parent_->children_;
  if (!object.scene_) throw std::logic_error(object.name + " is in no scene");
  return object.scene_->roots_;
}

std::unique_ptr<SceneObject> World::Detach(SceneObject& object) {
  auto owner = Extract(SiblingsOf(object), object);
  object.parent_ = nullptr;
  object.scene_ = nullptr;
  return owner;
}

void World::Move(SceneObject& object, SceneObject* parent, Scene* scene) {
  if (object.dying_) return;
  if (parent && parent->IsWithin(object)) throw std::invalid_argument(object.name + " cannot be put inside itself");
  if (parent && !parent->OwningScene()) throw std::invalid_argument(parent->name + " is in no scene");
  auto owner = Detach(object);
  if (parent) {
    AddChild(*parent, std::move(owner));
  } else {
    object.scene_ = scene;
    object.MarkMoved();
    scene->roots_.push_back(std::move(owner));
  }
}

void World::SpreadActive(SceneObject& object, std::vector<Component*>& affected) {
  const bool above = object.parent_ ? object.parent_->active_ : object.scene_ != nullptr;
  const bool active = above && object.activeSelf_ && !object.dying_;
  // An unchanged object ends the walk, since its children take nothing from above but its state: a
  // child that is switched off stays inactive when its parent wakes, and so does everything under
  // it.
  if (std::exchange(object.active_, active) == active) return;
  for (const auto& component : object.components_) affected.push_back(component.get());
  for (const auto& child : object.children_) SpreadActive(*child, affected);
}

void World::Refresh(SceneObject& object) {
  // The whole tree has its new state before any component hears of it.
  std::vector<Component*> affected;
  SpreadActive(object, affected);
  for (Component* component : affected) Sync(*component);
}

// Any callback may change the state again, so each step looks at it anew.
void World::Sync(Component& component) {
  const auto active = [&] { return component.object_->active_ && !component.dying_; };
  // Runs once, on the first activation, even when the component is disabled.
  if (active() && !std::exchange(component.created_, true)) Call(component, "OnCreated", &Component::OnCreated);
  // Routines end when the object goes inactive or the component dies, not when it is only
  // disabled.
  if (!active() && std::exchange(component.hasRoutines_, false)) Scheduler::StopAllOf(&component);

  const bool running = active() && component.enabled_;
  // If OnCreated already led to a nested Sync, running_ matches here and nothing is called twice.
  if (std::exchange(component.running_, running) == running) return;
  if (running) {
    Get().startDue_ |= !component.started_;
    Call(component, "OnEnabled", &Component::OnEnabled);
  } else {
    Call(component, "OnDisabled", &Component::OnDisabled);
  }
}

void World::SetEnabled(Component& component, bool enabled) {
  component.enabled_ = enabled;
  if (component.created_) Sync(component);
}

RoutineHandle World::StartRoutine(Component& component, Routine routine) {
  if (!component.object_->active_ || component.dying_) {
    Log::Error("{} cannot start a routine: {} is inactive", component.Type().name, component.object_->HierarchyPath());
    return {};
  }
  component.hasRoutines_ = true;
  return Scheduler::Start(std::move(routine), &component, fmt::format("a routine of {}", component.Type().name));
}

void World::Condemn(SceneObject& tree, std::vector<SceneObject*>& objects) {
  if (std::exchange(tree.dying_, true)) return;
  objects.push_back(&tree);
  for (const auto& child : tree.children_) Condemn(*child, objects);
}

void World::Finish(Component& component) {
  // Set before Sync, which then sees the component as inactive, stops its routines and calls
  // OnDisabled if it was running. OnDestroyed comes last, and only if OnCreated ran.
  if (std::exchange(component.dying_, true)) return;
  Sync(component);
  if (component.created_) Call(component, "OnDestroyed", &Component::OnDestroyed);
}

void World::DestroyNow(SceneObject& object) {
  if (object.dying_ || !object.OwningScene()) return;
  std::vector<SceneObject*> objects;
  Condemn(object, objects);
  // The tree gets its OnDisabled calls here, before the first OnDestroyed.
  Refresh(object);
  for (SceneObject* each : objects) {
    for (size_t i = 0; i < each->components_.size(); ++i) Finish(*each->components_[i]);
  }
  // Handles hold until every component of the tree has had its last word. Those words may have added to the tree.
  const auto expire = [](auto& self, SceneObject& each) -> void {
    each.dying_ = true;
    each.Expire();
    for (const auto& component : each.components_) {
      component->dying_ = true;
      component->Expire();
    }
    for (const auto& child : each.children_) self(self, *child);
  };
  expire(expire, object);
  remains_.push_back(Detach(object));
}

void World::DestroyNow(Component& component) {
  if (component.dying_) return;
  Finish(component);
  component.Expire();
  remains_.push_back(Extract(component.object_->components_, component));
}

void World::FinishDestruction() {
  // By index, since OnDestroyed may doom more, which this same loop then destroys. What was doomed
  // twice is destroyed once.
  for (size_t i = 0; i < doomed_.size(); ++i) {
    Tracked* doomed = doomed_[i].Get();
    if (auto* object = dynamic_cast<SceneObject*>(doomed)) DestroyNow(*object);
    if (auto* component = dynamic_cast<Component*>(doomed)) DestroyNow(*component);
  }
  doomed_.clear();
  if (remains_.empty()) return;
  // Must come before remains_ is freed, since dying_ is read from the components themselves.
  for (auto* components : {&unstarted_, &fixedStep_, &frame_, &lateFrame_}) {
    std::erase_if(*components, [](const Component* component) { return component->dying_; });
  }
  std::exchange(remains_, {}).clear();
}

Scene& World::AddScene(const std::string& name, std::vector<std::unique_ptr<SceneObject>> roots, LoadMode mode) {
  while (mode == LoadMode::Single && scenes.size() > 1) RemoveScene(*scenes.back());
  Scene& scene = *scenes.emplace_back(std::make_unique<Scene>(name));
  if (!activeScene) activeScene = scene;

  scene.roots_ = std::move(roots);
  std::vector<Component*> waking;
  // SpreadActive needs scene_ to count a root as active. The roots are all ready before the first
  // Sync, so OnCreated can find objects in the later ones too.
  for (const auto& root : scene.roots_) {
    root->scene_ = &scene;
    Enlist(*root);
    SpreadActive(*root, waking);
  }
  for (Component* component : waking) Sync(*component);
  Guarded("a listener to scene loads", [&] { sceneLoaded.Invoke(scene, mode); });
  return scene;
}

void World::RemoveScene(Scene& scene) {
  Guarded("a listener to scene unloads", [&] { sceneUnloading.Invoke(scene); });
  // The roots go in the scene's order, each from the end of the list, where taking it out costs nothing.
  std::reverse(scene.roots_.begin(), scene.roots_.end());
  while (!scene.roots_.empty()) DestroyNow(*scene.roots_.back());
  // The scene is freed now, its objects only in FinishDestruction; Detach has cleared their
  // pointers to it. If it was the active one, the reference is now empty and the oldest loaded
  // scene takes over: of Persistent, A and B, removing an active A makes B active.
  Extract(scenes, scene).reset();
  if (!activeScene && scenes.size() > 1) activeScene = *scenes[1];
}

Future<> World::QueueSceneChange(Action change) {
  return sceneChanges_.emplace_back(std::move(change), Future<>()).second;
}

bool World::FinishSceneChanges() {
  const bool any = !sceneChanges_.empty();
  // The queue is taken out first, so a change asked for while these run waits for the next call. A
  // failure is logged and fails its own future, and the next change still runs.
  for (const auto& [change, done] : std::exchange(sceneChanges_, {})) {
    try {
      change();
      done.Complete();
    } catch (const std::exception& failure) {
      Log::Error(failure.what());
      done.Fail(std::current_exception());
    }
  }
  return any;
}

void World::Clear() {
  while (scenes.size() > 1) RemoveScene(*scenes.back());
  while (!Persistent().roots_.empty()) DestroyNow(*Persistent().roots_.back());
  Scheduler::StopAll();
  FinishDestruction();
}

RoutineHandle Component::StartRoutine(Routine routine) { return World::StartRoutine(*this, std::move(routine)); }
void Component::StopAllRoutines() { Scheduler::StopAllOf(this); }
void Component::SetEnabled(bool enabled) { World::SetEnabled(*this, enabled); }
// Only marked here, so a component can ask for this from its own callback; FinishDestruction does
// the work.
void Component::DestroyComponent() { World::Get().DestroyLater(*this); }

}  // namespace Engine
