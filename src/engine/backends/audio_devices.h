#pragma once

#include <memory>
#include <vector>

#include "engine/audio/audio_device.h"

namespace Engine {

// The machine's default output. Where there is none, one warning and the null device.
std::unique_ptr<AudioDevice> OpenAudioDevice();

class NullAudioDevice final : public AudioDevice {
 public:
  void Present(const std::vector<Voice>&, float) override {}
};

// Mixes as the real device does, but into memory, a frame's worth each frame, and without the limiter that would
// hide an overload.
class LoopbackAudioDevice final : public AudioDevice {
 public:
  static constexpr int kRate = 44100;

  LoopbackAudioDevice();
  ~LoopbackAudioDevice() override;
  void Present(const std::vector<Voice>& voices, float frameSeconds) override;

  // Everything mixed since the last call, as left and right samples in turn; full scale is 1.
  std::vector<float> TakeMix();

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace Engine
