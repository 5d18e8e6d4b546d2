/*
 * Runs a controller's layers as separate state machines over one shared set of parameter values.
 * Setters only store a number and the play methods only reset a layer's playback; poses,
 * behaviours and clip events follow in Advance. Layers go in order, so a trigger taken by one is
 * gone for the next. Both vectors stay empty until Prepare has bound the clips, which the setters,
 * Seek and CurrentState call on demand.
 */
#include "engine/animation/animator.h"

#include "engine/core/log.h"
#include "engine/core/roster.h"
#include "engine/core/time.h"

namespace Engine {
namespace {

using Controller = AnimatorController;

// A state without a clip, or with a still one, counts as a second long.
float LengthOf(const Controller::State& state) { return state.clip && state.clip->length > 0 ? state.clip->length : 1; }

// Exact comparison works for bools and triggers, as they are stored as 1 or 0.
bool Holds(const Controller::Condition& condition, float value) {
  switch (condition.relation) {
    case '<': return value < condition.value;
    case '>': return value > condition.value;
    case '=': return value == condition.value;
    default: return value != condition.value;
  }
}

}  // namespace

void Animator::Describe(Fields& f) {
  f("controller", controller);
  f("speed", speed);
  f("unscaledTime", unscaledTime);
  f("keepStateWhenDisabled", keepStateWhenDisabled);
}

void Animator::OnEnabled() {
  // Without a controller it stays out of the roster and is not advanced.
  if (Prepare()) Roster<Animator>::Add(*this);
}

void Animator::OnDisabled() {
  Roster<Animator>::Remove(*this);
  if (keepStateWhenDisabled) return;
  std::ranges::fill(values_, 0.0f);
  for (Playback& playback : layers_) {
    // Enter copies the pose as the one to fade from, so clearing it first makes the next start
    // show without a blend.
    playback.pose.clear();
    Enter(playback, 0, 0);
  }
}

// Binding every clip at once finds the rest pose before anything has moved, and a wrong name before it is needed.
bool Animator::Prepare() {
  if (!controller || !layers_.empty()) return !layers_.empty();
  std::vector<Playback> layers(controller->layers.size());
  for (size_t i = 0; i < layers.size(); ++i) {
    for (const auto& state : controller->layers[i].states) {
      if (state.clip) layers[i].sampler.Bind(Object(), *state.clip);
    }
  }
  // Moved in only when every clip is bound. If Bind throws, layers_ stays empty and the next call
  // tries again.
  layers_ = std::move(layers);
  values_.resize(controller->parameters.size());
  return true;
}

bool Animator::HasParameter(AnimatorId parameter) const {
  return controller && std::ranges::count(controller->parameters, parameter, &Controller::Parameter::id) > 0;
}

bool Animator::HasState(AnimatorId state) const {
  return controller && std::ranges::any_of(controller->layers, [&](const Controller::Layer& layer) {
           return std::ranges::count(layer.states, state, &Controller::State::id) > 0;
         });
}

float* Animator::FindValue(AnimatorId parameter) {
  if (!Prepare()) return nullptr;
  for (size_t i = 0; i < values_.size(); ++i) {
    if (controller->parameters[i].id == parameter) return &values_[i];
  }
  Log::Error("The animator on {} has no parameter of hash {}", Object().HierarchyPath(), parameter.hash);
  return nullptr;
}

void Animator::SetFloat(AnimatorId parameter, float value) {
  if (float* stored = FindValue(parameter)) *stored = value;
}

float Animator::GetFloat(AnimatorId parameter) {
  const float* stored = FindValue(parameter);
  return stored ? *stored : 0;
}

void Animator::Enter(Playback& playback, size_t state, float fade) {
  playback.state = state;
  playback.time = playback.faded = 0;
  playback.eventsSentTo = -1;
  playback.fade = fade;
  // This is the pose last shown, blend included, so a fade that is cut short goes on from there
  // without a jump.
  playback.fadingFrom = playback.pose;
  playback.entered = playback.pinned = playback.settled = false;
}

std::optional<Animator::Address> Animator::Seek(AnimatorId state) {
  if (!Prepare()) return {};
  // The first layer that has the state wins. Triggers are dropped for all layers, but only once
  // the state is found.
  for (size_t layer = 0; layer < layers_.size(); ++layer) {
    const auto& states = controller->layers[layer].states;
    const auto found = std::ranges::find(states, state, &Controller::State::id);
    if (found == states.end()) continue;
    for (size_t i = 0; i < values_.size(); ++i) {
      if (controller->parameters[i].type == Controller::ParameterType::Trigger) values_[i] = 0;
    }
    return Address{layer, static_cast<size_t>(found - states.begin())};
  }
  Log::Error("The animator on {} has no state of hash {}", Object().HierarchyPath(), state.hash);
  return {};
}

void Animator::Play(AnimatorId state) {
  const auto at = Seek(state);
  if (at && layers_[at->layer].state != at->state) Enter(layers_[at->layer], at->state, controller->fade);
}

void Animator::Play(AnimatorId state, float normalizedTime) {
  const auto at = Seek(state);
  if (!at) return;
  Playback& playback = layers_[at->layer];
  // Moving within a state that was already announced does not call its behaviours again.
  const bool alreadyThere = playback.state == at->state && playback.entered;
  Enter(playback, at->state, 0);
  playback.entered = alreadyThere;
  playback.pinned = true;
  // 0.5 in a clip of 2 seconds gives 1 second; a negative value counts as 0.
  playback.time = std::max(normalizedTime, 0.0f) * LengthOf(controller->layers[at->layer].states[at->state]);
  if (playback.time > 0) playback.eventsSentTo = playback.time;
}

void Animator::CrossFade(AnimatorId state, float seconds) {
  if (const auto at = Seek(state)) Enter(layers_[at->layer], at->state, seconds);
}

AnimatorStateInfo Animator::CurrentState(size_t layer) {
  if (!Prepare()) return {};
  // Throws for a layer that does not exist.
  const Playback& playback = layers_.at(layer);
  const Controller::State& state = controller->layers[layer].states[playback.state];
  return {state.id, playback.time / LengthOf(state), LengthOf(state)};
}

// Takes the first transition that holds, and no more than one a call. One without conditions holds
// as soon as its "after" is reached.
void Animator::TakeTransition(const Controller::Layer& layer, Playback& playback) {
  const Controller::State& state = layer.states[playback.state];
  const auto isTrigger = [this](const Controller::Condition& condition) {
    return controller->parameters[condition.parameter].type == Controller::ParameterType::Trigger;
  };
  const auto holds = [this](const Controller::Condition& condition) {
    return Holds(condition, values_[condition.parameter]);
  };
  for (const auto* transitions : {&layer.any, &state.transitions}) {
    for (const Controller::Transition& transition : *transitions) {
      // An "after" of 0.9 in a state of 2 seconds waits until 1.8.
      if (transition.after && playback.time < *transition.after * LengthOf(state)) continue;
      if (!std::ranges::all_of(transition.conditions, holds)) continue;
      const bool staysPut = transitions == &layer.any && transition.to == playback.state;
      // Otherwise a lasting condition would restart the state each frame. A trigger is used up, so
      // it may restart it once.
      if (staysPut && std::ranges::none_of(transition.conditions, isTrigger)) continue;

      // Triggers of transitions that were not taken stay set.
      for (const auto& condition : transition.conditions) {
        if (isTrigger(condition)) values_[condition.parameter] = 0;
      }
      return Enter(playback, transition.to, transition.fade);
    }
  }
}

void Animator::AdvanceLayer(const Controller::Layer& layer, Playback& playback, float delta) {
  const auto announce = [&] {
    // The flag is set before the calls, so that a state played by a behaviour clears it again and
    // is announced in its turn.
    if (std::exchange(playback.entered, true)) return;
    for (const auto& behaviour : layer.states[playback.state].behaviours) behaviour->OnStateEnter(*this);
  };
  announce();
  if (!std::exchange(playback.pinned, false)) TakeTransition(layer, playback);
  // The first call covers a state that was played or started in, this one a state just reached by
  // a transition.
  announce();

  const Controller::State& state = layer.states[playback.state];
  const AnimationClip* clip = state.clip.get();
  playback.time += delta * state.speed;
  playback.faded += delta;
  // The clocks above must run on even now, since transitions and CurrentState read them.
  if (playback.settled) return;

  const float time = playback.time;
  const float sentTo = std::exchange(playback.eventsSentTo, time);
  // With a fade of 0 this is false, which also keeps the division below from dividing by 0.
  const bool fading = playback.faded < playback.fade && !playback.fadingFrom.empty();
  playback.settled = !fading && (!clip || (!clip->loop && time >= clip->length));
  if (clip) {
    playback.sampler.Evaluate(Object(), *clip, clip->Wrap(time), playback.pose);
  } else {
    playback.pose = playback.sampler.Rest();
  }
  if (fading) {
    playback.sampler.Blend(playback.fadingFrom, Eased(Ease::OutSine, playback.faded / playback.fade), playback.pose);
  }
  playback.sampler.Write(playback.pose);
  // Events go last, when the playback is up to date, because a handler may play another state.
  if (clip) clip->SendEvents(Object(), sentTo, time);
}

void Animator::Advance() {
  const float delta = speed * (unscaledTime ? Time::UnscaledDelta() : Time::Delta());
  // A behaviour or event may switch the animator off, and the layers left must not then move on
  // from their reset.
  for (size_t i = 0; i < layers_.size() && IsRunning(); ++i) AdvanceLayer(controller->layers[i], layers_[i], delta);
}

}  // namespace Engine
