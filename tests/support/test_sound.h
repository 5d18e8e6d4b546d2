// Sound for tests: clips of a known tone, and an application whose mix can be measured.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "support/test_app.h"

namespace Engine {
class LoopbackAudioDevice;
}

namespace Testing {

inline constexpr float kToneLevel = 0.25f;
inline constexpr float kToneHertz = 400;

// A mono sine of that level and pitch, as the content file "tone<seconds>.wav".
std::shared_ptr<AudioClip> Tone(TestApp& app, double seconds);

struct Heard {
  float peak = 0, left = 0, right = 0;  // 1 is full scale
  float hertz = 0;                      // of a single tone
  float steepestStep = 0;               // between two samples; a click shows here
};

class HeardApp : public TestApp {
 public:
  explicit HeardApp(Setup setup = {});

  Heard Listen(double seconds);  // runs that long and measures everything mixed since the last call
  Heard Settled();               // the same, of a moment after changes of volume have taken hold

 private:
  LoopbackAudioDevice& Device();
};

}  // namespace Testing
