/*
 * Moves scaled and unscaled time on once a frame and decides which fixed steps fit into it. Attach
 * must come first, since BeginFrame reads the clock through its pointer. After BeginFrame,
 * BeginFixedStep returns true for each step that is due, and EndFixedStep closes it; between the
 * two, Now and Delta answer for the step instead of the frame.
 */
#include "engine/core/time.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/core/app_local.h"

namespace Engine {
namespace {

constexpr double kRounding = 1e-9;

struct TimeState {
  Clock* clock = nullptr;
  double lastReading = 0;
  double now = 0;
  double unscaledNow = 0;
  float delta = 0;
  float unscaledDelta = 0;
  float scale = 1;
  int targetFrameRate = 60;
  int64_t frames = 0;
  int64_t steps = 0;
  double step = 0.02;
  double stepOrigin = 0;  // where step 0 would lie, had all steps been this long
  bool inFixedStep = false;

  double StepTime() const { return stepOrigin + static_cast<double>(steps) * step; }
};

TimeState& State() { return AppLocal<TimeState>(); }

}  // namespace

namespace Time {

double Now() { return State().inFixedStep ? State().StepTime() : State().now; }
float Delta() { return State().inFixedStep ? static_cast<float>(State().step) : State().delta; }
double UnscaledNow() { return State().unscaledNow; }
float UnscaledDelta() { return State().unscaledDelta; }
double RealSinceStartup() { return State().clock ? State().clock->Seconds() : 0; }

float Scale() { return State().scale; }
void SetScale(float scale) { State().scale = std::max(scale, 0.0f); }

float FixedDelta() { return static_cast<float>(State().step); }

void SetFixedDelta(float seconds) {
  // Written as a negation so that NaN is refused as well.
  if (!(seconds >= 0.001f)) throw std::invalid_argument("a fixed step must last a millisecond or more");
  TimeState& time = State();
  const double step = std::round(seconds * 1e6) / 1e6;  // 0.02f is not quite 0.02
  // Shifts the origin so that StepTime does not jump. After 100 steps of 0.02 it is 2.0; with a
  // new step of 0.01 the origin becomes 1.0, and 1.0 + 100 * 0.01 is 2.0 again.
  time.stepOrigin += static_cast<double>(time.steps) * (time.step - step);
  time.step = step;
}

int TargetFrameRate() { return State().targetFrameRate; }
void SetTargetFrameRate(int framesPerSecond) { State().targetFrameRate = framesPerSecond; }

int64_t FrameCount() { return State().frames; }
int64_t FixedStepCount() { return State().steps; }
bool InFixedStep() { return State().inFixedStep; }
float FixedStepBlend() {
  // With now at 1.03, the last step at 1.02 and steps of 0.02, this gives 0.5.
  return static_cast<float>(std::clamp((State().now - State().StepTime()) / State().step, 0.0, 1.0));
}

UtcTime UtcNow() { return State().clock ? State().clock->UtcNow() : std::chrono::system_clock::now(); }
std::chrono::seconds LocalOffset() { return State().clock ? State().clock->LocalOffset() : std::chrono::seconds(0); }
std::chrono::seconds LocalOffsetAt(std::chrono::sys_seconds moment) {
  return State().clock ? State().clock->LocalOffsetAt(moment) : std::chrono::seconds(0);
}

}  // namespace Time

namespace Timekeeper {

void Attach(Clock& clock) {
  State() = {};
  State().clock = &clock;
  State().lastReading = clock.Seconds();
}

void BeginFrame() {
  TimeState& time = State();
  const double reading = time.clock->Seconds();
  // A stall of two seconds moves time on by a third of a second. The rest is dropped, as
  // lastReading takes the full reading.
  const double elapsed = std::min<double>(reading - time.lastReading, Time::kMaxDelta);
  time.lastReading = reading;
  time.unscaledNow += elapsed;
  time.unscaledDelta = static_cast<float>(elapsed);
  time.now += elapsed * time.scale;
  time.delta = static_cast<float>(elapsed * time.scale);
  ++time.frames;
}

bool BeginFixedStep() {
  TimeState& time = State();
  // With steps of 0.02 and now at 0.05, the steps at 0.02 and 0.04 run, and the one at 0.06 is
  // left for a later frame.
  if (time.scale == 0 || time.StepTime() + time.step > time.now + kRounding) return false;
  ++time.steps;
  time.inFixedStep = true;
  return true;
}

void EndFixedStep() { State().inFixedStep = false; }

}  // namespace Timekeeper
}  // namespace Engine
