/*
 * Keeps an object's links in the tree and its local placement, and works out the world placement
 * on demand. Setters store local values and mark the object and all below it stale; WorldMatrix
 * rebuilds what is stale at the next read. A move within a fixed step also saves the placement
 * from before it, which DrawMatrix blends with the current one. Creation, destruction and changes
 * of parent are handed to World.
 */
#include "engine/scene/scene_object.h"

#include "engine/core/time.h"
#include "engine/scene/world.h"

namespace Engine {
namespace {

Task<> DestroyAfter(Ref<SceneObject> object, float delay) {
  co_await Seconds(delay);
  // The object may be gone after the wait, so the Ref is tested before use.
  if (object) object->Destroy();
}

}  // namespace

SceneObject::SceneObject(std::string objectName) : name(std::move(objectName)) {}
SceneObject::~SceneObject() = default;

SceneObject& SceneObject::Create(std::string name, SceneObject* parent) {
  return World::Get().Adopt(std::make_unique<SceneObject>(std::move(name)), parent);
}

Component& SceneObject::Add(const TypeInfo& type) { return World::Get().AddComponent(*this, type); }

void SceneObject::SetActive(bool active) {
  if (std::exchange(activeSelf_, active) == active) return;
  // An object that is switched on is drawn where it stands, not blended from an earlier place.
  if (active) SkipInterpolation();
  World::Get().Refresh(*this);
}

void SceneObject::Destroy() { World::Get().DestroyLater(*this); }
void SceneObject::Destroy(float delay) { Scheduler::Start(DestroyAfter(this, delay), this, "a delayed destruction"); }
void SceneObject::DestroyNow() { World::Get().DestroyNow(*this); }

void SceneObject::KeepAcrossScenes() {
  World& world = World::Get();
  if (OwningScene() != &world.Persistent()) world.Move(Root(), nullptr, &world.Persistent());
}

Scene* SceneObject::OwningScene() const { return parent_ ? parent_->OwningScene() : scene_; }

SceneObject& SceneObject::Root() { return parent_ ? parent_->Root() : *this; }

void SceneObject::SetParent(SceneObject* parent, Keep keep) {
  if (parent == parent_) return;
  // Read before the move, because afterwards these would be worked out through the new parent.
  const Vec3 position = Position();
  const Quat rotation = Rotation();
  const Vec3 scale = WorldScale();
  World::Get().Move(*this, parent, OwningScene());
  if (keep == Keep::World) {
    SetPosition(position);
    SetRotation(rotation);
    const Vec3 above = parent ? parent->WorldScale() : Vec3(1);
    // A world scale of 6 below a parent's 2 becomes a local 3. A zero axis cannot be divided out,
    // so the local scale then stays as it was.
    if (above.x != 0 && above.y != 0 && above.z != 0) SetLocalScale(scale / above);
  }
  // The saved placement is relative to the old parent, so a blend from it would be meaningless
  // under the new one.
  SkipInterpolation();
  World::Get().Refresh(*this);
}

std::vector<SceneObject*> SceneObject::Children() const {
  std::vector<SceneObject*> children;
  children.reserve(children_.size());
  for (const auto& child : children_) children.push_back(child.get());
  return children;
}

SceneObject* SceneObject::FindChild(std::string_view path) const {
  const size_t slash = path.find('/');
  for (const auto& child : children_) {
    if (child->name != path.substr(0, slash)) continue;
    // The first child of a matching name decides: a second "a" is not tried when the first has no
    // "b".
    return slash == std::string_view::npos ? child.get() : child->FindChild(path.substr(slash + 1));
  }
  return nullptr;
}

SceneObject* SceneObject::FindDescendant(std::string_view descendantName) const {
  std::vector<const SceneObject*> queue{this};
  // The list grows while it is walked, which gives breadth-first order; an index stays valid when
  // the vector reallocates.
  for (size_t next = 0; next < queue.size(); ++next) {
    for (const auto& child : queue[next]->children_) {
      if (child->name == descendantName) return child.get();
      queue.push_back(child.get());
    }
  }
  return nullptr;
}

bool SceneObject::IsWithin(const SceneObject& ancestor) const {
  return this == &ancestor || (parent_ && parent_->IsWithin(ancestor));
}

int SceneObject::SiblingIndex() const {
  const auto& siblings = World::SiblingsOf(*this);
  const auto place = std::find_if(siblings.begin(), siblings.end(), [this](const auto& s) { return s.get() == this; });
  return static_cast<int>(place - siblings.begin());
}

void SceneObject::SetSiblingIndex(int index) {
  auto& siblings = World::SiblingsOf(*this);
  const auto from = siblings.begin() + SiblingIndex();
  const auto to = siblings.begin() + std::clamp(index, 0, static_cast<int>(siblings.size()) - 1);
  if (from < to) {
    // Only the span between the two places shifts, and the others keep their order: in A B C D,
    // moving A to 2 gives B C A D, and moving D to 1 gives A D B C.
    std::rotate(from, from + 1, to + 1);
  } else {
    std::rotate(to, from, from + 1);
  }
}

std::string SceneObject::HierarchyPath() const { return parent_ ? parent_->HierarchyPath() + "/" + name : name; }

// Must run before the new value is stored, since it saves the old one. A move outside the fixed
// step, or of an inactive object, ends any blending instead.
void SceneObject::BeforeMove() {
  if (!Time::InFixedStep() || !active_) return SkipInterpolation();
  // Only the first move in a step saves: going from 0 to 1 and then to 2 keeps 0 as the start.
  if (std::exchange(movedInStep_, Time::FixedStepCount()) == Time::FixedStepCount()) return;
  positionBeforeStep_ = position_;
  rotationBeforeStep_ = rotation_;
}

void SceneObject::MarkMoved() {
  // Whatever lies below a stale object is stale already.
  if (std::exchange(worldStale_, true)) return;
  for (const auto& child : children_) child->MarkMoved();
}

void SceneObject::SetLocalPosition(Vec3 position) {
  if (position == position_) return;
  BeforeMove();
  position_ = position;
  MarkMoved();
}

void SceneObject::SetLocalRotation(Quat rotation) {
  if (rotation == rotation_) return;
  // A spin set in a frame must not undo the blending of a move made in the fixed step.
  if (Time::InFixedStep()) {
    BeforeMove();
  } else {
    // With both ends of the blend equal, the new rotation shows at once while the position goes on
    // blending.
    rotationBeforeStep_ = rotation;
  }
  rotation_ = rotation;
  MarkMoved();
}

void SceneObject::SetLocalScale(Vec3 scale) {
  // Scale has no saved value, so a change of it is drawn without blending.
  if (std::exchange(scale_, scale) != scale) MarkMoved();
}

// Multiplied up the chain rather than taken from WorldMatrix, whose axes also carry scale.
Quat SceneObject::Rotation() const { return parent_ ? parent_->Rotation() * rotation_ : rotation_; }
Vec3 SceneObject::WorldScale() const { return parent_ ? parent_->WorldScale() * scale_ : scale_; }

void SceneObject::SetPosition(Vec3 position) {
  SetLocalPosition(parent_ ? parent_->InverseTransformPoint(position) : position);
}

void SceneObject::SetRotation(Quat rotation) {
  SetLocalRotation(parent_ ? glm::inverse(parent_->Rotation()) * rotation : rotation);
}

Vec3 SceneObject::InverseTransformPoint(Vec3 world) const {
  const Mat3 axes(WorldMatrix());
  // A zero scale on the way up flattens the axes and leaves no inverse, so the default vector is
  // returned.
  return glm::determinant(axes) == 0 ? Vec3() : glm::inverse(axes) * (world - Position());
}

const Mat4& SceneObject::WorldMatrix() const {
  if (worldStale_) {
    const Mat4 local = Compose(position_, rotation_, scale_);
    // The parent is brought up to date first, so a current object never lies below a stale one.
    // MarkMoved relies on that when it stops early.
    world_ = parent_ ? parent_->WorldMatrix() * local : local;
    worldStale_ = false;
    ++placementVersion_;
  }
  return world_;
}

uint32_t SceneObject::PlacementVersion() const {
  // The version rises only on a rebuild, so a pending one is done first. Several moves with no
  // read between them raise it by one.
  WorldMatrix();
  return placementVersion_;
}

// The mark lapses by itself once the step count goes on; -1 means no blending.
bool SceneObject::Interpolating() const { return movedInStep_ >= 0 && movedInStep_ == Time::FixedStepCount(); }

void SceneObject::SkipInterpolation() { movedInStep_ = -1; }

Mat4 SceneObject::DrawMatrix() const {
  // A moving ancestor carries this object along, so the cached matrix will do only if nothing from
  // here up to the root is blending.
  const SceneObject* moving = this;
  while (moving && !moving->Interpolating()) moving = moving->parent_;
  if (!moving) return WorldMatrix();

  const float blend = Time::FixedStepBlend();
  // At a blend of 0.25, a move from 0 to 10 is drawn at 2.5.
  const Mat4 local = moving == this ? Compose(glm::mix(positionBeforeStep_, position_, blend),
                                              glm::slerp(rotationBeforeStep_, rotation_, blend), scale_)
                                    : Compose(position_, rotation_, scale_);
  return parent_ ? parent_->DrawMatrix() * local : local;
}

}  // namespace Engine
