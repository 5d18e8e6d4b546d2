/*
 * Connects clicks, touches, slider changes and animation events to AudioManager. PlayClickSound
 * serves controls without a sound component of their own. The InteractionSound classes find their
 * control in OnStarted and listen to its event, and AddListener runs again whenever they are
 * enabled.
 */
#include "shell/common/sound_components.h"

#include "engine/ui/controls.h"
#include "shell/common/audio_manager.h"
#include "shell/common/detect_touch.h"

namespace Uvro {

void PlayClickSound(Control& control) {
  // The component plays its own sound, so the usual one would be heard on top of it.
  if (control.Get<InteractionSound>()) return;
  const AudioClips usual = dynamic_cast<Toggle*>(&control) ? AudioClips::UIToggle : AudioClips::UIGenericClick;
  // An empty field gives the usual sound. A name that isn't an id is logged, and the usual sound
  // plays all the same.
  const auto id = control.sound.empty() ? usual : ParseEnum<AudioClips>(control.sound);
  if (!id) Log::Error("{}: there is no sound \"{}\"", control.Object().HierarchyPath(), control.sound);
  AudioManager::Instance()->PlayAudio(id.value_or(usual));
}

void InteractionSound::PlaySound() { AudioManager::Instance()->PlayAudio(_soundClip); }

void ButtonInteractionSound::OnStarted() {
  _button = Get<Button>();
  AddListener();
}

void ButtonInteractionSound::AddListener() {
  // _button is null until OnStarted has run, so an earlier call from OnEnabled adds nothing.
  if (_button) ListenOnce(_button->onClick);
}

void DetectTouchInteractionSound::OnStarted() {
  _touch = Get<DetectTouch>();
  AddListener();
}

void DetectTouchInteractionSound::AddListener() {
  if (_touch) ListenOnce(_touch->onTouched);
}

void SliderInteractionSound::OnStarted() {
  _slider = Get<Slider>();
  AddListener();
}

void SliderInteractionSound::AddListener() {
  if (_slider) ListenOnce(_slider->onValueChanged);
}

// False tells the caller that the name is not a sound id and nothing was played.
bool PlaySoundCaller::OnAnimationEvent(std::string_view name) {
  const auto sound = ParseEnum<AudioClips>(name);
  if (sound) PlaySound(*sound);
  return sound.has_value();
}

void PlaySoundCaller::PlaySound(AudioClips pClip) { AudioManager::Instance()->PlayAudio(pClip); }

void PlaySoundCaller::PlayMusic(MusicTracks pTrack) { AudioManager::Instance()->PlayMusic(pTrack, true); }

void CountdownSound::OnEnabled() {
  m_Source = Get<AudioSource>();
  // Set anew at each showing. Without a clip it is 0, so the first frame in which time passes
  // hides the object.
  m_TimeToDisable = m_Source->Clip() ? static_cast<float>(m_Source->Clip()->Length()) : 0;
  m_Source->PlayDelayed(k_StartDelay);
}

void CountdownSound::OnFrame() {
  m_TimeToDisable -= Time::Delta();
  if (m_TimeToDisable < 0) SetActive(false);
}

void AssignOutputChannel::OnCreated() {
  if (Get<AudioSource>()) return;
  Log::Error("That object don't have any audio source, can't change it's output ({})", Object().HierarchyPath());
  // Removes only this component; the object stays.
  DestroyComponent();
}

}  // namespace Uvro
