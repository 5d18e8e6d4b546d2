/*
 * Finds which boxes meet, by a rough test of their bounds and then an exact one on separating
 * axes, both of which take a move into account. Colliders join and leave a ColliderSet, one per
 * application, as they are enabled and disabled, and every query walks it. Step lets each running
 * ContactBody sweep its collider from its last position to the present one and tell both objects
 * of new contacts. Calls to components come after the walk over the set has ended, since they may
 * change it.
 */
#include "engine/physics/physics.h"

#include "engine/core/app_local.h"
#include "engine/core/log.h"

namespace Engine {

class ColliderSet {
 public:
  // The collider keeps its own index in place_, which Remove relies on. Spells start at 1 and are
  // not reused, so a collider enabled again counts as a new one.
  void Add(Collider& collider) {
    collider.place_ = colliders_.size();
    collider.spell_ = ++spells_;
    colliders_.push_back(&collider);
  }

  // The last collider fills the gap, which costs the same at any size but changes the order:
  // removing place 1 of 4 moves the one at 3 to 1. The collider must be in the set.
  void Remove(Collider& collider) {
    colliders_[collider.place_] = colliders_.back();
    colliders_[collider.place_]->place_ = collider.place_;
    colliders_.pop_back();
  }

  static uint64_t SpellOf(const Collider& collider) { return collider.spell_; }

  // Visits the colliders that may lie in the way of a box moved by `move`.
  template <class Visitor>
  void ForEachNear(const WorldBox& box, Vec3 move, LayerMask layers, Visitor visit) const {
    // Wider than kGrazing, so that rounding or a ray's slack cannot lose a box here that
    // FindPassage would accept.
    constexpr float kMargin = 0.01f;
    const Vec3 middle = box.center + move * 0.5f;
    // Bounds the whole way: a box at 0 with extent 1 that moves by 4 gets middle 2 and reach 3,
    // which covers -1 to 5, plus the margin. The visitor must not enable or disable colliders, as
    // that changes the list being walked.
    const Vec3 reach = box.extents + glm::abs(move) * 0.5f + kMargin;
    for (Collider* collider : colliders_) {
      if (!layers.Contains(collider->Object().layer)) continue;
      const WorldBox& other = collider->Box();
      const auto apart = [&](int i) { return std::abs(other.center[i] - middle[i]) > reach[i] + other.extents[i]; };
      if (!apart(2) && !apart(0) && !apart(1)) visit(*collider, other);
    }
  }

  std::vector<Ref<ContactBody>> bodies;

