/*
 * Makes a tone as a WAV file in the test's content and measures what the app plays, through a
 * loopback audio device. Listen runs frames for a while, takes the mix that the device gathered
 * and reduces it to levels, steepest step and pitch.
 */
#include "support/test_sound.h"

#include <fmt/core.h>

#include "engine/backends/audio_devices.h"

namespace Testing {

std::shared_ptr<AudioClip> Tone(TestApp& app, double seconds) {
  constexpr int kRate = 16000;
  const auto frames = static_cast<int>(std::lround(seconds * kRate));
  std::string wave;
  const auto put = [&](int value, int bytes) {
    // Lowest byte first, as WAV wants it: 16000 in two bytes is 0x80, 0x3e.
    for (int i = 0; i < bytes; ++i) wave += static_cast<char>(value >> (8 * i));
  };
  wave += "RIFF";
  // The size counts what follows it: 36 bytes of headers and two per sample, so 32,036 for one
  // second.
  put(36 + 2 * frames, 4);
  wave += "WAVEfmt ";
  for (const auto& [value, bytes] : {std::pair{16, 4}, {1, 2}, {1, 2}, {kRate, 4}, {2 * kRate, 4}, {2, 2}, {16, 2}})
    put(value, bytes);
  wave += "data";
  put(2 * frames, 4);
  for (int i = 0; i < frames; ++i)
    put(static_cast<int>(32767 * kToneLevel * std::sin(2.0 * kPi * kToneHertz * i / kRate)), 2);

  const std::string path = fmt::format("tone{}.wav", seconds);
  app.WriteContent(path, wave);
  return Assets::Load<AudioClip>(path);
}

HeardApp::HeardApp(Setup setup)
    : TestApp([setup](AppOptions& options, Backends& backends) {
        backends.audio = std::make_unique<LoopbackAudioDevice>();
        if (setup) setup(options, backends);
      }) {}

LoopbackAudioDevice& HeardApp::Device() {
  // The cast is unchecked, so a setup must leave the loopback device in place.
  return static_cast<LoopbackAudioDevice&>(*Application::Current().GetBackends().audio);
}

Heard HeardApp::Listen(double seconds) {
  RunFor(seconds);
  const std::vector<float> mix = Device().TakeMix();
  Heard heard;
  int cycles = 0;
  // Samples alternate left and right, so i - 2 is the left sample of the frame before.
  for (size_t i = 2; i < mix.size(); i += 2) {
    heard.left = std::max(heard.left, std::abs(mix[i]));
    heard.right = std::max(heard.right, std::abs(mix[i + 1]));
    heard.steepestStep = std::max(heard.steepestStep, std::abs(mix[i] - mix[i - 2]));
    cycles += mix[i - 2] < 0 && mix[i] >= 0;
  }
  heard.peak = std::max(heard.left, heard.right);
  // Two floats make a frame, hence the factor 2: 88 rising crossings in 0.2 s give 440 Hz.
  heard.hertz = 2.0f * static_cast<float>(cycles) * LoopbackAudioDevice::kRate / static_cast<float>(mix.size());
  return heard;
}

Heard HeardApp::Settled() {
  // This result is dropped, to keep the onset of a sound out of the measurement.
  Listen(0.05);
  return Listen(0.2);
}

}  // namespace Testing
