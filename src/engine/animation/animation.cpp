/*
 * Plays one clip at a time on an object and steps all kinds of players once a frame. Begin shows
 * the first pose at once, and Advance then moves the clock, samples the pose and sends the events
 * passed. Only components in the Roster advance, which they join when enabled and leave when
 * disabled.
 */
#include "engine/animation/animation.h"

#include "engine/animation/animator.h"
#include "engine/animation/timeline.h"
#include "engine/animation/tween.h"
#include "engine/core/log.h"
#include "engine/core/roster.h"
#include "engine/core/time.h"

namespace Engine {
namespace {

// Not the game's generator: decoration must not change a run.
struct StartScatter {
  float share = 0;
  // Gives 0.618, 0.236, 0.854 and so on, which spreads the starts over the clip however many
  // copies there are.
  float Next() { return share = std::fmod(share + 0.618034f, 1.0f); }
};

template <class Player>
void AdvanceAll() {
  Roster<Player>::ForEach([](Player& player) { Guarded(player.Type().name, [&] { player.Advance(); }); });
}

}  // namespace

void Animation::Describe(Fields& f) {
  f("clip", clip);
  f("clips", clips);
  f("playAutomatically", playAutomatically);
  f("randomStart", randomStart);
  f("unscaledTime", unscaledTime);
  f("speed", speed);
}

void Animation::OnEnabled() {
  Roster<Animation>::Add(*this);
  // A clip that was begun while the component was off goes on instead of the default.
  if (!playAutomatically || !clip || playing_) return;
  Begin(clip, randomStart ? AppLocal<StartScatter>().Next() * clip->length : 0);
}

void Animation::OnDisabled() {
  Roster<Animation>::Remove(*this);
  Stop();
}

std::shared_ptr<AnimationClip> Animation::FindClip(std::string_view name) const {
  if (const auto found = clips.find(std::string(name)); found != clips.end()) return found->second;
  return clip && clip->Name() == name ? clip : nullptr;
}

std::shared_ptr<AnimationClip> Animation::RequireClip(std::string_view name) const {
  if (auto found = FindClip(name)) return found;
  throw ContentError(fmt::format("{} has no clip \"{}\"", Object().HierarchyPath(), name));
}

float Animation::ClipLength(std::string_view name) const { return RequireClip(name)->length; }

void Animation::Play() {
  if (clip) Begin(clip, 0);
}

void Animation::Play(std::string_view name) { Begin(RequireClip(name), 0); }

void Animation::Begin(std::shared_ptr<AnimationClip> begun, float time) {
  Sample(begun, time);
  playing_ = std::move(begun);
  time_ = time;
  // -1 lies before an event at time 0, which is thus still to be sent. A later start leaves out
  // the events before it.
  eventsSentTo_ = time > 0 ? time : -1;
}

void Animation::Sample(const std::shared_ptr<AnimationClip>& sampled, float time) {
  if (std::ranges::find(sampled_, sampled) == sampled_.end()) sampled_.push_back(sampled);
  sampler_.Sample(Object(), *sampled, time);
}

void Animation::Advance() {
  if (!playing_) return;
  // This copy keeps the clip alive through Stop and through event handlers that play something
  // else.
  const auto current = playing_;
  const float reached = time_ + speed * (unscaledTime ? Time::UnscaledDelta() : Time::Delta());
  time_ = current->Wrap(reached);
  const float sentTo = std::exchange(eventsSentTo_, time_);
  // Stopping comes before the events, so that a clip started by a handler is not stopped with this
  // one.
  if (!current->loop && reached >= current->length) Stop();
  sampler_.Sample(Object(), *current, time_);
  // The end is passed unwrapped: in a loop of 1 second, a step from 0.9 to 1.1 covers the seam,
  // though time_ is already 0.1.
  current->SendEvents(Object(), sentTo, reached);
}

void AdvanceAnimations() {
  Tweens::Advance();
  AdvanceAll<Director>();
  AdvanceAll<Animation>();
  AdvanceAll<Animator>();
}

}  // namespace Engine
