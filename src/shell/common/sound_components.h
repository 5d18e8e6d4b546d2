// Small components through which controls and content play sounds.
#pragma once

#include <string>

#include "engine/animation/clip.h"
#include "engine/engine.h"
#include "shell/common/audio_ids.h"

namespace Engine {
class AudioSource;
class Button;
class Control;
class Slider;
}  // namespace Engine

namespace Uvro {

class DetectTouch;

// The sound of a button or toggle that has no InteractionSound: the id in its `sound` field, or else the usual click.
void PlayClickSound(Control& control);

// Base of the sounds that a control on the same object plays when it is used.
class InteractionSound : public Component {
 public:
  AudioClips SoundClip() const { return _soundClip; }
  void SetSoundClip(AudioClips clip) { _soundClip = clip; }
  void PlaySound();

  void Describe(Fields& f) override { f("_soundClip", _soundClip); }
  void OnEnabled() override { AddListener(); }

 protected:
  virtual void AddListener() {}

  // However often it is called, the event has one handler of this component.
  template <class... Args>
  void ListenOnce(Event<Args...>& event) {
    event.Remove(this);
    event.Add(this, [this](Args...) { PlaySound(); });
  }

 private:
  AudioClips _soundClip = AudioClips::UIGenericClick;
};

class ButtonInteractionSound : public InteractionSound {
 public:
  void OnStarted() override;

 private:
  void AddListener() override;
  Ref<Button> _button;
};

class DetectTouchInteractionSound : public InteractionSound {
 public:
  void OnStarted() override;

 private:
  void AddListener() override;
  Ref<DetectTouch> _touch;
};

class SliderInteractionSound : public InteractionSound {
 public:
  void OnStarted() override;

 private:
  void AddListener() override;
  Ref<Slider> _slider;
};

// For animation and control events. A clip's event names the sound to play.
class PlaySoundCaller : public Component, public AnimationEventReceiver {
 public:
  bool OnAnimationEvent(std::string_view name) override;
  void PlaySound(AudioClips pClip);
  void PlayMusic(MusicTracks pTrack);
};

// Plays its object's source shortly after being shown, and hides the object after the clip's length.
class CountdownSound : public Component {
 public:
  static constexpr float k_StartDelay = 0.5f;

  void OnEnabled() override;
  void OnFrame() override;

 private:
  Ref<AudioSource> m_Source;
  float m_TimeToDisable = 0;
};

// Only checks that its object has a source; the source's own `output` chooses the group.
class AssignOutputChannel : public Component {
 public:
  std::string mixerGroup;

  void Describe(Fields& f) override { f("mixerGroup", mixerGroup); }
  void OnCreated() override;
};

}  // namespace Uvro
