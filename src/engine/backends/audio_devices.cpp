/*
 * Turns lists of voices into sound through OpenAL. Player keeps a Channel for each voice id: a new
 * id loads its file, a listed one follows its voice, and a missing one is muted and then removed.
 * SpeakerDevice runs its Player on a separate thread, to which Present just passes the latest
 * list; LoopbackAudioDevice plays and renders within Present, into memory. OpenAudioDevice falls
 * back to a NullAudioDevice when no sound device opens.
 */
#include "engine/backends/audio_devices.h"

#define AL_ALEXT_PROTOTYPES
#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <thread>
#include <utility>

#include "engine/audio/sound_file.h"
#include "engine/core/log.h"

namespace Engine {
namespace {

// Files up to this long are decoded once and kept; longer ones are streamed.
constexpr double kKeptSeconds = 4;
constexpr double kChunkSeconds = 0.25;
// Four chunks of 0.25 seconds hold one second at pitch 1, or a third of one at pitch 3, while Feed
// waits at most about 50 milliseconds between rounds.
constexpr int kQueuedChunks = 4;
// Cutting a wave off clicks, so a stopped voice is muted, which OpenAL ramps, and removed after this long.
constexpr float kReleaseSeconds = 0.1f;
// OpenAL shares a mono voice out between the speakers; this makes it as loud as the same sound in a stereo file.
constexpr float kMonoGain = 1.679f;

using DeviceHandle = std::unique_ptr<ALCdevice, ALCboolean (*)(ALCdevice*)>;
using ContextHandle = std::unique_ptr<ALCcontext, void (*)(ALCcontext*)>;

// Owns one OpenAL buffer, into which the samples are copied. Making and deleting it need a current
// context, and OpenAL refuses to delete it while a source still holds it.
class Buffer {
 public:
  Buffer(const SoundFile& file, const std::vector<float>& samples) : mono(file.Channels() == 1) {
    alGenBuffers(1, &name);
    alBufferData(name, mono ? AL_FORMAT_MONO_FLOAT32 : AL_FORMAT_STEREO_FLOAT32, samples.data(),
                 static_cast<ALsizei>(samples.size() * sizeof(float)), file.Rate());
  }
  Buffer(const Buffer&) = delete;
  ~Buffer() { alDeleteBuffers(1, &name); }

  ALuint name = 0;
  const bool mono;
};

using KeptBuffers = std::map<std::string, Buffer>;

// The OpenAL source that plays one voice.
class Channel {
 public:
  Channel() {
    alGenSources(1, &source_);
    alSourcei(source_, AL_SOURCE_RELATIVE, AL_TRUE);
    alSourcei(source_, AL_DIRECT_CHANNELS_SOFT, AL_TRUE);
    // The default maximum of 1 would cap the boost for mono.
    alSourcef(source_, AL_MAX_GAIN, kMonoGain);
  }
  Channel(const Channel&) = delete;
  ~Channel() { alDeleteSources(1, &source_); }

  // Runs once for a voice. A long file gets a reader of the channel's own; a short one is decoded
  // into kept, where later voices of the same file find it.
  void Load(const Voice& voice, KeptBuffers& kept) {
    auto found = kept.find(voice.file);
    if (found == kept.end()) {
      SoundFile file(voice.file);
      if (file.Seconds() > kKeptSeconds) {
        if (voice.position > 0) file.Seek(voice.position);
        mono_ = file.Channels() == 1;
        stream_ = std::move(file);
        return;
      }
      found = kept.try_emplace(voice.file, file, file.Read(file.Seconds())).first;
    }
    mono_ = found->second.mono;
    alSourcei(source_, AL_BUFFER, static_cast<ALint>(found->second.name));
    alSourcef(source_, AL_SEC_OFFSET, static_cast<float>(voice.position));
  }

