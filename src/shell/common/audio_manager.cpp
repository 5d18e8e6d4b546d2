/*
 * Finds the entry for a sound or music id, draws one of its clips at random and plays it on an
 * audio source. Effects use the source of their entry unless the caller passes another, while all
 * music shares _musicPlayer. OnCreated must run first: it settles which manager stays, loads the
 * saved volumes and makes the source for clips that have no id. Delayed sounds and fades run as
 * routines of this component. _musicVolume and _sfxVolume hold the wanted levels, so muting can
 * silence the sources and later restore them.
 */
#include "shell/common/audio_manager.h"

#include <algorithm>

#include "engine/storage/preferences.h"
#include "engine/ui/controls.h"
#include "shell/common/sound_components.h"

namespace Uvro {
namespace {

constexpr const char* kPitchParameter = "PitchSFX";
constexpr const char* kEffectsGroup = "Effects";

// Null for an empty list. A single clip is returned without drawing a random number; three clips
// give index 0, 1 or 2.
std::shared_ptr<AudioClip> DrawFrom(const std::vector<std::shared_ptr<AudioClip>>& clips) {
  if (clips.empty()) return nullptr;
  return clips.size() == 1 ? clips.front() : clips[Random::Range(0, static_cast<int>(clips.size()))];
}

}  // namespace

std::shared_ptr<AudioClip> AudioElement::DrawClip() const { return DrawFrom(possibleAudios); }

void AudioElement::Describe(Fields& f) {
  f("audioType", audioType);
  f("possibleAudios", possibleAudios);
  f("audioSource", audioSource);
}

// An empty list only logs a warning here; the caller still gets null.
std::shared_ptr<AudioClip> MusicElement::DrawClip() const {
  if (possibleTracks.empty()) Log::Warning("Audio element badly configured.");
  return DrawFrom(possibleTracks);
}

void MusicElement::Describe(Fields& f) {
  f("trackType", trackType);
  f("possibleTracks", possibleTracks);
}

void AudioManager::Describe(Fields& f) {
  f("_audioElements", _audioElements);
  f("_musicTracks", _musicTracks);
  f("_mainMenuTrack", _mainMenuTrack);
  f("_mainMixer", _mainMixer);
  f("_musicPlayer", _musicPlayer);
}

// Looks for a tagged object in the scene before it loads the template, and remembers what it
// finds. The result is null when there is neither.
Ref<AudioManager> AudioManager::Instance() {
  if (_instance) return _instance;
  SceneObject* object = FindObjectWithTag(AUDIO_MANAGER_TAG);
  if (!object) {
    if (const auto original = Assets::LoadResource<Template>(std::string(AUDIO_MANAGER_PATH)))
      object = &Instantiate(*original);
  }
  if (object) _instance = object->Get<AudioManager>();
  return _instance;
}

void AudioManager::OnCreated() {
  // An object that wakes earlier in the same scene may already have found this manager through Instance.
  if (_instance && _instance != this) {
    // Leaving here keeps a second manager from adding another click handler, which would play each
    // click twice, and from starting the music again.
    Object().DestroyNow();
    return;
  }
  Object().KeepAcrossScenes();
  _instance = this;
  // The volumes come before the music, because StartMainMenuMusic copies _musicVolume to the
  // player. With nothing saved, 0.9 and 0.7 are used and written back.
  SetMusicVolume(Preferences::GetFloat(MUSIC_VOLUME_KEY, MUSIC_BASE_VOLUME));
  SetSFXVolume(Preferences::GetFloat(SFX_VOLUME_KEY, SFX_BASE_VOLUME));
  StartMainMenuMusic();
  Control::Clicked().Add(this, PlayClickSound);
  _externalAudioSource = Object().Add<AudioSource>();
  if (_mainMixer) _externalAudioSource->output = {_mainMixer, kEffectsGroup};
}

void AudioManager::PlayAudio(AudioClips pTrack, bool pLoop, bool pSingle, float pVolume, float pPitch,
                             AudioSource* pOverrideAudioSource) {
  if (pTrack == AudioClips::None) return;
  const AudioElement* element = GetAudioElement(pTrack);
  // This draw only tests that the entry has a clip; the one that plays is drawn further down.
  if (!element || !element->DrawClip()) {
    Log::Warning("The selected audio: {} is not included on the audio manager", EnumName(pTrack));
    return;
  }
  // An id that is played without an override needs an audioSource in its entry.
  AudioSource& source = pOverrideAudioSource ? *pOverrideAudioSource : *element->audioSource;
  if (!source.output && element->audioSource) source.output = element->audioSource->output;
  // Pitch and volume are set before the check for a playing single sound, so such a sound takes
  // both even though it isn't restarted.
  source.pitch = pPitch;
  source.volume = pVolume;
  if (pSingle && source.IsPlaying()) return;

  source.SetClip(element->DrawClip());
  source.loop = pLoop;
  if (pSingle || pLoop) {
    source.Play();
  } else {
    source.PlayOneShot(source.Clip());
  }
}

// These clips share one source, so a new clip takes the place of the one before.
void AudioManager::PlayAudio(std::shared_ptr<AudioClip> pClip, bool, bool, float) {
  _externalAudioSource->SetClip(std::move(pClip));
  _externalAudioSource->Play();
}

void AudioManager::PlayWithDelayAudio(float pDelay, AudioClips pTrack, bool pLoop, bool pSingle, float pVolume,
                                      float pPitch) {
  StartRoutine(PlayLater(pDelay, pTrack, pLoop, pSingle, pVolume, pPitch));
}

// The parameters are values because the routine outlives the call that started it. The id is
// looked up and its clip drawn only after the delay.
Routine AudioManager::PlayLater(float delay, AudioClips track, bool loop, bool single, float volume, float pitch) {
  co_await Seconds(delay);
  PlayAudio(track, loop, single, volume, pitch);
}

// Reaches only the entry's own source; a sound that was started on an override source plays on.
void AudioManager::StopAudio(AudioClips pTrack) {
  const AudioElement* element = GetAudioElement(pTrack);
  if (element && element->audioSource) element->audioSource->Stop();
}

// With duplicate ids the first entry wins. The pointer leads into _audioElements, so it holds only
// while that list is unchanged.
const AudioElement* AudioManager::GetAudioElement(AudioClips pTrack) const {
  const auto found = std::ranges::find(_audioElements, pTrack, &AudioElement::audioType);
  return found == _audioElements.end() ? nullptr : &*found;
}

// Null has two causes: no entry for the id, which is logged as an error, or an entry without
// tracks.
std::shared_ptr<AudioClip> AudioManager::GetMusicTrack(MusicTracks pMusicTrack) const {
  const auto found = std::ranges::find(_musicTracks, pMusicTrack, &MusicElement::trackType);
  if (found != _musicTracks.end()) return found->DrawClip();
  Log::Error("Can't find music {}.", EnumName(pMusicTrack));
  return nullptr;
}

void AudioManager::PlayMusic(MusicTracks pMusicTrack, bool pLoop) {
  if (!_musicPlayer) return;
  _musicPlayer->SetClip(GetMusicTrack(pMusicTrack));
  _musicPlayer->volume = _musicVolume;
  _musicPlayer->loop = pLoop;
  _musicPlayer->Play();
}

void AudioManager::PlayMusic() {
  if (_musicPlayer && !_musicPlayer->IsPlaying()) _musicPlayer->Play();
}

void AudioManager::StartMainMenuMusic() { StartLoopUnlessPlaying(MusicTracks::MainMenu); }

void AudioManager::StartRandomIngameMusic() { StartLoopUnlessPlaying(MusicTracks::InGameForest); }

// The start is left to PlayMusic(), which checks IsPlaying after the clip has been set. What
// SetClip does to a playing source therefore decides whether the music restarts.
void AudioManager::StartLoopUnlessPlaying(MusicTracks track) {
  if (!_musicPlayer) return;
  _musicPlayer->SetClip(GetMusicTrack(track));
  _musicPlayer->volume = _musicVolume;
  _musicPlayer->loop = true;
  PlayMusic();
}

void AudioManager::StopMusic() {
  if (_musicPlayer) _musicPlayer->Stop();
}

void AudioManager::FadeMusic(float pDuration) {
  if (_musicPlayer) StartRoutine(FadeMusicRoutine(pDuration));
}

// Lowers only the player's volume and leaves _musicVolume alone. From 0.9 over 2 seconds, the
// volume is 0.45 after one second. A duration of 0 skips the loop, and with it the division, and
// stops the music at once.
Routine AudioManager::FadeMusicRoutine(float duration) {
  const float startVolume = _musicVolume;
  const auto clip = _musicPlayer->Clip();
  for (float elapsed = 0; elapsed < duration;) {
    elapsed += Time::UnscaledDelta();
    _musicPlayer->volume = Lerp(startVolume, 0, elapsed / duration);
    co_await NextFrame();
  }
  _musicPlayer->volume = startVolume;
  // If other music was set during the fade, the clip differs and the new track keeps playing, at
  // the restored volume.
  if (_musicPlayer->Clip() == clip) StopMusic();
}

void AudioManager::ChangeMixerPitch(float pNewPitch) {
  if (_mainMixer) _mainMixer->SetFloat(kPitchParameter, pNewPitch);
}

// 1, the normal pitch, stands in when there is no mixer or it has no such parameter.
float AudioManager::GetMixerPitch() const { return _mainMixer ? _mainMixer->GetFloat(kPitchParameter).value_or(1) : 1; }

void AudioManager::SetMusicVolume(float pVolume) {
  _musicVolume = pVolume;
  Preferences::SetFloat(MUSIC_VOLUME_KEY, pVolume);
  if (_musicPlayer) _musicPlayer->volume = pVolume;
}

void AudioManager::SetSFXVolume(float pVolume) {
  _sfxVolume = pVolume;
  Preferences::SetFloat(SFX_VOLUME_KEY, pVolume);
  SetElementVolumes(pVolume);
}

void AudioManager::SetElementVolumes(float volume) {
  for (const AudioElement& element : _audioElements) {
    if (element.audioSource) element.audioSource->volume = volume;
  }
}

// Changes the wanted level only. The player takes it when music is next started by id, or on
// Mute(false).
void AudioManager::RefreshMusicMuteStatus() {
  _musicVolume = Preferences::GetInt("IS_MUSIC_MUTED") == 0 ? MUSIC_BASE_VOLUME : 0;
}

void AudioManager::Mute(bool pMute) {
  // Muting bypasses the setters, so the wanted levels and the preferences stay as they were.
  // Unmuting passes those levels through the setters again.
  if (pMute) {
    SetElementVolumes(0);
    if (_musicPlayer) _musicPlayer->volume = 0;
  } else {
    SetSFXVolume(_sfxVolume);
    SetMusicVolume(_musicVolume);
  }
}

}  // namespace Uvro
