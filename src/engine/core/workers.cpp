#include "engine/core/workers.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "engine/core/app_local.h"

namespace Engine::Workers {
namespace {

// Made on first use, on the main thread, and joined with the application's other statics.
class Worker {
 public:
  ~Worker() {
    if (!thread_.joinable()) return;
    {
      const std::lock_guard lock(mutex_);
      waiting_.clear();
    }
    thread_.request_stop();
    wake_.notify_all();
    thread_.join();
  }

  void Post(Work work) {
    if (!thread_.joinable()) thread_ = std::jthread([this](const std::stop_token& stop) { Serve(stop); });
    {
      const std::lock_guard lock(mutex_);
      waiting_.push_back(std::move(work));
    }
    wake_.notify_one();
  }

 private:
  void Serve(const std::stop_token& stop) {
    for (;;) {
      Work work;
      {
        std::unique_lock lock(mutex_);
        wake_.wait(lock, [&] { return stop.stop_requested() || !waiting_.empty(); });
        if (stop.stop_requested()) return;
        work = std::move(waiting_.front());
        waiting_.pop_front();
      }
      work(stop);
    }
  }

  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<Work> waiting_;
  std::jthread thread_;  // last, so that it is joined before the rest goes
};

}  // namespace

void Post(Work work) { AppLocal<Worker>().Post(std::move(work)); }

}  // namespace Engine::Workers
