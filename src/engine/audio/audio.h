// Sound: clips, the sources that play them and the mixer they play through. Playback runs in unscaled time and is
// tracked here, so IsPlaying and Time answer alike with or without a sound device.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/assets.h"
#include "engine/audio/audio_device.h"
#include "engine/scene/component.h"

namespace Engine {

// A sound file, as in "audio/effects/countdown.ogg". Loading it reads nothing; it is decoded when it plays.
class AudioClip : public Asset {
 public:
  static std::shared_ptr<AudioClip> LoadFile(const std::string& path);
  double Length() const;  // seconds; a broken file is logged once and has none
  const std::string& File() const { return file_; }

 private:
  std::string file_;
  mutable std::optional<double> length_;
};

// A tree of groups, whose volumes and pitches follow named parameters:
//   {"parameters": {"MusicVolume": 0}, "groups": {"Music": {"volume": "MusicVolume"}, "Drums": {"parent": "Music"}}}
class AudioMixer : public Asset {
 public:
  static constexpr float kSilentDecibels = -80;
  struct Levels {
    float gain = 1, pitch = 1;
  };

  void Describe(Fields& f) override;
  void Read(const Data& data) override;

  bool SetFloat(const std::string& parameter, float value);  // false when there is no such parameter
  std::optional<float> GetFloat(const std::string& parameter) const;
  bool HasGroup(const std::string& group) const { return groups_.contains(group); }
  Levels LevelsOf(const std::string& group) const;  // with those of its parents

 private:
  struct Group {
    std::string parent;
    std::string volume, pitch;  // names of parameters; a volume is in decibels
    void Describe(Fields& f);
  };
  std::map<std::string, float> parameters_;
  std::map<std::string, Group> groups_;
};

// Where a source's sound goes. In files the mixer and the group: "audio/mixer#Effects".
struct AudioMixerGroup {
  std::shared_ptr<AudioMixer> mixer;
  std::string name;

  explicit operator bool() const { return mixer != nullptr; }
  void Read(const Data& data);
};

// Plays its clip, and any number of one-shots on top. Disabling it stops them all; a disabled source plays nothing.
class AudioSource : public Component {
 public:
  // A change of these is heard at once.
  float volume = 1;  // 0 to 1
  float pitch = 1;   // a one-shot keeps the pitch it began with
  bool loop = false;
  bool mute = false;
  AudioMixerGroup output;  // without one, no switch of the mixer reaches this source
  float spatialBlend = 0;  // at 1 it comes from its place and fades between the two distances from the AudioListener
  float minDistance = 5;
  float maxDistance = 60;
  bool playOnEnabled = false;

  const std::shared_ptr<AudioClip>& Clip() const { return clip_; }
  void SetClip(std::shared_ptr<AudioClip> clip);  // another clip stops the one that plays

  void Play() { PlayDelayed(0); }  // restarts the clip; nothing happens without one
  void PlayDelayed(float seconds);
  void PlayOneShot(const std::shared_ptr<AudioClip>& clip, float volumeScale = 1);
  void Stop();             // the one-shots too
  bool IsPlaying() const;  // also while it waits out a delay or the listener is paused

  double Time() const;           // seconds into the clip
  void SetTime(double seconds);  // when it is not playing, where the next Play begins

  void Describe(Fields& f) override;
  void OnEnabled() override;
  void OnDisabled() override;

 private:
  friend class AudioSystem;
  struct Playback {
    Voice voice;
    double length = 0;
    double delay = 0;
    float volumeScale = 1;
    float pitch = 1;
    bool begun = false;

    bool Ended() const { return voice.position >= length; }
  };

  std::optional<Playback> Begin(const std::shared_ptr<AudioClip>& clip) const;

  std::shared_ptr<AudioClip> clip_;
  std::optional<Playback> main_;
  std::vector<Playback> oneShots_;
  double startTime_ = 0;
};

// The ears for sources with a spatial blend; the newest enabled one counts. Without any, place makes no difference.
class AudioListener : public Component {
 public:
  void OnEnabled() override;
  void OnDisabled() override;
};

namespace Audio {

// Holds every sound where it is, also those started meanwhile.
void SetListenerPaused(bool paused);
bool IsListenerPaused();

void PlayClipAtPoint(const std::shared_ptr<AudioClip>& clip, Vec3 position, float volume = 1);

}  // namespace Audio

// For Application.
class AudioSystem {
 public:
  static void Update(AudioDevice& device, bool inBackground);
};

}  // namespace Engine
