// Conveniences for scene objects and their components.
#pragma once

#include <functional>
#include <ranges>
#include <string>

#include "engine/engine.h"

namespace Engine {
class Animation;
class AnimationClip;
class Camera;
class MeshRenderer;
}  // namespace Engine

namespace BrondelEngine {

namespace TransformExtensions {

// The direct children, last to first, so the action may remove the one it is given.
void ForEveryChild(SceneObject& parent, const std::function<void(SceneObject&)>& action);
void DestroyChildren(SceneObject& parent);
void DestroyChildrenImmediate(SceneObject& parent);
void EnableChildren(SceneObject& parent);
void DisableChildren(SceneObject& parent);
void Reset(SceneObject& transform);  // the world position, the local rotation and the local scale
// Heights are ignored. The angle is the full width of the source's cone of view.
bool InRangeOf(const SceneObject& source, const SceneObject& target, float maxDistance, float maxAngle = 360);

// First to last, read only as it is walked.
inline auto Children(const SceneObject& parent) {
  return std::views::iota(0) | std::views::take_while([&parent](int i) { return i < parent.ChildCount(); }) |
         std::views::transform([&parent](int i) -> SceneObject& { return parent.Child(i); });
}

}  // namespace TransformExtensions

namespace SceneObjectExtensions {

using TransformExtensions::DestroyChildren;
using TransformExtensions::DestroyChildrenImmediate;
using TransformExtensions::DisableChildren;
using TransformExtensions::EnableChildren;

inline void HideInHierarchy(SceneObject& object) { object.hideFlags = HideFlags::HideInHierarchy; }
inline void ResetTransformation(SceneObject& object) { TransformExtensions::Reset(object); }
std::string Path(const SceneObject& object);  // "/Root/Child"
inline std::string PathFull(const SceneObject& object) { return Path(object); }

// These reach inactive descendants too.
void SetLayersRecursively(SceneObject& object, int layer);
void SetLayerRecursively(SceneObject& targ, int layer);  // also logs a layer that does not exist
void SetTagRecursively(SceneObject& targ, const std::string& tag);

bool SetActiveIfChanged(Ref<SceneObject> targ, bool active);

template <class T>
T& EnsureComponent(SceneObject& obj, const std::function<void(T&)>& onNewComponent = {}) {
  if (T* found = obj.Get<T>()) return *found;
  T& added = obj.Add<T>();
  if (onNewComponent) onNewComponent(added);
  return added;
}

template <class T>
T& GetOrAdd(SceneObject& obj) {
  return obj.GetOrAdd<T>();
}

template <class T>
T* OrNull(const Ref<T>& obj) {
  return obj.Get();
}

// Draws the models of the active hierarchy in this frame, as if its root stood elsewhere. Without a camera all see
// them; with layer -1 each keeps its own.
void Draw(const SceneObject& targ, const Mat4& matrix, Camera* camera = nullptr, int layer = -1);
void Draw(const SceneObject& targ, const SceneObject& transform, Camera* camera = nullptr, int layer = -1);
void Draw(const SceneObject& targ, Vec3 position, Quat rotation, Vec3 scale, Camera* camera = nullptr, int layer = -1);

}  // namespace SceneObjectExtensions

namespace ComponentExtensions {

template <class T>
T& EnsureComponent(Component& bhv, const std::function<void(T&)>& onNewComponent = {}) {
  return SceneObjectExtensions::EnsureComponent<T>(bhv.Object(), onNewComponent);
}

}  // namespace ComponentExtensions

namespace AnimationExtensions {

// Each shows that pose of the clip, by default the component's own, and leaves nothing playing.
void SetToFirstFrame(Animation& anim, std::shared_ptr<AnimationClip> animClip = nullptr);
void SetToLastFrame(Animation& anim, std::shared_ptr<AnimationClip> animClip = nullptr);
void RewindAndStop(Animation* animation);
void RewindAndPlay(Animation* animation);

}  // namespace AnimationExtensions

namespace RendererExtensions {

// They change the renderer's own copy of its material, and only one that has a colour.
void EnableZWrite(MeshRenderer& renderer);
void DisableZWrite(MeshRenderer& renderer);

}  // namespace RendererExtensions
}  // namespace BrondelEngine
