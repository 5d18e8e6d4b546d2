// The border between the engine's sound and the machine's. The engine alone keeps track of what is playing, in the
// application's time, so the game behaves the same on every device; a device only makes it heard.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Engine {

// One playback of one file.
struct Voice {
  std::uint64_t id = 0;  // never reused
  std::string file;
  double position = 0;  // seconds; a device reads it only when it first sees the id
  float gain = 1;
  float pitch = 1;
  float pan = 0;  // -1 left to 1 right; mono files only
  bool loop = false;
  bool paused = false;
};

class AudioDevice {
 public:
  virtual ~AudioDevice() = default;
  // Once a frame, with everything that should sound from now on: a new id starts, a missing one stops.
  virtual void Present(const std::vector<Voice>& voices, float frameSeconds) = 0;
};

}  // namespace Engine
