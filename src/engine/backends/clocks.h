#pragma once

#include <memory>

#include "engine/core/time.h"

namespace Engine {

std::unique_ptr<Clock> MakeSystemClock();

// Every frame takes the same time and none is waited for, so a run repeats exactly.
class VirtualClock : public Clock {
 public:
  double frameSeconds = 1.0 / 60;
  UtcTime start = std::chrono::sys_days(std::chrono::year(2025) / 6 / 15) + std::chrono::hours(12);
  std::chrono::seconds localOffset{0};

  double Seconds() const override { return seconds_; }
  UtcTime UtcNow() const override {
    return start + std::chrono::duration_cast<UtcTime::duration>(std::chrono::duration<double>(seconds_));
  }
  std::chrono::seconds LocalOffset() const override { return localOffset; }
  void AwaitFrame(int) override { seconds_ += frameSeconds; }

 private:
  double seconds_ = 0;
};

}  // namespace Engine
