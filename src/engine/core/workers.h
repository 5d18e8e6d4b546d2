// Work that would hold a frame, done on a thread of our own: decoding and scaling pictures from outside. One thread, so
// that the pixels of no more than one large picture are in memory at a time; the work is done in the order given.
// At quit whatever has not begun is dropped, the stop token of what is under way is set, and quitting waits only for
// the step that it is in.
#pragma once

#include <atomic>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <stop_token>

#include "engine/core/task.h"

namespace Engine::Workers {

using Work = std::function<void(const std::stop_token&)>;
void Post(Work work);  // main thread only; the work itself runs on the worker

namespace Detail {

template <class T>
struct Outcome {
  std::optional<T> value;
  std::exception_ptr failure;
  std::atomic<bool> done = false;  // set by the worker once the two above are
};

}  // namespace Detail

// Runs it on the worker, and ends on the main thread at a later frame with its result, or the exception that it threw.
// Awaited by a routine that is stopped at quit, so what was dropped then is never awaited.
template <class T>
Task<T> Run(std::function<T(const std::stop_token&)> work) {
  const auto outcome = std::make_shared<Detail::Outcome<T>>();
  Post([outcome, work = std::move(work)](const std::stop_token& stop) {
    try {
      outcome->value.emplace(work(stop));
    } catch (...) {
      outcome->failure = std::current_exception();
    }
    outcome->done.store(true, std::memory_order_release);
  });
  co_await Until([outcome] { return outcome->done.load(std::memory_order_acquire); });
  if (outcome->failure) std::rethrow_exception(outcome->failure);
  co_return std::move(*outcome->value);
}

}  // namespace Engine::Workers
