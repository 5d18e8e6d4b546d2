/*
 * Applies changes to scene objects and their components. Work on children, layers and tags goes
 * through ForEveryChild, which walks a single level; the recursive setters call themselves from
 * its action to reach deeper. The Draw overloads all end in the one that takes a matrix, and the
 * two pose setters and the two depth-write switches each share a static helper. Nothing is stored
 * here between calls.
 */
#include "engine_library/extensions/scene_extensions.h"

#include "engine/animation/animation.h"
#include "engine/render/mesh_renderer.h"

namespace BrondelEngine {

namespace TransformExtensions {

// Works on a copy of the child list, because the action may destroy or move children during the
// walk. Before each call it checks that the child still lives and still belongs to this parent, so
// a sibling that an earlier call took away is skipped.
void ForEveryChild(SceneObject& parent, const std::function<void(SceneObject&)>& action) {
  const std::vector<SceneObject*> children = parent.Children();
  for (SceneObject* child : children | std::views::reverse) {
    if (child->IsAlive() && child->Parent() == &parent) action(*child);
  }
}

void DestroyChildren(SceneObject& parent) {
  ForEveryChild(parent, [](SceneObject& child) { child.Destroy(); });
}

void DestroyChildrenImmediate(SceneObject& parent) { ForEveryChild(parent, &SceneObject::DestroyNow); }

void EnableChildren(SceneObject& parent) {
  ForEveryChild(parent, [](SceneObject& child) { child.SetActive(true); });
}

void DisableChildren(SceneObject& parent) {
  ForEveryChild(parent, [](SceneObject& child) { child.SetActive(false); });
}

void Reset(SceneObject& transform) {
  transform.SetPosition({});
  transform.SetLocalRotation({});
  transform.SetLocalScale(Vec3(1));
}

bool InRangeOf(const SceneObject& source, const SceneObject& target, float maxDistance, float maxAngle) {
  const Vec3 flat = (target.Position() - source.Position()) * Vec3(1, 0, 1);
  const float distance = glm::length(flat);
  if (distance > maxDistance) return false;
  // At the same spot there is no direction to divide by, so the target counts as straight ahead.
  const float cosine = distance < 1e-15f ? 1 : glm::dot(flat / distance, glm::normalize(source.Forward()));
  // Rounding can push the cosine past 1, where acos gives NaN, or the angle just above 180, which
  // would fail the default limit of 360 / 2. A maxAngle of 90 allows 45 degrees to either side.
  return std::min(glm::degrees(std::acos(std::clamp(cosine, -1.0f, 1.0f))), 180.0f) <= maxAngle / 2;
}

}  // namespace TransformExtensions

namespace SceneObjectExtensions {

using TransformExtensions::ForEveryChild;

std::string Path(const SceneObject& object) {
  return (object.Parent() ? Path(*object.Parent()) : "") + "/" + object.name;
}

void SetLayersRecursively(SceneObject& object, int layer) {
  object.layer = layer;
  ForEveryChild(object, [layer](SceneObject& child) { SetLayersRecursively(child, layer); });
}

void SetLayerRecursively(SceneObject& targ, int layer) {
  if (layer < 0 || layer >= kLayerCount) Log::Info("Layer: {}", layer);
  SetLayersRecursively(targ, layer);
}

void SetTagRecursively(SceneObject& targ, const std::string& tag) {
  ForEveryChild(targ, [&tag](SceneObject& child) { SetTagRecursively(child, tag); });
  targ.tag = tag;
}

bool SetActiveIfChanged(Ref<SceneObject> targ, bool active) {
  if (!targ || targ->ActiveSelf() == active) return false;
  targ->SetActive(active);
  return true;
}

void Draw(const SceneObject& targ, const Mat4& matrix, Camera* camera, int layer) {
  // Takes out the root's own placement before the new one goes in. With an unrotated root at x =
  // 10, a child at x = 12 and a matrix that only moves to x = 100, the child is drawn at 102.
  const Mat4 moved = matrix * glm::inverse(targ.WorldMatrix());
  const std::vector<MeshRenderer*> renderers = targ.GetAllInChildren<MeshRenderer>();
  for (const MeshRenderer* renderer : renderers | std::views::reverse) {
    if (!renderer->model) continue;
    const SceneObject& object = renderer->Object();
    DrawModel(renderer->model, moved * object.WorldMatrix(), renderer->material, layer == -1 ? object.layer : layer,
              camera);
  }
}

void Draw(const SceneObject& targ, const SceneObject& transform, Camera* camera, int layer) {
  Draw(targ, transform.WorldMatrix(), camera, layer);
}

void Draw(const SceneObject& targ, Vec3 position, Quat rotation, Vec3 scale, Camera* camera, int layer) {
  Draw(targ, Compose(position, rotation, scale), camera, layer);
}

}  // namespace SceneObjectExtensions

namespace AnimationExtensions {

// Falls back to the component's own clip and does nothing if that is missing too. The clip is
// entered under its name among the component's clips and stays there. With a length of 2, a
// normalisedTime of 1 samples at 2.
static void Pose(Animation& anim, std::shared_ptr<AnimationClip> clip, float normalisedTime) {
  if (!clip) clip = anim.clip;
  if (!clip) return;
  anim.clips[clip->Name()] = clip;
  anim.Stop();
  anim.Sample(clip, clip->length * normalisedTime);
}

void SetToFirstFrame(Animation& anim, std::shared_ptr<AnimationClip> animClip) { Pose(anim, std::move(animClip), 0); }
void SetToLastFrame(Animation& anim, std::shared_ptr<AnimationClip> animClip) { Pose(anim, std::move(animClip), 1); }

void RewindAndStop(Animation* animation) {
  if (!animation || !animation->IsPlaying() || !animation->clip) return;
  animation->Sample(animation->clip, 0);
  animation->Stop();
}

void RewindAndPlay(Animation* animation) {
  if (animation) animation->Play();
}

}  // namespace AnimationExtensions

namespace RendererExtensions {

// Both settings change together or not at all. Switching depth writing on also puts the material
// in the blended queue, whatever queue it had before.
static void SetDepthWrite(MeshRenderer& renderer, bool write, int queue) {
  Material& material = renderer.OwnMaterial();
  if (!material.HasColor()) return;
  material.depthWrite = write;
  material.queue = queue;
}

void EnableZWrite(MeshRenderer& renderer) { SetDepthWrite(renderer, true, Material::kBlendedQueue); }
void DisableZWrite(MeshRenderer& renderer) { SetDepthWrite(renderer, false, Material::kBlendedQueue + 100); }

}  // namespace RendererExtensions
}  // namespace BrondelEngine
