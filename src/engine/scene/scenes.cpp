/*
 * Copies object trees, loads and unloads scenes by name, and searches what is loaded. World owns
 * the scenes; the functions here read its list or hand it work. Load and Unload only queue a
 * change, which World runs later through LoadNow or RemoveScene. Instantiate builds its copy
 * outside any scene and passes it to World::Adopt, which places and wakes it. Searches go through
 * AllRoots, in the order of the scenes.
 */
#include "engine/scene/scenes.h"

#include <unordered_map>

#include "engine/scene/scene_reader.h"
#include "engine/scene/world.h"

namespace Engine {
namespace {

class Copier {
 public:
  // References are remapped only after the whole tree is copied, since a component may refer to an
  // object that comes later in the tree. A target without an entry in copies_ lies outside the
  // tree, so that reference keeps its target.
  std::unique_ptr<SceneObject> Copy(const SceneObject& original) {
    auto copy = CopyTree(original);
    const std::function<void(RefBase&)> remap = [this](RefBase& reference) {
      if (const auto found = copies_.find(reference.Target()); found != copies_.end()) {
        reference = RefBase(found->second);
      }
    };
    for (const Fields& fields : copiedFields_) {
      for (const Field& field : fields.All()) ForEachReference(field.value, *field.type, remap);
    }
    return copy;
  }

 private:
  std::unique_ptr<SceneObject> CopyTree(const SceneObject& original) {
    auto copy = std::make_unique<SceneObject>(original.name);
    copies_[&original] = copy.get();
    copy->tag = original.tag;
    copy->layer = original.layer;
    copy->SetActive(original.ActiveSelf());
    copy->SetLocalPosition(original.LocalPosition());
    copy->SetLocalRotation(original.LocalRotation());
    copy->SetLocalScale(original.LocalScale());
    for (const auto& component : original.Components()) CopyComponent(*component, copy->Add(component->Type()));
    for (int i = 0; i < original.ChildCount(); ++i) World::AddChild(*copy, CopyTree(original.Child(i)));
    return copy;
  }

  void CopyComponent(Component& original, Component& copy) {
    copies_[&original] = &copy;
    copy.SetEnabled(original.Enabled());
    const Fields from = Fields::Of(original);
    const Fields& to = copiedFields_.emplace_back(Fields::Of(copy));
    // Both lists describe the same component type, so equal indexes mean the same field.
    for (size_t i = 0; i < to.All().size(); ++i) to.All()[i].type->assign(to.All()[i].value, from.All().at(i).value);
  }

  std::unordered_map<const Tracked*, Tracked*> copies_;
  std::vector<Fields> copiedFields_;
};

template <class Test>
SceneObject* FindActive(SceneObject& object, const Test& test) {
  // Skips the whole subtree. The search starts from active roots, so an object reached here has
  // only active ancestors and its own flag is enough.
  if (!object.ActiveSelf()) return nullptr;
  if (test(object)) return &object;
  for (int i = 0; i < object.ChildCount(); ++i) {
    if (SceneObject* found = FindActive(object.Child(i), test)) return found;
  }
  return nullptr;
}

template <class Test>
SceneObject* FindActive(const Test& test) {
  for (SceneObject* root : AllRoots()) {
    if (SceneObject* found = FindActive(*root, test)) return found;
  }
  return nullptr;
}

}  // namespace

std::vector<SceneObject*> Scene::Roots() const {
  std::vector<SceneObject*> roots;
  for (const auto& root : roots_) roots.push_back(root.get());
  return roots;
}

namespace Scenes {

Future<> Load(std::string name, LoadMode mode) {
  // The file is read when the change runs, so a failed read throws inside FinishSceneChanges and
  // fails the future.
  return World::Get().QueueSceneChange([=] { LoadNow(name, Assets::ReadData("scenes/" + name), mode); });
}

Future<> Unload(std::string name) {
  return World::Get().QueueSceneChange([=] {
    // Looked up when the change runs, so a load queued just before is found.
    if (Scene* scene = Find(name)) World::Get().RemoveScene(*scene);
  });
}

Scene& LoadNow(const std::string& name, const Data& content, LoadMode mode) {
  content.AllowOnly({"objects"});
  // ReadObjects finishes before AddScene starts, so content that cannot be read throws while the
  // old scenes still stand, even with LoadMode::Single.
  return World::Get().AddScene(name, ReadObjects(content["objects"].Items()), mode);
}

Scene* Find(std::string_view name) {
  for (Scene* scene : All()) {
    // Names may repeat: the first loaded wins. The persistent scene is left out, so Unload cannot
    // remove it.
    if (scene->Name() == name && scene != &World::Get().Persistent()) return scene;
  }
  return nullptr;
}

std::vector<Scene*> All() {
  std::vector<Scene*> all;
  for (const auto& scene : World::Get().scenes) all.push_back(scene.get());
  return all;
}

Scene& Active() { return World::Get().activeScene ? *World::Get().activeScene : World::Get().Persistent(); }
void SetActive(Scene& scene) { World::Get().activeScene = scene; }
Event<Scene&, LoadMode>& Loaded() { return World::Get().sceneLoaded; }
Event<Scene&>& Unloading() { return World::Get().sceneUnloading; }

}  // namespace Scenes

std::shared_ptr<Template> Template::LoadFile(const std::string& path) {
  auto loaded = std::make_shared<Template>();
  loaded->Read(Assets::ReadData(path));
  if (loaded->root_->name.empty()) loaded->root_->name = std::filesystem::path(path).filename().string();
  return loaded;
}

void Template::Read(const Data& data) { root_ = std::move(ReadObjects({data}).front()); }

SceneObject& Instantiate(const SceneObject& original, SceneObject* parent) {
  return World::Get().Adopt(Copier().Copy(original), parent);
}

SceneObject& Instantiate(const Template& original, SceneObject* parent) { return Instantiate(original.Root(), parent); }

SceneObject& Instantiate(const SceneObject& original, SceneObject* parent, Vec3 position, Quat rotation) {
  auto copy = Copier().Copy(original);
  copy->SetLocalPosition(parent ? parent->InverseTransformPoint(position) : position);
  // The parent's rotation times this gives the wanted one: under a parent turned 90 degrees about
  // an axis, a wanted 90 about the same axis becomes a local 0.
  copy->SetLocalRotation(parent ? glm::inverse(parent->Rotation()) * rotation : rotation);
  return World::Get().Adopt(std::move(copy), parent);
}

std::vector<SceneObject*> AllRoots(Inactive inactive) {
  std::vector<SceneObject*> roots;
  for (const Scene* scene : Scenes::All()) {
    for (SceneObject* root : scene->Roots()) {
      if (root->ActiveInHierarchy() || inactive == Inactive::Include) roots.push_back(root);
    }
  }
  return roots;
}

SceneObject* FindObject(std::string_view name) {
  return FindActive([name](const SceneObject& object) { return object.name == name; });
}

SceneObject* FindObjectWithTag(std::string_view tag) {
  return FindActive([tag](const SceneObject& object) { return object.tag == tag; });
}

}  // namespace Engine
