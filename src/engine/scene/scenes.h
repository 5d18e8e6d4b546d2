// Scenes, templates and searches. The file forms are in docs/engine.md.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/assets.h"
#include "engine/core/event.h"
#include "engine/scene/component.h"

namespace Engine {

class Scene : public Tracked {
 public:
  explicit Scene(std::string name) : name_(std::move(name)) {}
  const std::string& Name() const { return name_; }
  std::vector<SceneObject*> Roots() const;

 private:
  friend class World;
  std::string name_;
  std::vector<std::unique_ptr<SceneObject>> roots_;
};

enum class LoadMode { Single, Additive };  // Single unloads the other scenes first

namespace Scenes {

// From content/scenes/NAME.json. Loads and unloads happen at the start of the next frame, in the order asked for.
// A scene that cannot be read is logged and fails the future.
Future<> Load(std::string name, LoadMode mode = LoadMode::Additive);
Future<> Unload(std::string name);  // nothing happens when it is not loaded
Scene& LoadNow(const std::string& name, const Data& content, LoadMode mode = LoadMode::Additive);

Scene* Find(std::string_view name);
std::vector<Scene*> All();  // in load order, after the one that is never unloaded
Scene& Active();            // new root objects join it
void SetActive(Scene& scene);
Event<Scene&, LoadMode>& Loaded();  // after the scene's objects have woken
Event<Scene&>& Unloading();

}  // namespace Scenes

// An object tree to make copies of. Its own objects never wake.
class Template : public Asset {
 public:
  static std::shared_ptr<Template> LoadFile(const std::string& path);
  void Read(const Data& data) override;
  const SceneObject& Root() const { return *root_; }

 private:
  std::unique_ptr<SceneObject> root_;
};

// Copies the object, its children and the described fields of their components, with the original's local placement.
// References within the tree point into the copy. Without a parent the copy is a root of the active scene.
SceneObject& Instantiate(const SceneObject& original, SceneObject* parent = nullptr);
SceneObject& Instantiate(const Template& original, SceneObject* parent = nullptr);
// The same at a place in the world, which it has before anything on it wakes.
SceneObject& Instantiate(const SceneObject& original, SceneObject* parent, Vec3 position, Quat rotation);

// Searches of all loaded scenes. They walk every object: keep the result instead of asking each frame.
SceneObject* FindObject(std::string_view name);  // active objects only
SceneObject* FindObjectWithTag(std::string_view tag);
std::vector<SceneObject*> AllRoots(Inactive inactive = Inactive::Skip);

template <class T>
T* FindComponent(Inactive inactive = Inactive::Skip) {
  for (SceneObject* root : AllRoots(inactive)) {
    if (T* found = root->GetInChildren<T>(inactive)) return found;
  }
  return nullptr;
}

template <class T>
std::vector<T*> FindComponents(Inactive inactive = Inactive::Skip) {
  std::vector<T*> all;
  for (SceneObject* root : AllRoots(inactive)) {
    for (T* found : root->GetAllInChildren<T>(inactive)) all.push_back(found);
  }
  return all;
}

}  // namespace Engine
