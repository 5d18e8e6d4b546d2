// All loaded scenes, and the calling of their components' steps. For the engine only.
#pragma once

#include <deque>
#include <memory>
#include <vector>

#include "engine/scene/scenes.h"

namespace Engine {

class World {
 public:
  static World& Get();
  World();

  // The phases of a frame.
  bool FinishSceneChanges();  // whether there were any
  void StartNewComponents();
  void RunFixedStep();
  void RunFrame();
  void RunLateFrame();
  void FinishDestruction();
  void Broadcast(std::string_view step, const std::function<void(Component&)>& call);  // to running components
  void Clear();

  // Takes in a tree that was made outside any scene, and wakes it. Without a parent it joins the active scene.
  SceneObject& Adopt(std::unique_ptr<SceneObject> object, SceneObject* parent);
  static SceneObject& AddChild(SceneObject& parent, std::unique_ptr<SceneObject> child);  // while outside any scene
  Component& AddComponent(SceneObject& object, const TypeInfo& type);
  void Move(SceneObject& object, SceneObject* parent, Scene* scene);
  static std::vector<std::unique_ptr<SceneObject>>& SiblingsOf(const SceneObject& object);

  void Refresh(SceneObject& object);  // after its own or its parent's active state changed
  static void SetEnabled(Component& component, bool enabled);
  static RoutineHandle StartRoutine(Component& component, Routine routine);

  void DestroyLater(Tracked& objectOrComponent) { doomed_.emplace_back(objectOrComponent); }
  void DestroyNow(SceneObject& object);

  Scene& AddScene(const std::string& name, std::vector<std::unique_ptr<SceneObject>> roots, LoadMode mode);
  void RemoveScene(Scene& scene);
  Future<> QueueSceneChange(Action change);
  Scene& Persistent() { return *scenes.front(); }

  std::vector<std::unique_ptr<Scene>> scenes;
  Ref<Scene> activeScene;
  Event<Scene&, LoadMode> sceneLoaded;
  Event<Scene&> sceneUnloading;

 private:
  void Enlist(Component& component);
  void Enlist(SceneObject& tree);
  void RunStep(const std::vector<Component*>& components, void (Component::*step)(), std::string_view name);
  static void SpreadActive(SceneObject& object, std::vector<Component*>& affected);
  static void Sync(Component& component);
  static void Finish(Component& component);
  static void Condemn(SceneObject& tree, std::vector<SceneObject*>& objects);
  static std::unique_ptr<SceneObject> Detach(SceneObject& object);
  void DestroyNow(Component& component);

  // Each in creation order.
  std::vector<Component*> unstarted_, fixedStep_, frame_, lateFrame_;
  bool startDue_ = false;

  std::vector<Ref<Tracked>> doomed_;
  std::vector<std::unique_ptr<Tracked>> remains_;  // destroyed, and freed when the frame ends
  std::deque<std::pair<Action, Future<>>> sceneChanges_;
};

}  // namespace Engine
