// Boxes, the queries that find them, and contacts. Nothing is pushed or bounced: every box is a trigger volume.
// Queries use the transforms as they are now, and see the enabled colliders of active objects, by their object's layer.
#pragma once

#include <optional>
#include <span>
#include <vector>

#include "engine/scene/component.h"

namespace Engine {

// A box in the world. The axes are of length 1 and at right angles.
struct WorldBox {
  Vec3 center;
  Vec3 halfSize;
  Mat3 axes;
  Vec3 extents;  // half the size of the unturned box around it
};

class Collider : public Component {
 public:
  virtual const WorldBox& Box() const = 0;

  void OnEnabled() override;
  void OnDisabled() override;

 private:
  friend class ColliderSet;
  size_t place_ = 0;
  uint64_t spell_ = 0;  // differs each time it is enabled, so that a reused object is met anew
};

// Turns and scales with its object; a negative scale mirrors it.
class BoxCollider : public Collider {
 public:
  Vec3 center;
  Vec3 size{1, 1, 1};

  void Describe(Fields& f) override;
  const WorldBox& Box() const override;

 private:
  mutable WorldBox box_;
  mutable Vec3 boxCenter_, boxSize_;
  mutable std::optional<uint32_t> boxVersion_;
};

// Makes the collider on its object raise contacts. After each fixed step, every collider that it has entered anywhere
// along the way gets one OnTriggerEnter, in the order they were met, on the components of both objects.
class ContactBody : public Component {
 public:
  LayerMask layers = LayerMask::All();  // what it can touch
  float maxSweep = 4;  // a longer move within one step is a jump in place, and meets nothing on its way

  void SkipSweep() { lastPosition_.reset(); }  // call after putting it somewhere else

  void Describe(Fields& f) override;
  void OnEnabled() override;
  void OnDisabled() override;
  void RaiseContacts();  // for Physics::Step

 private:
  std::optional<Vec3> lastPosition_;
  std::vector<uint64_t> touching_;
};

struct CastHit {
  Collider* collider = nullptr;
  float distance = 0;
  Vec3 point;  // of a box cast, where the moving box's centre is when it touches
  Vec3 normal;
};

namespace Physics {

// The nearest hit. A direction may have any length but zero. A cast ignores a box that it starts inside.
std::optional<CastHit> Raycast(Vec3 origin, Vec3 direction, float maxDistance, LayerMask layers = LayerMask::All());
std::optional<CastHit> BoxCast(Vec3 center, Vec3 halfSize, Vec3 direction, float maxDistance,
                               LayerMask layers = LayerMask::All());

// The boxes that are cast and tested are unturned.
bool CheckBox(Vec3 center, Vec3 halfSize, LayerMask layers = LayerMask::All());
// Fills the buffer with as many as fit, and gives their number. Allocates nothing.
int OverlapBox(Vec3 center, Vec3 halfSize, std::span<Collider*> results, LayerMask layers = LayerMask::All());

void Step();  // for Application, after each fixed step

}  // namespace Physics
}  // namespace Engine
