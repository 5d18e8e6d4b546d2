#pragma once

#include "engine/animation/clip.h"
#include "engine/engine.h"

namespace Uvro {

// Plays a clip on its object in real time. A looping clip sends its events, and completes, in its first pass only.
class AnimateEvenWhenPaused : public Component {
 public:
  bool playAutomatically = false;
  std::shared_ptr<AnimationClip> clip;

  void Play();
  void Play(const Tracked* owner, Action onComplete);  // shows the first frame at once; one callback for each owner
  void SetToFirstFrame();
  void ToLastFrame_thenComplete(bool evenWhenNotPlaying);
  void setPlaybackSpeed(float multiplier) { _playbackSpeed = multiplier; }
  bool isPlaying() const { return _isAnimating; }

  void Describe(Fields& f) override;
  void OnCreated() override;
  void OnFrame() override;

 private:
  void Rewind();
  void Sample();
  void Complete() { std::exchange(_on_animComplete, {}).Invoke(); }

  ClipSampler _sampler;
  float _animationTime = 0;
  bool _isAnimating = false;
  bool _skipNextUpdate = false;
  size_t _nextEvent_ix = 0;
  Event<> _on_animComplete;
  float _playbackSpeed = 1;
};

}  // namespace Uvro
