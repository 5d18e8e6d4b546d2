// A named place in a scene, with children and components. The scene owns it; keep a Ref<SceneObject> across frames.
// A destroyed object stays in memory until the frame ends, so code that is running on it can finish.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/fields.h"
#include "engine/core/math.h"
#include "engine/scene/layers.h"

namespace Engine {

class Component;
class Scene;

enum class Inactive { Skip, Include };  // whether a search sees inactive objects
enum class Keep { World, Local };       // which placement stays when the parent changes

enum class HideFlags { None = 0, HideInHierarchy = 1, DontSave = 2 };  // for tools that list or store scenes

class SceneObject final : public Tracked {
 public:
  // Without a parent it is a root of the active scene.
  static SceneObject& Create(std::string name, SceneObject* parent = nullptr);
  explicit SceneObject(std::string objectName);  // outside any scene, as in a template; nothing on it wakes
  SceneObject(const SceneObject&) = delete;
  ~SceneObject() override;

  std::string name;
  std::string tag;
  int layer = 0;
  HideFlags hideFlags = HideFlags::None;

  bool ActiveSelf() const { return activeSelf_; }
  bool ActiveInHierarchy() const { return active_; }
  void SetActive(bool active);
  void Destroy();             // at the end of the frame
  void Destroy(float delay);  // after so many scaled seconds
  void DestroyNow();
  void KeepAcrossScenes();  // moves its root to the scene that is never unloaded
  Scene* OwningScene() const;

  // Hierarchy
  SceneObject* Parent() const { return parent_; }
  SceneObject& Root();
  void SetParent(SceneObject* parent, Keep keep = Keep::World);
  int ChildCount() const { return static_cast<int>(children_.size()); }
  SceneObject& Child(int index) const { return *children_.at(static_cast<size_t>(index)); }
  std::vector<SceneObject*> Children() const;                          // a snapshot
  SceneObject* FindChild(std::string_view path) const;                 // "a" or "a/b": direct children, active or not
  SceneObject* FindDescendant(std::string_view descendantName) const;  // the nearest, active or not
  bool IsWithin(const SceneObject& ancestor) const;                    // true for the object itself
  int SiblingIndex() const;
  void SetSiblingIndex(int index);  // clamped
  std::string HierarchyPath() const;

  // Placement
  const Vec3& LocalPosition() const { return position_; }
  const Quat& LocalRotation() const { return rotation_; }
  const Vec3& LocalScale() const { return scale_; }
  void SetLocalPosition(Vec3 position);
  void SetLocalRotation(Quat rotation);
  void SetLocalScale(Vec3 scale);
  Vec3 Position() const { return Vec3(WorldMatrix()[3]); }
  Quat Rotation() const;
  Vec3 WorldScale() const;  // exact unless a turned child sits under an uneven scale
  void SetPosition(Vec3 position);
  void SetRotation(Quat rotation);
  Vec3 Forward() const { return Rotation() * kForward; }
  Vec3 Right() const { return Rotation() * kRight; }
  Vec3 Up() const { return Rotation() * kUp; }
  Vec3 TransformPoint(Vec3 local) const { return Vec3(WorldMatrix() * Vec4(local, 1)); }
  Vec3 InverseTransformPoint(Vec3 world) const;
  const Mat4& WorldMatrix() const;
  uint32_t PlacementVersion() const;  // differs whenever WorldMatrix may have changed

  // Where to draw it: what moved in the last fixed step is blended from where it was before that step.
  Mat4 DrawMatrix() const;
  void SkipInterpolation();  // call after a jump in place within a fixed step

  // Components. T may be any base class or interface. One added to an active object wakes at once.
  template <class T>
  T& Add() {
    return static_cast<T&>(Add(TypeOf<T>()));
  }
  Component& Add(const TypeInfo& type);
  const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

  template <class T>
  T* Get() const {
    for (const auto& component : components_) {
      if (T* found = dynamic_cast<T*>(component.get())) return found;
    }
    return nullptr;
  }
  template <class T>
  T& GetOrAdd() {
    T* found = Get<T>();
    return found ? *found : Add<T>();
  }
  // On this object or the nearest ancestor.
  template <class T>
  T* GetInParents() const {
    T* found = Get<T>();
    return found || !parent_ ? found : parent_->GetInParents<T>();
  }
  // On this object, active or not, or below it, depth first.
  template <class T>
  T* GetInChildren(Inactive inactive = Inactive::Skip) const {
    if (T* found = Get<T>()) return found;
    for (const auto& child : children_) {
      if (!child->activeSelf_ && inactive == Inactive::Skip) continue;
      if (T* found = child->template GetInChildren<T>(inactive)) return found;
    }
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetAllInChildren(Inactive inactive = Inactive::Skip) const {
    std::vector<T*> all;
    Collect(all, inactive);
    return all;
  }

 private:
  friend class World;

  template <class T>
  void Collect(std::vector<T*>& all, Inactive inactive) const {
    for (const auto& component : components_) {
      if (T* found = dynamic_cast<T*>(component.get())) all.push_back(found);
    }
    for (const auto& child : children_) {
      if (child->activeSelf_ || inactive == Inactive::Include) child->Collect(all, inactive);
    }
  }
  void BeforeMove();
  void MarkMoved();
  bool Interpolating() const;

  SceneObject* parent_ = nullptr;
  Scene* scene_ = nullptr;  // set on roots only
  std::vector<std::unique_ptr<SceneObject>> children_;
  std::vector<std::unique_ptr<Component>> components_;
  bool activeSelf_ = true;
  bool active_ = false;
  bool dying_ = false;

  Vec3 position_;
  Quat rotation_;
  Vec3 scale_{1, 1, 1};
  Vec3 positionBeforeStep_;
  Quat rotationBeforeStep_;
  int64_t movedInStep_ = -1;
  mutable Mat4 world_;
  mutable bool worldStale_ = true;
  mutable uint32_t placementVersion_ = 0;
};

}  // namespace Engine
