// Values that change over time by themselves.
//
//   Tweens::To(*banner, banner->alpha, 0.0f, 2).Delay(0.5f).Id(kFadeOut).OnComplete(this, [this] { Reset(); });
//
// A tween takes its start value when its delay is over. It ends unseen when its owner is gone, but goes on while the
// owner is merely inactive.
#pragma once

#include <functional>
#include <memory>

#include "engine/animation/ease.h"
#include "engine/core/event.h"
#include "engine/core/task.h"
#include "engine/scene/scene_object.h"

namespace Engine {

enum class LoopStyle { Restart, BackAndForth };

struct TweenState;

// A handle; dropping it does not stop the tween. Awaiting it waits until the tween has completed or been killed.
class Tween {
 public:
  static constexpr int kForever = -1;

  Tween() = default;
  explicit Tween(std::weak_ptr<TweenState> state) : state_(std::move(state)) {}

  Tween SetEase(Ease ease) const;  // OutQuad unless set
  Tween Delay(float seconds) const;
  Tween Loops(int count, LoopStyle style = LoopStyle::Restart) const;  // each way counts as one
  Tween Id(int id) const;
  Tween Unscaled() const;  // ignores the time scale
  Tween OnComplete(const Tracked* owner, Action action) const;

  bool Running() const;
  void Kill() const;  // leaves the value where it is; no completion
  Wait operator co_await() const;

 private:
  std::weak_ptr<TweenState> state_;
};

namespace Tweens {

// Calls `apply` each frame with the eased progress from 0 to 1, and `begin` once before that.
Tween Start(const Tracked& owner, float seconds, std::function<void(float)> apply, Action begin = {});

inline float Mix(float a, float b, float t) { return a * (1 - t) + b * t; }
inline Vec2 Mix(Vec2 a, Vec2 b, float t) { return a * (1 - t) + b * t; }
inline Vec3 Mix(Vec3 a, Vec3 b, float t) { return a * (1 - t) + b * t; }
inline Color Mix(Color a, Color b, float t) { return Lerp(a, b, t); }

// A float, Vec2, Vec3 or Color that is read and written through functions.
template <class Get, class Set, class T = std::decay_t<std::invoke_result_t<Get>>>
Tween Value(const Tracked& owner, Get get, Set set, std::type_identity_t<T> to, float seconds) {
  auto from = std::make_shared<T>();
  return Start(
      owner, seconds, [from, set, to](float t) { set(Mix(*from, to, t)); }, [from, get] { *from = get(); });
}

// A field of the owner: a group's opacity, an image's colour or its alpha, a widget's place.
template <class T>
Tween To(const Tracked& owner, T& field, std::type_identity_t<T> to, float seconds) {
  return Value(
      owner, [&field] { return field; }, [&field](T value) { field = value; }, to, seconds);
}

Tween Move(SceneObject& object, Vec3 worldPosition, float seconds);
Tween MoveLocal(SceneObject& object, Vec3 localPosition, float seconds);
Tween Scale(SceneObject& object, Vec3 localScale, float seconds);

void Kill(int id);
void KillAllOf(const Tracked& owner);

void Advance();  // for the frame loop

}  // namespace Tweens
}  // namespace Engine