  void Follow(const Voice& voice) {
    // Half a radian off centre is where a speaker stands.
    const float angle = voice.pan * 0.5f;
    // Straight ahead is -z: pan 0 gives (0, 0, -1) and pan 1 about (0.48, 0, -0.88).
    alSource3f(source_, AL_POSITION, std::sin(angle), 0, -std::cos(angle));
    alSourcef(source_, AL_GAIN, voice.gain * (mono_ ? kMonoGain : 1));
    alSourcef(source_, AL_PITCH, voice.pitch);
    // A stream loops in its reader; looping the source would repeat the queued chunks and never
    // free them.
    alSourcei(source_, AL_LOOPING, voice.loop && !stream_);
    // Comes before the state is read: a stream that ran dry is rewound to AL_INITIAL here and
    // started again below.
    if (stream_) Refill(voice.loop);

    const ALint state = Get(AL_SOURCE_STATE);
    if (voice.paused && state == AL_PLAYING) alSourcePause(source_);
    // AL_STOPPED is left alone, so a kept sound that has played out does not start over while its
    // voice is still listed.
    if (!voice.paused && (state == AL_INITIAL || state == AL_PAUSED)) alSourcePlay(source_);
  }

  // True once the channel can be removed without a click.
  bool Release(float seconds) {
    alSourcef(source_, AL_GAIN, 0);
    // Compares the time before this call, so the first call answers false however long the step,
    // and the mute can take effect. In steps of 0.06 seconds it compares 0, 0.06 and 0.12, and the
    // third call is true.
    return std::exchange(releasing_, releasing_ + seconds) > kReleaseSeconds;
  }

 private:
  ALint Get(ALenum what) const {
    ALint value = 0;
    alGetSourcei(source_, what, &value);
    return value;
  }

  void Refill(bool loop) {
    if (Get(AL_SOURCE_STATE) == AL_STOPPED) {
      // It has run dry: begin again with an empty queue.
      alSourceRewind(source_);
      // Detaches the buffers, which clear could not delete otherwise.
      alSourcei(source_, AL_BUFFER, 0);
      queue_.clear();
    }
    for (ALint played = Get(AL_BUFFERS_PROCESSED); played > 0; --played) {
      ALuint name = 0;
      // OpenAL hands back the oldest buffer first, which is the front of queue_. It must be off
      // the source before pop_front deletes it.
      alSourceUnqueueBuffers(source_, 1, &name);
      queue_.pop_front();
    }
    while (queue_.size() < kQueuedChunks) {
      const std::vector<float> samples = stream_->Read(kChunkSeconds, loop);
      if (samples.empty()) break;
      alSourceQueueBuffers(source_, 1, &queue_.emplace_back(*stream_, samples).name);
    }
  }

  ALuint source_ = 0;
  bool mono_ = true;
  std::optional<SoundFile> stream_;
  std::deque<Buffer> queue_;
  float releasing_ = 0;
};

// Makes an OpenAL device play a list of voices. Used by one thread at a time.
class Player {
 public:
  Player(DeviceHandle opened, const ALCint* attributes)
      : device_(std::move(opened)),
        context_(device_ ? alcCreateContext(device_.get(), attributes) : nullptr, alcDestroyContext) {
    if (!context_) throw std::runtime_error("No sound device could be opened");
  }
  ~Player() {
    // Deleting sources and buffers needs the context. Channels go first, since they may still hold
    // kept buffers.
    const Current current(*this);
    channels_.clear();
    kept_.clear();
  }

  ALCdevice* Device() const { return device_.get(); }

  void Play(const std::vector<Voice>& voices, float seconds) {
    const Current current(*this);
    for (auto entry = channels_.begin(); entry != channels_.end();) {
      const bool wanted = std::ranges::count(voices, entry->first, &Voice::id) > 0;
      entry = !wanted && entry->second.Release(seconds) ? channels_.erase(entry) : std::next(entry);
    }
    for (const Voice& voice : voices) {
      auto [entry, isNew] = channels_.try_emplace(voice.id);
      try {
        // After a failure the channel stays, empty, so the same id is not loaded and logged again
        // each round.
        if (isNew) entry->second.Load(voice, kept_);
      } catch (const std::exception& failure) {
        Log::Error(failure.what());
      }
      entry->second.Follow(voice);
    }
  }

 private:
  // Sets the context for this thread alone, so players on different threads do not disturb each
  // other.
  struct Current {
    explicit Current(const Player& player) { alcSetThreadContext(player.context_.get()); }
    ~Current() { alcSetThreadContext(nullptr); }
  };

  // Declared before the context, which is thus destroyed first, as OpenAL requires before a device
  // is closed.
  DeviceHandle device_;
  ContextHandle context_;
  KeptBuffers kept_;
  std::map<std::uint64_t, Channel> channels_;
};

// Decodes on a thread of its own: no frame waits for a file, and a long frame leaves no gap in the music.
class SpeakerDevice final : public AudioDevice {
 public:
  explicit SpeakerDevice(DeviceHandle device)
      : player_(std::move(device), nullptr), feeder_([this](std::stop_token stop) { Feed(stop); }) {}

