// Bridges between loads, started tasks (both are futures) and routines.
#pragma once

#include <exception>
#include <functional>

#include "engine/engine.h"

namespace BrondelEngine {

namespace TaskExtensions {

// Waits frame by frame, then raises the task's failure, if any. Stopping the routine leaves the task running.
template <class T>
Routine AsRoutine(Future<T> task) {
  while (!task.IsDone()) co_await NextFrame();
  task.Result();
}

// The task's failure goes to the callback or, without one, to the log.
template <class T>
void Forget(Future<T> task, std::function<void(std::exception_ptr)> onException = {}) {
  const auto watch = [](Future<T> watched, std::function<void(std::exception_ptr)> handler) -> Routine {
    try {
      co_await watched;
    } catch (...) {
      if (!handler) throw;
      handler(std::current_exception());
    }
  };
  Engine::Forget(watch(std::move(task), std::move(onException)));
}

template <class T>
Future<T> AsCompletedTask(T obj) {
  Future<T> task;
  task.Complete(std::move(obj));
  return task;
}

}  // namespace TaskExtensions

namespace AsyncOperationExtensions {

// Succeeds when the operation ends, however that ended.
template <class T>
Future<> AsTask(Future<T> asyncOperation) {
  const auto watch = [](Future<T> watched) -> Routine { co_await WhenAny(watched); };
  return Spawn(watch(std::move(asyncOperation)));
}

}  // namespace AsyncOperationExtensions
}  // namespace BrondelEngine
