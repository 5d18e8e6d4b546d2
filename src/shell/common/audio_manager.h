// Plays the game's sounds and music by id. It lasts as long as the application; the first one wins.
//
//   AudioManager::Instance()->PlayAudio(AudioClips::UIPopup);
//
// The on and off switches are not here: they are the parameters "MasterSFXVolume" and "MusicVolume" of "audio/mixer".
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/engine.h"
#include "shell/common/audio_ids.h"

namespace Uvro {

struct AudioElement {
  AudioClips audioType = AudioClips::None;
  std::vector<std::shared_ptr<AudioClip>> possibleAudios;
  Ref<AudioSource> audioSource;

  std::shared_ptr<AudioClip> DrawClip() const;
  void Describe(Fields& f);
};

struct MusicElement {
  MusicTracks trackType = MusicTracks::MainMenu;
  std::vector<std::shared_ptr<AudioClip>> possibleTracks;

  std::shared_ptr<AudioClip> DrawClip() const;
  void Describe(Fields& f);
};

class AudioManager : public Component {
 public:
  static constexpr std::string_view MUSIC_VOLUME_KEY = "Music_Volume";
  static constexpr std::string_view SFX_VOLUME_KEY = "Sfx_Volume";
  static constexpr float MUSIC_BASE_VOLUME = 0.9f;
  static constexpr float SFX_BASE_VOLUME = 0.7f;
  static constexpr std::string_view AUDIO_MANAGER_TAG = "AudioManager";
  static constexpr std::string_view AUDIO_MANAGER_PATH = "Utils/AudioManager";
  static constexpr std::string_view PLAY_BOOL = "Playing";

  static Ref<AudioManager> Instance();  // made from its template when no scene has one

  // A loop restarts its source; a one-shot plays on top; a single sound that still plays only takes the volume.
  // An override source that has no mixer group is given that of the id.
  void PlayAudio(AudioClips pTrack, bool pLoop = false, bool pSingle = false, float pVolume = 1, float pPitch = 1,
                 AudioSource* pOverrideAudioSource = nullptr);
  // On a source of its own, once and at full volume, whatever the other arguments say.
  void PlayAudio(std::shared_ptr<AudioClip> pClip, bool pLoop = false, bool pSingle = false, float pVolume = 1);
  void PlayWithDelayAudio(float pDelay, AudioClips pTrack, bool pLoop = false, bool pSingle = false, float pVolume = 1,
                          float pPitch = 1);
  void StopAudio(AudioClips pTrack);
  const AudioElement* GetAudioElement(AudioClips pTrack) const;

  void PlayMusic(MusicTracks pMusicTrack, bool pLoop = true);  // from the start
  void PlayMusic();                                            // the current clip, unless it is playing
  void StartMainMenuMusic();                                   // unless it is playing
  void StartRandomIngameMusic();
  void StopMusic();
  void FadeMusic(float pDuration);  // in unscaled time, then stops it
  std::shared_ptr<AudioClip> GetMusicTrack(MusicTracks pMusicTrack) const;

  void ChangeMixerPitch(float pNewPitch);
  float GetMixerPitch() const;

  // From 0 to 1, kept in the preferences.
  void SetMusicVolume(float pVolume);
  void SetSFXVolume(float pVolume);
  float GetMusicVolume() const { return _musicVolume; }
  float GetSFXVolume() const { return _sfxVolume; }
  void ResetMusicVolume() { SetMusicVolume(MUSIC_BASE_VOLUME); }
  void RefreshMusicMuteStatus();
  void Mute(bool pMute);

  void Describe(Fields& f) override;
  void OnCreated() override;

 private:
  void StartLoopUnlessPlaying(MusicTracks track);
  void SetElementVolumes(float volume);
  Routine FadeMusicRoutine(float duration);
  Routine PlayLater(float delay, AudioClips track, bool loop, bool single, float volume, float pitch);

  static inline Ref<AudioManager> _instance;

  std::vector<AudioElement> _audioElements;
  std::vector<MusicElement> _musicTracks;
  MusicTracks _mainMenuTrack = MusicTracks::MainMenu;  // nothing reads these two
  [[maybe_unused]] int _inGameMusicIndex = -1;
  std::shared_ptr<AudioMixer> _mainMixer;
  Ref<AudioSource> _musicPlayer;
  Ref<AudioSource> _externalAudioSource;
  float _musicVolume = MUSIC_BASE_VOLUME;
  float _sfxVolume = 1;
};

}  // namespace Uvro
