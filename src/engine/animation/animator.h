// A state machine of clips, steered by parameters. The file form is in docs/animation.md.
// Disabling an animator resets its states and parameters; what is set or played while it is off holds when it comes on.
#pragma once

#include "engine/animation/clip.h"

namespace Engine {

class Animator;

// The name of a state or parameter, as its hash.
struct AnimatorId {
  uint32_t hash = 0;

  constexpr AnimatorId() = default;
  constexpr AnimatorId(std::string_view name) : hash(2166136261u) {
    for (const char letter : name) hash = (hash ^ static_cast<uint8_t>(letter)) * 16777619u;
  }
  constexpr AnimatorId(const char* name) : AnimatorId(std::string_view(name)) {}
  constexpr AnimatorId(const std::string& name) : AnimatorId(std::string_view(name)) {}
  bool operator==(const AnimatorId&) const = default;
};

// Listed in a state's "behaviours". It is shared by all animators of its controller.
class StateBehaviour : public Asset {
 public:
  virtual void OnStateEnter(Animator& animator) = 0;
};

class AnimatorController : public Asset {
 public:
  NAMED_MEMBER_ENUM(ParameterType, Bool, Int, Float, Trigger)
  struct Parameter {
    AnimatorId id;
    ParameterType type;
  };
  struct Condition {
    size_t parameter;
    char relation;  // '=', '!', '<' or '>'
    float value;
  };
  struct Transition {
    size_t to;
    std::vector<Condition> conditions;
    std::optional<float> after;  // normalised time
    float fade;
  };
  struct State {
    AnimatorId id;
    std::shared_ptr<AnimationClip> clip;  // null for the rest pose
    float speed = 1;
    std::vector<Transition> transitions;
    std::vector<std::shared_ptr<StateBehaviour>> behaviours;
  };
  struct Layer {
    std::vector<State> states;    // it starts in the first
    std::vector<Transition> any;  // from every state, tried first
  };

  std::vector<Parameter> parameters;
  std::vector<Layer> layers;
  float fade = 0.1f;  // of a transition that names none

  void Read(const Data& data) override;
};

struct AnimatorStateInfo {
  AnimatorId shortNameHash;
  float normalizedTime = 0;  // passes through the clip, from 0 to 1 and on
  float length = 0;
};

class Animator : public Component {
 public:
  std::shared_ptr<AnimatorController> controller;  // not to be changed once in use
  float speed = 1;
  bool unscaledTime = false;
  bool keepStateWhenDisabled = false;

  // A parameter or state that the controller lacks is a logged error.
  void SetBool(AnimatorId parameter, bool value) { SetFloat(parameter, value ? 1.0f : 0.0f); }
  void SetInteger(AnimatorId parameter, int value) { SetFloat(parameter, static_cast<float>(value)); }
  void SetFloat(AnimatorId parameter, float value);
  void SetTrigger(AnimatorId parameter) { SetBool(parameter, true); }  // stays set until a transition takes it
  void ResetTrigger(AnimatorId parameter) { SetBool(parameter, false); }
  bool GetBool(AnimatorId parameter) { return GetFloat(parameter) != 0; }
  int GetInteger(AnimatorId parameter) { return static_cast<int>(GetFloat(parameter)); }
  float GetFloat(AnimatorId parameter);
  bool HasParameter(AnimatorId parameter) const;
  bool HasState(AnimatorId state) const;

  // Playing a state drops the triggers that are still set, so that an old one cannot lead straight out of it.
  void Play(AnimatorId state);                        // with the controller's fade; goes on if it is in that state
  void Play(AnimatorId state, float normalizedTime);  // at that point, with no blend, for a frame at least
  void CrossFade(AnimatorId state, float seconds);    // from its beginning
  AnimatorStateInfo CurrentState(size_t layer = 0);   // during a fade, the state faded to

  void Describe(Fields& f) override;
  void OnEnabled() override;
  void OnDisabled() override;
  void Advance();

 private:
  struct Playback {
    ClipSampler sampler;
    ClipSampler::Pose pose, fadingFrom;
    size_t state = 0;
    float time = 0;
    float eventsSentTo = -1;
    float fade = 0, faded = 0;
    bool entered = false;
    bool pinned = false;   // takes no transition in the coming frame
    bool settled = false;  // the pose cannot change any more in this state
  };
  struct Address {
    size_t layer, state;
  };
  bool Prepare();
  float* FindValue(AnimatorId parameter);
  std::optional<Address> Seek(AnimatorId state);  // and drops the triggers
  void Enter(Playback& playback, size_t state, float fade);
  void TakeTransition(const AnimatorController::Layer& layer, Playback& playback);
  void AdvanceLayer(const AnimatorController::Layer& layer, Playback& playback, float delta);

  std::vector<float> values_;
  std::vector<Playback> layers_;
};

}  // namespace Engine
