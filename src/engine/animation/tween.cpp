/*
 * Runs tweens from one app-local list, which Tweens::Advance walks once per call. A Tween handle
 * holds only a weak pointer, so its setters and Kill do nothing once the state is gone. Completing
 * or killing sets a flag, a vanished owner counts the same, and the sweep at the end of Advance
 * removes what no longer runs.
 */
#include "engine/animation/tween.h"

#include "engine/core/app_local.h"
#include "engine/core/log.h"
#include "engine/core/time.h"

namespace Engine {

// Start fills the first four members by position, so their order must match its arguments.
struct TweenState {
  RefBase owner;
  float seconds = 0;
  std::function<void(float)> apply;
  Action begin;

  Ease ease = Ease::OutQuad;
  float delay = 0;
  int loops = 1;
  LoopStyle style = LoopStyle::Restart;
  std::optional<int> id;
  bool unscaled = false;
  Event<> completed;

  // Counts the delay too. As a double it still takes in small frame times after a long run.
  double elapsed = 0;
  bool over = false;

  bool Running() const { return !over && owner; }

  void Advance() {
    elapsed += unscaled ? Time::UnscaledDelta() : Time::Delta();
    if (elapsed < delay) return;
    // Emptied before it is called, so it runs only once.
    if (begin) std::exchange(begin, {})();

    // With 2 seconds, a delay of 1 and 3 loops, an elapsed time of 6 gives 2.5 passes: pass 2,
    // half done. At 7 the tween is done and is held at pass 2 with progress 1, not at the start of
    // a pass 3. A finite tween of no length is done at once. With two loops back and forth, the
    // last pass runs backwards and ends on the start value.
    const double passes = seconds > 0 ? (elapsed - delay) / seconds : std::max(loops, 1);
    const bool done = loops != Tween::kForever && passes >= loops;
    const int pass = done ? loops - 1 : static_cast<int>(passes);
    const float progress = done ? 1 : static_cast<float>(passes - pass);
    const bool backwards = style == LoopStyle::BackAndForth && pass % 2 == 1;
    apply(Eased(ease, backwards ? 1 - progress : progress));
    // Asked again because apply may have killed the tween or ended its owner, and then no
    // completion is due.
    if (done && Running()) {
      over = true;
      completed.Invoke();
    }
  }
};

namespace {

struct TweenList {
  std::vector<std::shared_ptr<TweenState>> all;
};

}  // namespace

Tween Tween::SetEase(Ease ease) const {
  if (const auto state = state_.lock()) state->ease = ease;
  return *this;
}

Tween Tween::Delay(float seconds) const {
  if (const auto state = state_.lock()) state->delay = seconds;
  return *this;
}

Tween Tween::Loops(int count, LoopStyle style) const {
  if (const auto state = state_.lock()) {
    // Zero counts as one pass, and any negative count as endless.
    state->loops = count < 0 ? kForever : std::max(count, 1);
    state->style = style;
  }
  return *this;
}

Tween Tween::Id(int id) const {
  if (const auto state = state_.lock()) state->id = id;
  return *this;
}

Tween Tween::Unscaled() const {
  if (const auto state = state_.lock()) state->unscaled = true;
  return *this;
}

Tween Tween::OnComplete(const Tracked* owner, Action action) const {
  if (const auto state = state_.lock()) state->completed.Add(owner, std::move(action));
  return *this;
}

bool Tween::Running() const {
  const auto state = state_.lock();
  return state && state->Running();
}

void Tween::Kill() const {
  if (const auto state = state_.lock()) state->over = true;
}

Wait Tween::operator co_await() const {
  return Until([self = *this] { return !self.Running(); });
}

namespace Tweens {

Tween Start(const Tracked& owner, float seconds, std::function<void(float)> apply, Action begin) {
  const auto state = std::make_shared<TweenState>(RefBase(&owner), seconds, std::move(apply), std::move(begin));
  // The list keeps the state alive. Nothing is applied before the next Advance, so setters chained
  // to the returned handle still count from the first step.
  AppLocal<TweenList>().all.push_back(state);
  return Tween(state);
}

namespace {

// The typed setter parameter picks the Vec3 overload. The bound pointers are plain, which holds
// because the object is also the owner: once it is gone, the tween is not advanced.
Tween Place(SceneObject& object, auto getter, void (SceneObject::*setter)(Vec3), Vec3 to, float seconds) {
  return Value(object, std::bind_front(getter, &object), std::bind_front(setter, &object), to, seconds);
}

}  // namespace

Tween Move(SceneObject& object, Vec3 worldPosition, float seconds) {
  return Place(object, &SceneObject::Position, &SceneObject::SetPosition, worldPosition, seconds);
}

Tween MoveLocal(SceneObject& object, Vec3 localPosition, float seconds) {
  return Place(object, &SceneObject::LocalPosition, &SceneObject::SetLocalPosition, localPosition, seconds);
}

Tween Scale(SceneObject& object, Vec3 localScale, float seconds) {
  return Place(object, &SceneObject::LocalScale, &SceneObject::SetLocalScale, localScale, seconds);
}

void Kill(int id) {
  // Only marks the tweens, since this may be called while Advance walks the list. One without an
  // id matches no number.
  for (const auto& tween : AppLocal<TweenList>().all) tween->over |= tween->id == id;
}

void KillAllOf(const Tracked& owner) {
  for (const auto& tween : AppLocal<TweenList>().all) tween->over |= tween->owner.Target() == &owner;
}

void Advance() {
  auto& tweens = AppLocal<TweenList>().all;
  for (size_t i = 0, count = tweens.size(); i < count; ++i) {  // those started meanwhile wait for the next frame
    // The state lives on the heap, so this reference holds even when a tween started meanwhile
    // makes the list reallocate.
    TweenState& tween = *tweens[i];
    if (tween.Running() && !Guarded("a tween", [&] { tween.Advance(); })) tween.over = true;
  }
  std::erase_if(tweens, [](const auto& tween) { return !tween->Running(); });
}

}  // namespace Tweens
}  // namespace Engine
