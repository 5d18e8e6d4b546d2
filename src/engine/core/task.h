// Routines and tasks: coroutines that the frame loop resumes.
//
//   Routine Door::Open(float delay) {      // take arguments by value; never make a capturing lambda a coroutine
//     co_await Seconds(delay);
//     co_await Swing();                    // a nested routine; its end resumes us in the same frame
//   }
//
// Calling a coroutine only makes it. It runs once it is awaited or started: by Component::StartRoutine, which owns it,
// or by Spawn or Forget, ownerless. Starting runs it at once, up to its first wait.
#pragma once

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "engine/core/ref.h"

namespace Engine {

// What a coroutine waits for. Made by the functions below.
struct [[nodiscard]] Wait {
  enum class Kind { Frame, ScaledTime, RealTime, EndOfFrame, FixedStep, Condition };
  Kind kind = Kind::Frame;
  double deadline = 0;
  std::function<bool()> condition;

  bool await_ready() const { return kind == Kind::Condition && condition(); }
  void await_suspend(std::coroutine_handle<> waiter);
  void await_resume() const {}
};

Wait NextFrame();
Wait Seconds(double seconds);      // of scaled time; lasts at least into the next frame
Wait RealSeconds(double seconds);  // the same, whatever the time scale
Wait EndOfFrame();                 // after drawing
Wait NextFixedStep();
Wait Until(std::function<bool()> condition);  // tested now, then once a frame

namespace Detail {

template <class T>
using Stored = std::conditional_t<std::is_void_v<T>, std::monostate, T>;

template <class T>
struct Outcome {
  std::optional<Stored<T>> value;
  std::exception_ptr failure;
};

template <class T>
struct Returns : Outcome<T> {
  void return_value(T result) { this->value = std::move(result); }
};
template <>
struct Returns<void> : Outcome<void> {
  void return_void() { value.emplace(); }
};

}  // namespace Detail

// A coroutine with a result. An empty one stands for "nothing to wait for". An exception reaches whoever awaits it.
template <class T = void>
class [[nodiscard]] Task {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  struct promise_type : Detail::Returns<T> {
    std::coroutine_handle<> caller = std::noop_coroutine();

    struct ResumeCaller : std::suspend_always {
      std::coroutine_handle<> await_suspend(Handle self) noexcept { return self.promise().caller; }
    };
    Task get_return_object() { return Task(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() { return {}; }
    ResumeCaller final_suspend() noexcept { return {}; }
    void unhandled_exception() { this->failure = std::current_exception(); }
  };

  Task() = default;
  Task(Task&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Task& operator=(Task other) noexcept {
    std::swap(handle_, other.handle_);
    return *this;
  }
  ~Task() {
    if (handle_) handle_.destroy();
  }

  explicit operator bool() const { return static_cast<bool>(handle_); }

  bool await_ready() const { return !handle_; }
  std::coroutine_handle<> await_suspend(std::coroutine_handle<> caller) {
    handle_.promise().caller = caller;
    return handle_;
  }
  T await_resume() {
    if (handle_ && handle_.promise().failure) std::rethrow_exception(handle_.promise().failure);
    if constexpr (!std::is_void_v<T>) return std::move(*handle_.promise().value);
  }

 private:
  friend class Scheduler;
  explicit Task(Handle handle) : handle_(handle) {}
  Handle handle_;
};

using Routine = Task<void>;

struct Fiber;

// A started routine. Awaiting it waits until it has ended or been stopped.
class RoutineHandle {
 public:
  RoutineHandle() = default;
  explicit RoutineHandle(std::weak_ptr<Fiber> fiber) : fiber_(std::move(fiber)) {}

  bool Running() const;
  explicit operator bool() const { return Running(); }
  void Stop() const;  // a routine that stops itself runs on to its next wait
  Wait operator co_await() const;

 private:
  std::weak_ptr<Fiber> fiber_;
};

// Resumes all coroutines. Game code uses Component::StartRoutine, Spawn and Forget instead.
class Scheduler {
 public:
  static RoutineHandle Start(Routine routine, const Tracked* owner, std::string_view origin);
  static void StopAllOf(const Tracked* owner);
  static void StopAll();
  static void ResumeFrameWaits();
  static void ResumeFixedStepWaits();
  static void ResumeEndOfFrameWaits();
};

// A result that comes later: of a spawned task, a load or a request. Copies share it; any number may await it.
template <class T = void>
class Future {
 public:
  bool IsDone() const { return state_->value || state_->failure; }
  bool HasFailed() const { return static_cast<bool>(state_->failure); }
  float Progress() const { return IsDone() ? 1 : state_->progress; }
  // Throws the failure, if that is how it ended.
  T Result() const {
    if (state_->failure) std::rethrow_exception(state_->failure);
    if constexpr (!std::is_void_v<T>) return state_->value.value();
  }

  // For whoever produces the result.
  void Complete(Detail::Stored<T> value = {}) const { state_->value = std::move(value); }
  void Fail(std::exception_ptr failure) const { state_->failure = std::move(failure); }
  void SetProgress(float progress) const { state_->progress = progress; }

  bool await_ready() const { return IsDone(); }
  void await_suspend(std::coroutine_handle<> waiter) const {
    Until([self = *this] { return self.IsDone(); }).await_suspend(waiter);
  }
  T await_resume() const { return Result(); }

 private:
  struct State : Detail::Outcome<T> {
    float progress = 0;
  };
  std::shared_ptr<State> state_ = std::make_shared<State>();
};

namespace Detail {

template <class T>
Routine Fulfil(Task<T> task, Future<T> future) {
  try {
    if constexpr (std::is_void_v<T>) {
      co_await task;
      future.Complete();
    } else {
      future.Complete(co_await task);
    }
  } catch (...) {
    future.Fail(std::current_exception());
  }
}

template <class T>
Routine Discard(Task<T> task) {
  co_await task;
}

}  // namespace Detail

// Starts a task that nobody owns. Its result or failure goes to the future.
template <class T>
[[nodiscard]] Future<T> Spawn(Task<T> task) {
  Future<T> future;
  Scheduler::Start(Detail::Fulfil(std::move(task), future), nullptr, "a task");
  return future;
}

// Starts a task that nobody owns or awaits. A failure ends in the log.
template <class T>
void Forget(Task<T> task, std::string_view origin = "a task") {
  Scheduler::Start(Detail::Discard(std::move(task)), nullptr, origin);
}

// Waits for all of them, then throws the first failure, if any.
template <class T>
Task<> WhenAll(std::vector<Future<T>> futures) {
  for (const auto& future : futures) co_await Until([&future] { return future.IsDone(); });
  for (const auto& future : futures) future.Result();
}

// Gives the index of the first that is done.
template <class... T>
Task<int> WhenAny(Future<T>... futures) {
  for (;;) {
    int index = 0;
    for (const bool done : {futures.IsDone()...}) {
      if (done) co_return index;
      ++index;
    }
    co_await NextFrame();
  }
}

}  // namespace Engine
