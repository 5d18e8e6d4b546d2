#include "engine/core/workers.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "engine/core/app_local.h"
#include "engine/core/log.h"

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
    // The worker's wait is ended by the stop token itself, which is tested and woken under the wait's own lock: a stop
    // that comes between the worker's test of its queue and its wait is not missed.
    thread_.request_stop();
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
        if (!wake_.wait(lock, stop, [&] { return !waiting_.empty(); }) || stop.stop_requested()) return;
        work = std::move(waiting_.front());
        waiting_.pop_front();
      }
      Guarded("a job on the worker", [&] { work(stop); });
    }
  }

  std::mutex mutex_;
  std::condition_variable_any wake_;
  std::deque<Work> waiting_;
  std::jthread thread_;  // last, so that it is joined before the rest goes
};

}  // namespace

void Post(Work work) { AppLocal<Worker>().Post(std::move(work)); }

}  // namespace Engine::Workers
