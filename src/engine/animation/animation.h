// The simple clip player: one named clip at a time. A clip that ends leaves its last pose.
#pragma once

#include <map>

#include "engine/animation/clip.h"

namespace Engine {

class Animation : public Component {
 public:
  std::shared_ptr<AnimationClip> clip;                          // the default one
  std::map<std::string, std::shared_ptr<AnimationClip>> clips;  // the others, by name
  bool playAutomatically = true;                                // the default clip, whenever enabled
  bool randomStart = false;                                     // so that copies of a loop do not move in step
  bool unscaledTime = false;
  float speed = 1;

  // Each starts from the beginning, which shows at once, and stops what was playing.
  void Play();                       // the default clip, if there is one
  void Play(std::string_view name);  // throws for a clip that it does not hold
  void Stop() { playing_.reset(); }
  bool IsPlaying() const { return playing_ != nullptr; }
  bool IsPlaying(std::string_view name) const { return playing_ && playing_ == FindClip(name); }

  std::shared_ptr<AnimationClip> FindClip(std::string_view name) const;    // also the default clip, by its file's name
  float ClipLength(std::string_view name) const;                           // throws as Play does
  void Sample(const std::shared_ptr<AnimationClip>& sampled, float time);  // shows that pose, and plays nothing

  void Describe(Fields& f) override;
  void OnEnabled() override;
  void OnDisabled() override;  // stops
  void Advance();

 private:
  std::shared_ptr<AnimationClip> RequireClip(std::string_view name) const;
  void Begin(std::shared_ptr<AnimationClip> begun, float time);

  ClipSampler sampler_;
  std::vector<std::shared_ptr<AnimationClip>> sampled_;  // kept alive for the sampler
  std::shared_ptr<AnimationClip> playing_;
  float time_ = 0;
  float eventsSentTo_ = -1;
};

void AdvanceAnimations();  // for Application: tweens, timelines, clip players, then animators

}  // namespace Engine
