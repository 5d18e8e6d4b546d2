/*
 * Steps a clip by unscaled time, so it still moves when game time stands still. Play rewinds and
 * raises a flag; OnFrame then samples the pose, sends the events now due and moves the time on.
 * Completion empties the callback list, so a callback runs once for each time it is added.
 */
#include "menus/widgets/animate_even_when_paused.h"

#include "engine/animation/animation.h"

namespace Uvro {

void AnimateEvenWhenPaused::Play() {
  if (!clip) return;
  Rewind();
  _isAnimating = true;
}

void AnimateEvenWhenPaused::Play(const Tracked* owner, Action onComplete) {
  if (!clip) return;
  _on_animComplete.Remove(owner);
  _on_animComplete.Add(owner, std::move(onComplete));
  SetToFirstFrame();
  Play();
}

void AnimateEvenWhenPaused::SetToFirstFrame() {
  if (!clip) return;
  Rewind();
  Sample();
}

void AnimateEvenWhenPaused::ToLastFrame_thenComplete(bool evenWhenNotPlaying) {
  if (!clip || (!_isAnimating && !evenWhenNotPlaying)) return;
  _animationTime = clip->length;
  Sample();
  // Lowered before Complete, so a callback that calls Play is not undone.
  _isAnimating = false;
  Complete();
}

void AnimateEvenWhenPaused::Describe(Fields& f) {
  f("playAutomatically", playAutomatically);
  f("clip", clip);
}

void AnimateEvenWhenPaused::OnCreated() {
  if (playAutomatically && clip) {
    SetToFirstFrame();
    Play();
    _skipNextUpdate = true;
  }
  if (auto* rival = Get<Animation>()) rival->DestroyComponent();
}

void AnimateEvenWhenPaused::OnFrame() {
  if (std::exchange(_skipNextUpdate, false) || !clip || !_isAnimating) return;
  // Tested before the time moves on, so the end pose is sampled in the frame that completes. A 1
  // second clip at 0.4 a frame samples 0, 0.4, 0.8, then 1.2 held to 1.
  const bool atEnd = _animationTime >= clip->length;
  Sample();
  if (!atEnd) {
    _animationTime += Time::UnscaledDelta() * _playbackSpeed;
    return;
  }
  _animationTime = clip->Wrap(_animationTime);
  _isAnimating = clip->loop;
  Complete();
}

void AnimateEvenWhenPaused::Rewind() {
  _animationTime = 0;
  _nextEvent_ix = 0;
}

void AnimateEvenWhenPaused::Sample() {
  _sampler.Sample(Object(), *clip, std::min(_animationTime, clip->length));
  // Stops at the first event still to come, so events must be sorted by time.
  while (_nextEvent_ix < clip->events.size() && clip->events[_nextEvent_ix].time <= _animationTime) {
    SendAnimationEvent(Object(), clip->events[_nextEvent_ix++].functionName);
  }
}

}  // namespace Uvro
