#include "engine/backends/clocks.h"

#include <ctime>
#include <thread>

namespace Engine {
namespace {

class SystemClock : public Clock {
 public:
  double Seconds() const override { return std::chrono::duration<double>(Steady::now() - start_).count(); }
  UtcTime UtcNow() const override { return std::chrono::system_clock::now(); }

  std::chrono::seconds LocalOffset() const override {
    return LocalOffsetAt(std::chrono::floor<std::chrono::seconds>(UtcNow()));
  }
  std::chrono::seconds LocalOffsetAt(std::chrono::sys_seconds moment) const override {
    const std::time_t time = moment.time_since_epoch().count();
    std::tm local{};
    localtime_r(&time, &local);
    return std::chrono::seconds(local.tm_gmtoff);
  }

  // Frames keep to a schedule, so waking late once does not lower the rate, and a display that paces them slightly
  // slower is not slept on as well.
  void AwaitFrame(int targetFrameRate) override {
    if (targetFrameRate <= 0) return;
    const auto period = std::chrono::nanoseconds(1'000'000'000 / targetFrameRate);
    std::this_thread::sleep_until(due_);
    due_ = std::max(due_, Steady::now() - period / 2) + period;
  }

 private:
  using Steady = std::chrono::steady_clock;
  Steady::time_point start_ = Steady::now();
  Steady::time_point due_ = start_;
};

}  // namespace

std::unique_ptr<Clock> MakeSystemClock() { return std::make_unique<SystemClock>(); }

}  // namespace Engine
