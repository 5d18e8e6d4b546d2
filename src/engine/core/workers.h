// Work that would hold a frame, done on a thread of our own: decoding and scaling pictures from outside. One thread, so
// that the pixels of no more than one large picture are in memory at a time; the work is done in the order given.
// At quit whatever has not begun is dropped, the stop token of what is under way is set, and quitting waits only for
// the step that it is in.
#pragma once

#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <stop_token>

#include "engine/core/task.h"

namespace Engine {

// A result that another thread gives through a std::future, awaited on the main thread: tested now, then once a frame.
template <class T>
Task<T> WhenReady(std::future<T> result) {
  co_await Until([&result] { return result.wait_for(std::chrono::seconds(0)) == std::future_status::ready; });
  if constexpr (std::is_void_v<T>) {
    result.get();
  } else {
    co_return result.get();
  }
}

namespace Workers {

using Work = std::function<void(const std::stop_token&)>;
// Main thread only; the work itself runs on the worker. What it throws is logged, and the worker goes on with the next.
void Post(Work work);

namespace Detail {

// Set once the routine that awaits the work has ended or been stopped: the work is then dropped if it has not begun,
// and its stop token is set if it has.
struct Abandon {
  std::stop_source source;
  ~Abandon() { source.request_stop(); }
};

}  // namespace Detail

// Runs it on the worker, and ends on the main thread at a later frame with its result, or the exception that it threw.
// Its stop token is set at quit, and when the routine that awaits it is stopped; what had not begun by then is dropped.
template <class T>
Task<T> Run(std::function<T(const std::stop_token&)> work) {
  auto job = std::make_shared<std::packaged_task<T(const std::stop_token&)>>(std::move(work));
  std::future<T> result = job->get_future();
  const Detail::Abandon abandon;
  Post([job, awaited = abandon.source](const std::stop_token& quit) mutable {
    if (awaited.stop_requested()) return;
    const std::stop_callback quitting(quit, [&awaited] { awaited.request_stop(); });
    (*job)(awaited.get_token());
  });
  co_return co_await WhenReady(std::move(result));
}

}  // namespace Workers
}  // namespace Engine