 private:
  std::vector<Collider*> colliders_;
  uint64_t spells_ = 0;
};

namespace {

constexpr float kTiny = 1e-6f;
constexpr float kGrazing = 1e-4f;

// When a moving box is inside another, in multiples of its move.
struct Passage {
  // These stay infinite when nothing moves, so for a move of zero any passage that is found means
  // an overlap.
  float enter = -std::numeric_limits<float>::infinity();
  float exit = std::numeric_limits<float>::infinity();
  Vec3 normal;
};

// Half the length of the box's shadow on the axis. The product gives the axis in the box's own
// directions: half sizes 1, 2, 3 along an unturned y give 2.
float RadiusAlong(const WorldBox& box, Vec3 axis) { return glm::dot(box.halfSize, glm::abs(axis * box.axes)); }

// Two boxes overlap while their shadows overlap on every face normal and on every cross product of two edges.
std::optional<Passage> FindPassage(const WorldBox& mover, Vec3 move, const WorldBox& other) {
  // A ray down the seam of two floor boxes must hit; a box that slides along a face must not.
  const bool isRay = mover.halfSize == Vec3(0);
  const float slack = isRay ? -kGrazing : kGrazing;

  Passage passage;
  // Cuts the passage down to the time when the shadows overlap on this axis, and gives false once
  // nothing is left. With radii that sum to 2, a gap of 5 and a speed of 2, the boxes enter at 1.5
  // and leave at 3.5. The axis entered last gives the normal, which points against the move.
  const auto narrow = [&](Vec3 axis) {
    const float radius = RadiusAlong(mover, axis) + RadiusAlong(other, axis);
    const float gap = glm::dot(other.center - mover.center, axis);
    const float speed = glm::dot(move, axis);
    // Without movement along the axis the shadows overlap all the time or not at all, and dividing
    // by the speed would be meaningless.
    if (std::abs(speed) < kTiny) return std::abs(gap) <= radius - slack;
    const float toward = std::copysign(1.0f, speed);
    if (const float enter = (gap - toward * radius) / speed; enter > passage.enter) {
      passage.enter = enter;
      passage.normal = axis * -toward;
    }
    passage.exit = std::min(passage.exit, (gap + toward * radius) / speed);
    return passage.enter <= passage.exit;
  };

  for (int i = 0; i < 3; ++i) {
    if (!narrow(other.axes[i])) return {};
  }
  // A point has no faces or edges of its own, so the other box's normals are enough.
  if (isRay) return passage;
  for (int i = 0; i < 3; ++i) {
    if (!narrow(mover.axes[i])) return {};
    for (int j = 0; j < 3; ++j) {
      const Vec3 across = glm::cross(mover.axes[i], other.axes[j]);
      // Parallel edges give a product near zero that cannot be normalized, and the face normals
      // already cover that case.
      if (glm::dot(across, across) > kTiny && !narrow(glm::normalize(across))) return {};
    }
  }
  return passage;
}

WorldBox Unturned(Vec3 center, Vec3 halfSize) { return {center, glm::abs(halfSize), Mat3(1), glm::abs(halfSize)}; }

template <class Visitor>
void ForEachOverlap(Vec3 center, Vec3 halfSize, LayerMask layers, Visitor visit) {
  const WorldBox box = Unturned(center, halfSize);
  AppLocal<ColliderSet>().ForEachNear(box, {}, layers, [&](Collider& collider, const WorldBox& other) {
    if (FindPassage(box, {}, other)) visit(collider);
  });
}

// Both sides hear of it, even if the first to hear switches the other off.
void Introduce(Collider& body, Collider& other) {
  // Listed in full before the first call, since a listener may change the components being walked.
  // The Refs are tested again before each call.
  std::vector<std::pair<Ref<Component>, Ref<Collider>>> calls;
  for (const auto& [side, opposite] : {std::pair(&body, &other), std::pair(&other, &body)}) {
    for (const auto& component : side->Object().Components()) {
      if (component->IsRunning()) calls.emplace_back(component.get(), opposite);
    }
  }
  for (const auto& [listener, met] : calls) {
    if (listener && met) Guarded(listener->Type().name, [&] { listener->OnTriggerEnter(*met); });
  }
}

}  // namespace

void Collider::OnEnabled() { AppLocal<ColliderSet>().Add(*this); }
void Collider::OnDisabled() { AppLocal<ColliderSet>().Remove(*this); }

void BoxCollider::Describe(Fields& f) {
  f("center", center);
  f("size", size);
}

const WorldBox& BoxCollider::Box() const {
  const SceneObject& object = Object();
  const uint32_t version = object.PlacementVersion();
  // The centre and size are public and can change without a new placement version, so they are
  // compared as well.
  if (boxVersion_ == version && boxCenter_ == center && boxSize_ == size) return box_;

  box_.center = object.TransformPoint(center);
  box_.extents = {};
  for (int i = 0; i < 3; ++i) {
    const Vec3 edge(object.WorldMatrix()[i]);
    const float scale = glm::length(edge);
    // A scale of zero leaves no direction in the matrix, so the rotation supplies an axis of
    // length 1.
    box_.axes[i] = scale > kTiny ? edge / scale : glm::mat3_cast(object.Rotation())[i];
    box_.halfSize[i] = std::abs(size[i]) * scale * 0.5f;
    // Adds up each edge's reach along the world's axes: half sizes of 1 and 1 turned by 45 degrees
    // reach 0.707 + 0.707 = 1.414.
    box_.extents += glm::abs(box_.axes[i]) * box_.halfSize[i];
  }
  boxVersion_ = version;
  boxCenter_ = center;
  boxSize_ = size;
  return box_;
}

void ContactBody::Describe(Fields& f) {
  f("layers", layers);
  f("maxSweep", maxSweep);
}

void ContactBody::OnEnabled() { AppLocal<ColliderSet>().bodies.emplace_back(this); }

void ContactBody::OnDisabled() {
  std::erase(AppLocal<ColliderSet>().bodies, Ref(this));
  // With the position and the touched spells forgotten, a body enabled again sweeps nothing at
  // first and meets anew whatever it stands in.
  SkipSweep();
  touching_.clear();
}

void ContactBody::RaiseContacts() {
  const Ref<Collider> own = Get<Collider>();
  const Vec3 position = Object().Position();
  // The first call after a reset has no last position, so the move is zero and just the place
  // where it stands is tested.
  Vec3 move = position - std::exchange(lastPosition_, position).value_or(position);
  if (glm::length(move) > maxSweep) move = {};
  const std::vector<uint64_t> touchedBefore = std::exchange(touching_, {});
  // Comes after the position and the touched list are renewed, so time spent with the collider off
  // leaves no stale sweep or contact behind.
  if (!own || !own->IsRunning()) return;

  struct Meeting {
    float when;
    uint64_t spell;
    Ref<Collider> other;
  };
  std::vector<Meeting> meetings;
  // The box as it is turned and sized now, set back to where the move began.
  WorldBox start = own->Box();
  start.center -= move;
  AppLocal<ColliderSet>().ForEachNear(start, move, layers, [&](Collider& other, const WorldBox& box) {
    const auto passage = FindPassage(start, move, box);
    // Times are in parts of the move: beyond 1 is not reached yet, and an exit at 0 or before was
    // left earlier. Colliders within the body's own object are passed over.
    if (!passage || passage->enter > 1 || passage->exit <= 0 || other.Object().IsWithin(Object())) return;
    const uint64_t spell = ColliderSet::SpellOf(other);
    // Remembered just while still inside at the end of the move. A box that was passed right
    // through can be met again in the next step.
    if (passage->exit >= 1) touching_.push_back(spell);
    if (std::ranges::count(touchedBefore, spell) == 0) meetings.push_back({passage->enter, spell, other});
  });

  // Equal times are settled by the spell, since the set's own order shifts with each removal.
  std::ranges::sort(meetings, {}, [](const Meeting& meeting) { return std::pair(meeting.when, meeting.spell); });
  for (const Meeting& meeting : meetings) {
    if (!own || !own->IsRunning()) return;
    const Ref<Collider>& other = meeting.other;
    // A listener may have switched the other off and on again. Its new spell no longer matches, so
    // this meeting is dropped and a later step can meet it anew.
    if (other && other->IsRunning() && ColliderSet::SpellOf(*other) == meeting.spell) Introduce(*own, *other);
  }
}

namespace Physics {

std::optional<CastHit> Raycast(Vec3 origin, Vec3 direction, float maxDistance, LayerMask layers) {
  // A half size of zero is what makes FindPassage treat the mover as a ray.
  return BoxCast(origin, {}, direction, maxDistance, layers);
}

std::optional<CastHit> BoxCast(Vec3 center, Vec3 halfSize, Vec3 direction, float maxDistance, LayerMask layers) {
  if (glm::length(direction) < kTiny) return {};
  direction = glm::normalize(direction);
  constexpr float kFarthest = 1e5f;  // keeps an endless cast's bounds finite
  maxDistance = std::min(maxDistance, kFarthest);

  const WorldBox box = Unturned(center, halfSize);
  std::optional<CastHit> nearest;
  const auto consider = [&](Collider& collider, const WorldBox& other) {
    // The move passed here has length 1, so enter is a distance; the rough test below gets the
    // full length.
    const auto passage = FindPassage(box, direction, other);
    // The limit shrinks to the nearest hit so far, and of two at the same distance the one visited
    // later wins.
    if (!passage || passage->enter < 0 || passage->enter > (nearest ? nearest->distance : maxDistance)) return;
    nearest = CastHit{&collider, passage->enter, center + direction * passage->enter, passage->normal};
  };
  AppLocal<ColliderSet>().ForEachNear(box, direction * maxDistance, layers, consider);
  return nearest;
}

bool CheckBox(Vec3 center, Vec3 halfSize, LayerMask layers) {
  bool found = false;
  ForEachOverlap(center, halfSize, layers, [&](Collider&) { found = true; });
  return found;
}

// Once the buffer is full, further colliders are passed over, so a count equal to its size may
// mean that there are more.
int OverlapBox(Vec3 center, Vec3 halfSize, std::span<Collider*> results, LayerMask layers) {
  size_t count = 0;
  ForEachOverlap(center, halfSize, layers, [&](Collider& collider) {
    if (count < results.size()) results[count++] = &collider;
  });
  return static_cast<int>(count);
}

void Step() {
  // Walks a copy, because listeners may enable or disable bodies. One that is added waits for the
  // next step, and one that is gone or switched off is skipped.
  for (const auto bodies = AppLocal<ColliderSet>().bodies; const Ref<ContactBody>& body : bodies) {
    if (body && body->IsRunning()) body->RaiseContacts();
  }
}

}  // namespace Physics
}  // namespace Engine
