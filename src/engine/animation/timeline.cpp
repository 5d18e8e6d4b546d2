/*
 * Plays a timeline's tracks against one clock. Play asks each track for a playable, which captures
 * by value what it needs, and evaluates the playables at time zero; Advance then adds the frame's
 * time, clamps it to the duration, evaluates in track order and stops at the end. Tracks find
 * their objects through the director, by a binding first and by the target's name otherwise.
 * Playables keep cursors that only move forward, so each Play makes new ones.
 */
#include "engine/animation/timeline.h"

#include <fmt/format.h>

#include "engine/animation/animator.h"
#include "engine/animation/camera_rig.h"
#include "engine/core/roster.h"
#include "engine/core/time.h"
#include "engine/scene/scenes.h"

namespace Engine {
namespace {

// Playables keep what they need by value, since a director may be given another timeline.
class FunctionPlayable : public Playable {
 public:
  FunctionPlayable(std::function<void(float)> evaluate, Action stop)
      : evaluate_(std::move(evaluate)), stop_(std::move(stop)) {}
  void Evaluate(float time) override { evaluate_(time); }
  void Stop() override {
    if (stop_) stop_();
  }

 private:
  std::function<void(float)> evaluate_;
  Action stop_;
};

std::unique_ptr<Playable> MakePlayable(std::function<void(float)> evaluate, Action stop = {}) {
  return std::make_unique<FunctionPlayable>(std::move(evaluate), std::move(stop));
}

// Hands over each cue once, when its time has come.
template <class Cue, class Handler>
std::function<void(float)> InTurn(std::vector<Cue> cues, Handler handle) {
  // The cursor lives in the closure, so each call resumes behind the last cue handed over. A long
  // frame hands over several cues in order. They must be sorted by start: with starts 0, 2 and 1,
  // the cue for 1 waits behind the one for 2.
  return [cues = std::move(cues), handle, next = size_t{0}](float time) mutable {
    while (next < cues.size() && cues[next].start <= time) handle(cues[next++]);
  };
}

}  // namespace

void TimelineTrack::Describe(Fields& f) {
  f("streamName", streamName);
  f("target", target);
}

void ClipTrack::Describe(Fields& f) {
  TimelineTrack::Describe(f);
  f("clip", clip);
  f("start", start);
}

std::unique_ptr<Playable> ClipTrack::CreatePlayable(Director& director) const {
  const Ref<SceneObject> object = director.Binding(*this);
  if (!object || !clip) return nullptr;
  return MakePlayable(
      [object, clip = clip, start = start, sampler = ClipSampler(), reached = -1.0f](float now) mutable {
        const float time = now - start;
        // A clip that does not loop is still sampled by the frame that oversteps its end, and then
        // left alone. With a length of 1 and frames at 0.9, 1.1 and 1.3, the second samples and
        // the third returns.
        if (!object || time < 0 || (!clip->loop && reached >= clip->length)) return;
        sampler.Sample(*object, *clip, clip->Wrap(time));
        // Each call passes on the stretch since the previous one, so the stretches adjoin. The
        // first begins at -1, which puts an event at the clip's very start inside it.
        clip->SendEvents(*object, std::exchange(reached, time), time);
      });
}

void ActivationTrack::Describe(Fields& f) {
  TimelineTrack::Describe(f);
  f("spans", spans);
}

std::unique_ptr<Playable> ActivationTrack::CreatePlayable(Director& director) const {
  const Ref<SceneObject> object = director.Binding(*this);
  // A span that one long frame would jump over still shows for that frame.
  return MakePlayable([object, spans = spans, end = director.Duration(), before = -1.0f](float time) mutable {
    const float last = std::exchange(before, time);
    // For a span from 1.0 to 1.1 and frames at 0.9 and 1.2, only the last test holds, as 0.9 <
    // 1.0; the frame after that has 1.2 as its last time and fails. The middle test keeps a span
    // active at the final time, where time < span.y would no longer hold.
    const auto covers = [&](Vec2 span) { return span.x <= time && (time < span.y || span.y >= end || last < span.x); };
    if (object) object->SetActive(std::ranges::any_of(spans, covers));
  });
}

void AnimatorTrack::Cue::Describe(Fields& f) {
  f("start", start);
  f("state", state);
  f("fade", fade);
}

void AnimatorTrack::Describe(Fields& f) {
  TimelineTrack::Describe(f);
  f("cues", cues);
}

std::unique_ptr<Playable> AnimatorTrack::CreatePlayable(Director& director) const {
  const SceneObject* object = director.Binding(*this);
  // Looked up once for each playing, inactive objects included, so an animator that is still
  // switched off at the start is found too. Without one the cues pass with no effect.
  const Ref<Animator> animator = object ? object->GetInChildren<Animator>(Inactive::Include) : nullptr;
  return MakePlayable(InTurn(cues, [animator](const Cue& cue) {
    if (animator) animator->CrossFade(cue.state, cue.fade);
  }));
}

void CameraTrack::Shot::Describe(Fields& f) {
  f("start", start);
  f("camera", camera);
  f("blend", blend);
}

void CameraTrack::Describe(Fields& f) {
  TimelineTrack::Describe(f);
  f("shots", shots);
}

std::unique_ptr<Playable> CameraTrack::CreatePlayable(Director& director) const {
  const SceneObject* object = director.Binding(*this);
  const Ref<CameraRig> rig = object ? object->Get<CameraRig>() : nullptr;
  if (!rig) return nullptr;

  struct Cue {
    float start, blend;
    Ref<VirtualCamera> camera;
  };
  std::vector<Cue> cues;
  for (const Shot& shot : shots) {
    // Names are resolved while the playable is made, so a wrong one throws out of Play and not in
    // the middle of the scene. An empty name becomes a null camera, which later releases the rig.
    VirtualCamera* camera = shot.camera.empty() ? nullptr : director.Find(shot.camera).Get<VirtualCamera>();
    if (!camera && !shot.camera.empty()) throw ContentError(fmt::format("\"{}\" is no virtual camera", shot.camera));
    cues.push_back({shot.start, shot.blend, camera});
  }
  const auto cut = [rig](const Cue& cue) {
    if (rig) rig->Override(cue.camera.Get(), cue.blend);
  };
  // The stop action releases the rig even when no shot's time had come.
  return MakePlayable(InTurn(std::move(cues), cut), [rig] {
    if (rig) rig->Override(nullptr);
  });
}

void Timeline::Describe(Fields& f) {
  f("duration", duration);
  f("tracks", tracks);
}

const TimelineTrack* Timeline::FindOutput(std::string_view streamName) const {
  for (const auto& track : tracks) {
    if (track->streamName == streamName) return track.get();
  }
  return nullptr;
}

void Director::Describe(Fields& f) {
  f("timeline", timeline);
  f("playAutomatically", playAutomatically);
}

// The first time it waits for OnStarted, so that the rest of its scene is awake.
void Director::OnEnabled() {
  Roster<Director>::Add(*this);
  if (playAutomatically && started_) Play();
}

void Director::OnStarted() {
  started_ = true;
  // Someone may have called Play before this; playing again would restart the timeline.
  if (playAutomatically && !playing_) Play();
}

void Director::OnDisabled() {
  Roster<Director>::Remove(*this);
  Stop();
}

void Director::Bind(const TimelineTrack& track, SceneObject* object) { bindings_[&track] = object; }

SceneObject* Director::Binding(const TimelineTrack& track) const {
  // A binding wins even when it yields null, so binding null switches the track's target off. The
  // key is the track's address and not its name.
  if (const auto bound = bindings_.find(&track); bound != bindings_.end()) return bound->second.Get();
  return track.target.empty() ? nullptr : &Find(track.target);
}

SceneObject& Director::Find(const std::string& name) const {
  const auto within = [&](SceneObject& top) { return top.name == name ? &top : top.FindDescendant(name); };
  // Each step up searches the ancestor and everything below it, so of two objects with the same
  // name the one that shares the closer ancestor is found. The scene's other roots come last.
  for (SceneObject* top = &Object(); top; top = top->Parent()) {
    if (SceneObject* found = within(*top)) return *found;
  }
  for (SceneObject* root : Object().OwningScene()->Roots()) {
    if (SceneObject* found = within(*root)) return *found;
  }
  throw ContentError(fmt::format("The timeline on {} finds no \"{}\"", Object().HierarchyPath(), name));
}

void Director::Play() {
  Stop();
  if (!timeline) return;
  for (const auto& track : timeline->tracks) {
    if (auto playable = track->CreatePlayable(*this)) playables_.push_back(std::move(playable));
  }
  time_ = 0;
  // Set before the first evaluation, so that a Stop called by something woken at time zero is not
  // overwritten.
  playing_ = true;
  Evaluate();
}

void Director::Stop() {
  playing_ = false;
  // The list is emptied before the first playable is stopped, so a nested Stop finds nothing left
  // to do.
  for (const auto& playable : std::exchange(playables_, {})) playable->Stop();
}

void Director::Evaluate() {
  // The size is read again on each pass because the list can be emptied meanwhile; the copied
  // pointer keeps the current playable alive until its call returns.
  for (size_t i = 0; i < playables_.size(); ++i) {
    const auto playable = playables_[i];  // what it wakes may stop the director
    playable->Evaluate(time_);
  }
}

void Director::Advance() {
  if (!playing_) return;
  // The clamp gives the tracks one evaluation at exactly the duration: with a duration of 5, 4.99
  // plus 0.02 becomes 5, and the director stops after it.
  time_ = std::min(time_ + Time::Delta(), Duration());
  Evaluate();
  if (time_ >= Duration()) Stop();
}

}  // namespace Engine
