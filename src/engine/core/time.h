// Frame time and the calendar. Everything here comes from the application's clock, which a test replaces.
#pragma once

#include <chrono>
#include <cstdint>

namespace Engine {

using UtcTime = std::chrono::system_clock::time_point;

namespace Time {

inline constexpr float kFixedDelta = 0.02f;  // the usual fixed step, unless SetFixedDelta says otherwise
inline constexpr float kMaxDelta = 1.0f / 3;

double Now();   // scaled seconds since the start; within a fixed step, that step's time
float Delta();  // scaled seconds of this frame; within a fixed step, that step's length
double UnscaledNow();
float UnscaledDelta();
double RealSinceStartup();  // unlike UnscaledNow, goes on within a frame

float Scale();
void SetScale(float scale);         // at 0 no fixed step runs
float FixedDelta();                 // the length of a fixed step in force, within a step or between them
void SetFixedDelta(float seconds);  // from the next step on; throws unless it is a millisecond or more
int TargetFrameRate();
void SetTargetFrameRate(int framesPerSecond);  // 0 for no cap

int64_t FrameCount();
int64_t FixedStepCount();
bool InFixedStep();
float FixedStepBlend();  // how far this frame lies past the last fixed step, from 0 to 1

UtcTime UtcNow();
std::chrono::seconds LocalOffset();                                   // local time minus UTC
std::chrono::seconds LocalOffsetAt(std::chrono::sys_seconds moment);  // with the summer time of that date

}  // namespace Time

class Clock {
 public:
  virtual ~Clock() = default;
  virtual double Seconds() const = 0;  // since the clock was made
  virtual UtcTime UtcNow() const = 0;
  virtual std::chrono::seconds LocalOffset() const = 0;
  virtual std::chrono::seconds LocalOffsetAt(std::chrono::sys_seconds) const { return LocalOffset(); }
  virtual void AwaitFrame(int targetFrameRate) = 0;  // returns when the next frame is due
};

// For Application, which alone moves time on.
namespace Timekeeper {
void Attach(Clock& clock);
void BeginFrame();
bool BeginFixedStep();  // false when this frame has no further step
void EndFixedStep();
}  // namespace Timekeeper

}  // namespace Engine