  // Replaces a list that the feeder has not taken yet. The frame time goes unused, as Feed
  // measures its own.
  void Present(const std::vector<Voice>& voices, float) override {
    std::unique_lock lock(mutex_);
    latest_ = voices;
    changed_ = true;
    lock.unlock();
    wake_.notify_one();
  }

 private:
  void Feed(const std::stop_token& stop) {
    using Clock = std::chrono::steady_clock;
    std::vector<Voice> voices;
    Clock::time_point last = Clock::now();
    std::unique_lock lock(mutex_);
    while (!stop.stop_requested()) {
      // Wakes for a new list or a stop, and after 50 milliseconds anyway, so that streams are
      // refilled and releases finish during a long frame.
      wake_.wait_for(lock, stop, std::chrono::milliseconds(50), [this] { return changed_; });
      if (std::exchange(changed_, false)) voices.swap(latest_);
      // Play runs unlocked, so Present does not wait for decoding.
      lock.unlock();
      const Clock::time_point now = Clock::now();
      player_.Play(voices, std::chrono::duration<float>(now - std::exchange(last, now)).count());
      lock.lock();
    }
  }

  Player player_;
  std::mutex mutex_;
  std::condition_variable_any wake_;
  std::vector<Voice> latest_;
  bool changed_ = false;
  // Declared last: the thread starts once the other members exist, and is stopped and joined
  // before they go.
  std::jthread feeder_;
};

// OpenAL and the sound systems beneath it print a screenful when they find no card.
class SilencedStandardError {
 public:
  SilencedStandardError() : saved_(dup(STDERR_FILENO)) {
    const int nowhere = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (saved_ >= 0) dup2(nowhere, STDERR_FILENO);
    close(nowhere);
  }
  ~SilencedStandardError() {
    dup2(saved_, STDERR_FILENO);
    close(saved_);
  }

 private:
  int saved_;
};

}  // namespace

std::unique_ptr<AudioDevice> OpenAudioDevice() {
  try {
    // Leaves scope before the handler runs, so standard error is back when the warning is logged.
    const SilencedStandardError quiet;
    return std::make_unique<SpeakerDevice>(DeviceHandle(alcOpenDevice(nullptr), alcCloseDevice));
  } catch (const std::runtime_error& failure) {
    Log::Warning("{}; the game runs without sound.", failure.what());
    return std::make_unique<NullAudioDevice>();
  }
}

struct LoopbackAudioDevice::State {
  static constexpr ALCint kFormat[] = {ALC_FREQUENCY,
                                       kRate,
                                       ALC_FORMAT_CHANNELS_SOFT,
                                       ALC_STEREO_SOFT,
                                       ALC_FORMAT_TYPE_SOFT,
                                       ALC_FLOAT_SOFT,
                                       ALC_OUTPUT_LIMITER_SOFT,
                                       ALC_FALSE,
                                       0};

  Player player{DeviceHandle(alcLoopbackOpenDeviceSOFT(nullptr), alcCloseDevice), kFormat};
  std::vector<float> mix;
  double framesOwed = 0;
};

LoopbackAudioDevice::LoopbackAudioDevice() : state_(std::make_unique<State>()) {}

LoopbackAudioDevice::~LoopbackAudioDevice() = default;

void LoopbackAudioDevice::Present(const std::vector<Voice>& voices, float frameSeconds) {
  state_->player.Play(voices, frameSeconds);
  state_->framesOwed += static_cast<double>(frameSeconds) * kRate;
  // Renders whole frames and carries the rest over: 735.5 owed gives 735 now and leaves 0.5 for
  // the next call, so rounding does not add up.
  const auto frames = static_cast<ALCsizei>(state_->framesOwed);
  state_->framesOwed -= frames;
  const std::size_t start = state_->mix.size();
  state_->mix.resize(start + 2 * static_cast<std::size_t>(frames));
  alcRenderSamplesSOFT(state_->player.Device(), state_->mix.data() + start, frames);
}

std::vector<float> LoopbackAudioDevice::TakeMix() { return std::exchange(state_->mix, {}); }

}  // namespace Engine
