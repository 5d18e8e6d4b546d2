/*
 * Moves the playbacks of enabled sources on in unscaled time and hands the device a fresh list of
 * voices once a frame. Play, PlayOneShot and SetTime merely change the playbacks a source holds;
 * nothing is heard until AudioSystem::Update walks the roster, works out position, gain, pitch and
 * pan, and calls Present. Mixer levels are worked out anew in each Update, so a changed parameter
 * is heard from the next one on. AudioState holds the pause flag and the voice ids that all
 * sources share.
 */
#include "engine/audio/audio.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "engine/audio/sound_file.h"
#include "engine/core/log.h"
#include "engine/core/roster.h"
#include "engine/core/time.h"

namespace Engine {
namespace {

// A device starts a little after it is told to, so a voice stays in its list for this long past its end.
constexpr double kDeviceLagSeconds = 0.25;
// Above zero, so that a playback keeps moving towards its end whatever the mixer's pitches
// multiply to.
constexpr float kMinPitch = 0.05f;
constexpr float kMaxPitch = 3;

struct AudioState {
  bool listenerPaused = false;
  uint64_t lastVoiceId = 0;
};

uint64_t NewVoiceId() { return ++AppLocal<AudioState>().lastVoiceId; }

struct Placement {
  float gain = 1, pan = 0;
};

// Full gain up to minDistance, then a squared fall towards maxDistance. With distances 5 and 60
// and a source 32.5 away, nearness is 0.5 and the gain 0.25; a spatialBlend of 0.5 brings that
// back to 0.625.
Placement PlacementOf(const AudioSource& source, const AudioListener* listener) {
  if (!listener || source.spatialBlend <= 0) return {};
  const Vec3 offset = source.Object().Position() - listener->Object().Position();
  const float distance = glm::length(offset);
  const float nearness = 1 - InverseLerp(source.minDistance, source.maxDistance, distance);
  // Within minDistance the divisor stops shrinking, so a source passing close by slides through
  // the middle instead of jumping across. The 0.01 prevents a division by zero.
  const float side = glm::dot(offset, listener->Object().Right()) / std::max({distance, source.minDistance, 0.01f});
  return {Lerp(1, nearness * nearness, source.spatialBlend), Lerp(0, side, source.spatialBlend)};
}

Routine DestroyWhenSilent(Ref<AudioSource> source) {
  while (source->IsPlaying()) co_await NextFrame();
  // IsPlaying turns false at the clip's end, but the device may still be playing the tail, which
  // destroying the source now would cut off.
  co_await RealSeconds(kDeviceLagSeconds);
  source->Object().Destroy();
}

}  // namespace

std::shared_ptr<AudioClip> AudioClip::LoadFile(const std::string& path) {
  const std::filesystem::path file = Assets::FileOf(path);
  if (!std::filesystem::is_regular_file(file)) throw ContentError(path + ": there is no such sound file");
  auto clip = std::make_shared<AudioClip>();
  clip->file_ = file.string();
  return clip;
}

double AudioClip::Length() const {
  if (!length_) {
    // Set before the attempt, so a failure is remembered as zero and the file is not opened again.
    // Begin refuses a clip of zero length.
    length_ = 0;
    try {
      length_ = SoundFile(file_).Seconds();
    } catch (const std::runtime_error& failure) {
      Log::Error(failure.what());
    }
  }
  return *length_;
}

void AudioMixer::Group::Describe(Fields& f) {
  f("parent", parent);
  f("volume", volume);
  f("pitch", pitch);
}

void AudioMixer::Describe(Fields& f) {
  f("parameters", parameters_);
  f("groups", groups_);
}

// LevelsOf climbs the parents without a limit, so a circle has to be refused here.
void AudioMixer::Read(const Data& data) {
  Asset::Read(data);
  // The place of each group in the file, found in one pass rather than by a search of the groups for each.
  std::map<std::string_view, Data> places;
  data["groups"].ForEachMember([&places](const std::string& name, const Data& place) { places.emplace(name, place); });
  std::set<std::string> sound;  // groups whose line of parents are all there and ends
  for (const auto& [name, group] : groups_) {
    const auto found = places.find(name);
    const Data place = found != places.end() ? found->second : data["groups"][name];
    for (const std::string& parameter : {group.volume, group.pitch}) {
      if (!parameter.empty() && !parameters_.contains(parameter))
        place.Fail("there is no parameter \"" + parameter + "\"");
    }
    // Up to the first parent known to be sound, so that a long line of them is followed once in all.
    std::vector<std::string> line;
    for (std::string above = group.parent; !above.empty() && !sound.contains(above); above = groups_.at(above).parent) {
      // Comes before the loop's step, whose at() needs the group to exist.
      if (!HasGroup(above)) place.Fail("there is no group \"" + above + "\"");
      // A line without a repeat has fewer parents than there are groups. With A under B and B
      // under A, the line holds both when B turns up again, and 2 >= 2 refuses it.
      if (line.size() >= groups_.size()) place.Fail("its parents go round in a circle");
      line.push_back(above);
    }
    sound.insert(line.begin(), line.end());
    sound.insert(name);
  }
}

bool AudioMixer::SetFloat(const std::string& parameter, float value) {
  const auto found = parameters_.find(parameter);
  if (found == parameters_.end()) return false;
  found->second = value;
  return true;
}

std::optional<float> AudioMixer::GetFloat(const std::string& parameter) const {
  const auto found = parameters_.find(parameter);
  return found == parameters_.end() ? std::nullopt : std::optional(found->second);
}

// Multiplies from the group up to its root: -20 dB under a parent at -20 dB gives 0.1 * 0.1 =
// 0.01. A group that names no parameter counts as 0 dB and pitch 1; an unknown group gives plain
// levels.
AudioMixer::Levels AudioMixer::LevelsOf(const std::string& group) const {
  Levels levels;
  for (auto found = groups_.find(group); found != groups_.end(); found = groups_.find(found->second.parent)) {
    const float decibels = GetFloat(found->second.volume).value_or(0);
    // At -80 dB and below the gain is exactly zero, not the 0.0001 of the formula.
    levels.gain *= decibels > kSilentDecibels ? std::pow(10.0f, decibels / 20) : 0;
    levels.pitch *= GetFloat(found->second.pitch).value_or(1);
  }
  return levels;
}

void AudioMixerGroup::Read(const Data& data) {
  const std::string text = data.Text();
  const size_t mark = text.find('#');
  if (mark == std::string::npos) data.Fail("expected \"MIXER#GROUP\"");
  const std::string path = text.substr(0, mark);
  if (!Assets::Exists(path)) data.Fail("there is no mixer \"" + path + "\"");
  mixer = Assets::Load<AudioMixer>(path);
  name = text.substr(mark + 1);
  if (!mixer->HasGroup(name)) data.Fail("the mixer has no group \"" + name + "\"");
}

void AudioSource::Describe(Fields& f) {
  f("clip", clip_);
  f("volume", volume);
  f("pitch", pitch);
  f("loop", loop);
  f("mute", mute);
  f("output", output);
  f("spatialBlend", spatialBlend);
  f("minDistance", minDistance);
  f("maxDistance", maxDistance);
  f("playOnEnabled", playOnEnabled);
}

void AudioSource::OnEnabled() {
  Roster<AudioSource>::Add(*this);
  if (playOnEnabled) Play();
}

void AudioSource::OnDisabled() {
  Roster<AudioSource>::Remove(*this);
  Stop();
}

// Another clip also drops the start time, which belonged to the old one; one-shots play on.
void AudioSource::SetClip(std::shared_ptr<AudioClip> clip) {
  if (clip == clip_) return;
  clip_ = std::move(clip);
  main_.reset();
  startTime_ = 0;
}

std::optional<AudioSource::Playback> AudioSource::Begin(const std::shared_ptr<AudioClip>& clip) const {
  // Not IsRunning: a component may play a source of its own tree that wakes just after it.
  if (!clip || !Enabled() || !Object().ActiveInHierarchy() || clip->Length() <= 0) return std::nullopt;
  return Playback{.voice = {.id = NewVoiceId(), .file = clip->File()}, .length = clip->Length(), .pitch = pitch};
}

// A refused Begin still drops the old playback but leaves startTime_ for a later Play. A start
// time serves once: the exchange puts it back to 0.
void AudioSource::PlayDelayed(float seconds) {
  main_ = Begin(clip_);
  if (!main_) return;
  main_->delay = seconds;
  main_->voice.position = std::exchange(startTime_, 0);
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& clip, float volumeScale) {
  if (auto playback = Begin(clip)) oneShots_.emplace_back(std::move(*playback)).volumeScale = volumeScale;
}

void AudioSource::Stop() {
  main_.reset();
  oneShots_.clear();
  startTime_ = 0;
}

bool AudioSource::IsPlaying() const {
  return (main_ && !main_->Ended()) || !std::ranges::all_of(oneShots_, &Playback::Ended);
}

double AudioSource::Time() const { return main_ && !main_->Ended() ? main_->voice.position : startTime_; }

void AudioSource::SetTime(double seconds) {
  startTime_ = std::clamp(seconds, 0.0, clip_ ? clip_->Length() : 0);
  // A device reads a position just once per id, so a jump needs a new playback. PlayDelayed takes
  // up startTime_ and what is left of the delay.
  if (main_ && !main_->Ended()) PlayDelayed(static_cast<float>(main_->delay));
}

void AudioListener::OnEnabled() { Roster<AudioListener>::Add(*this); }

void AudioListener::OnDisabled() { Roster<AudioListener>::Remove(*this); }

void Audio::SetListenerPaused(bool paused) { AppLocal<AudioState>().listenerPaused = paused; }

bool Audio::IsListenerPaused() { return AppLocal<AudioState>().listenerPaused; }

void Audio::PlayClipAtPoint(const std::shared_ptr<AudioClip>& clip, Vec3 position, float volume) {
  auto& source = SceneObject::Create("One-shot sound").Add<AudioSource>();
  source.Object().SetPosition(position);
  source.spatialBlend = 1;
  // Comes before the routine, which would otherwise find nothing playing and begin its final wait
  // at once.
  source.PlayOneShot(clip, volume);
  source.StartRoutine(DestroyWhenSilent(source));
}

void AudioSystem::Update(AudioDevice& device, bool inBackground) {
  const float seconds = Time::UnscaledDelta();
  const bool paused = inBackground || Audio::IsListenerPaused();
  const AudioListener* listener = nullptr;
  Roster<AudioListener>::ForEach([&](const AudioListener& each) { listener = &each; });

  std::vector<Voice> voices;
  Roster<AudioSource>::ForEach([&](AudioSource& source) {
    if (!source.main_ && source.oneShots_.empty()) return;
    const auto levels = source.output ? source.output.mixer->LevelsOf(source.output.name) : AudioMixer::Levels();
    const Placement placement = PlacementOf(source, listener);
    // A muted voice stays in the list at zero gain and moves on, so unmuting lands where the sound
    // would have been.
    const float gain = source.mute ? 0 : Clamp01(source.volume) * levels.gain * placement.gain;

    // Moves on by what the device has played since the last frame. False once the playback can be forgotten.
    const auto carryOn = [&](AudioSource::Playback& playback, float pitch, bool loop) {
      Voice& voice = playback.voice;
      // Uses the pitch and pause of the last list, which ruled the time just past: 0.02 seconds at
      // pitch 2 move it by 0.04. A playback not yet presented stays at its start.
      if (playback.begun && !voice.paused) voice.position += seconds * voice.pitch;
      if (voice.loop) voice.position = std::fmod(voice.position, playback.length);
      // The lag is real time and the position clip time, hence the factor: a clip of 2 seconds at
      // pitch 2 is forgotten past 2.5.
      if (voice.position > playback.length + kDeviceLagSeconds * voice.pitch) return false;
      if (playback.delay > 0) {
        if (!paused) playback.delay -= seconds;
        return true;
      }
      playback.begun = true;
      voice.gain = gain * Clamp01(playback.volumeScale);
      voice.pitch = std::clamp(pitch * levels.pitch, kMinPitch, kMaxPitch);
      voice.pan = placement.pan;
      // Once past the end, turning loop on does not bring the sound back.
      voice.loop = loop && !playback.Ended();
      // Paused voices are still listed, because the device stops one that is missing.
      voice.paused = paused;
      voices.push_back(voice);
      return true;
    };
    if (source.main_ && !carryOn(*source.main_, source.pitch, source.loop)) source.main_.reset();
    for (auto shot = source.oneShots_.begin(); shot != source.oneShots_.end();) {
      shot = carryOn(*shot, shot->pitch, false) ? std::next(shot) : source.oneShots_.erase(shot);
    }
  });
  device.Present(voices, seconds);
}

}  // namespace Engine
