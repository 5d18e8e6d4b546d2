/*
 * Runs started routines as fibers kept in one list. Scheduler::Start runs a fiber at once until a
 * Wait suspends it; await_suspend then notes in the current fiber which frame to resume and what
 * it waits for. Each Resume pass picks the fibers that are due, and drops the stopped ones from
 * the list when it is through.
 */
#include "engine/core/task.h"

#include "engine/core/app_local.h"
#include "engine/core/log.h"
#include "engine/core/time.h"

namespace Engine {

// A started routine with the routines nested in it.
struct Fiber {
  Routine root;
  Routine::Handle rootFrame;
  // The frame that a resume enters, which may lie several nested routines below rootFrame.
  std::coroutine_handle<> innermost;
  Wait wait;
  int64_t waitingSinceFrame = 0;
  int64_t waitingSinceStep = 0;
  RefBase owner;
  // Tells a fiber that never had an owner from one whose owner is gone, as owner tests false for
  // both.
  bool owned = false;
  std::string origin;
  bool executing = false;
  bool stopped = false;
};

namespace {

constexpr double kRounding = 1e-6;

struct Fibers {
  std::vector<std::shared_ptr<Fiber>> all;
  Fiber* current = nullptr;
};

// A running frame must not be destroyed, so an executing fiber is only marked, and Resume or
// DueThisFrame calls Stop again once control is back. Otherwise clearing root destroys the outer
// frame and the nested tasks it holds.
void Stop(Fiber& fiber) {
  fiber.stopped = true;
  if (fiber.executing) return;
  fiber.wait = {};
  fiber.root = {};
}

void Resume(Fiber& fiber) {
  Fiber*& current = AppLocal<Fibers>().current;
  // A routine may start another, which runs inside this call, so the outer fiber is put back for
  // its own next wait.
  Fiber* const interrupted = std::exchange(current, &fiber);
  fiber.executing = true;
  fiber.innermost.resume();
  fiber.executing = false;
  current = interrupted;

  const bool ended = fiber.rootFrame.done();
  // Copied out first, because Stop destroys the promise that holds it.
  const std::exception_ptr failure = ended ? fiber.rootFrame.promise().failure : nullptr;
  if (ended || fiber.stopped) Stop(fiber);
  if (failure) Guarded(fiber.origin, [&] { std::rethrow_exception(failure); });
}

bool DueThisFrame(Fiber& fiber) {
  const Wait& wait = fiber.wait;
  // A wait begun in this frame is not met before the next, so even Seconds(0) lasts one frame.
  if (fiber.waitingSinceFrame == Time::FrameCount()) return false;
  switch (wait.kind) {
    case Wait::Kind::Frame: return true;
    case Wait::Kind::ScaledTime: return Time::Now() + kRounding >= wait.deadline;
    case Wait::Kind::RealTime: return Time::UnscaledNow() + kRounding >= wait.deadline;
    case Wait::Kind::Condition: {
      bool met = false;
      fiber.executing = true;  // the condition lives in the fiber, and may stop it
      const bool tested = Guarded(fiber.origin, [&] { met = wait.condition(); });
      fiber.executing = false;
      if (!tested || fiber.stopped) Stop(fiber);
      return met && !fiber.stopped;
    }
    default: return false;
  }
}

template <class Test>
void ResumeWhere(Test due) {
  auto& all = AppLocal<Fibers>().all;
  // Routines started during the pass are appended behind count and wait for a later one. Appending
  // may move the list, hence the index; the fibers themselves stay where they are.
  for (size_t i = 0, count = all.size(); i < count; ++i) {
    Fiber& fiber = *all[i];
    if (fiber.owned && !fiber.owner) Stop(fiber);
    if (!fiber.stopped && due(fiber)) Resume(fiber);
  }
  std::erase_if(all, [](const auto& fiber) { return fiber->stopped; });
}

}  // namespace

void Wait::await_suspend(std::coroutine_handle<> waiter) {
  Fiber& fiber = *AppLocal<Fibers>().current;
  fiber.innermost = waiter;
  fiber.wait = *this;
  fiber.waitingSinceFrame = Time::FrameCount();
  fiber.waitingSinceStep = Time::FixedStepCount();
}

Wait NextFrame() { return {}; }
Wait Seconds(double seconds) { return {Wait::Kind::ScaledTime, Time::Now() + seconds}; }
Wait RealSeconds(double seconds) { return {Wait::Kind::RealTime, Time::UnscaledNow() + seconds}; }
Wait EndOfFrame() { return {Wait::Kind::EndOfFrame}; }
Wait NextFixedStep() { return {Wait::Kind::FixedStep}; }
Wait Until(std::function<bool()> condition) { return {Wait::Kind::Condition, 0, std::move(condition)}; }

bool RoutineHandle::Running() const {
  const auto fiber = fiber_.lock();
  return fiber && !fiber->stopped;
}

void RoutineHandle::Stop() const {
  if (const auto fiber = fiber_.lock()) Engine::Stop(*fiber);
}

Wait RoutineHandle::operator co_await() const {
  return Until([self = *this] { return !self.Running(); });
}

RoutineHandle Scheduler::Start(Routine routine, const Tracked* owner, std::string_view origin) {
  if (!routine) return {};
  const auto fiber = std::make_shared<Fiber>();
  fiber->innermost = fiber->rootFrame = routine.handle_;
  fiber->root = std::move(routine);
  fiber->owner = RefBase(owner);
  fiber->owned = owner != nullptr;
  fiber->origin = origin;
  AppLocal<Fibers>().all.push_back(fiber);
  Resume(*fiber);
  return RoutineHandle(fiber);
}

void Scheduler::StopAllOf(const Tracked* owner) {
  auto& all = AppLocal<Fibers>().all;
  for (size_t i = 0, count = all.size(); i < count; ++i) {
    if (all[i]->owned && all[i]->owner.Target() == owner) Stop(*all[i]);
  }
}

void Scheduler::StopAll() {
  auto& all = AppLocal<Fibers>().all;
  // The size is read anew each time, so a routine started while frames are being destroyed is
  // stopped too.
  for (size_t i = 0; i < all.size(); ++i) Stop(*all[i]);
}

void Scheduler::ResumeFrameWaits() { ResumeWhere(DueThisFrame); }

void Scheduler::ResumeFixedStepWaits() {
  ResumeWhere([](const Fiber& fiber) {
    return fiber.wait.kind == Wait::Kind::FixedStep && fiber.waitingSinceStep != Time::FixedStepCount();
  });
}

void Scheduler::ResumeEndOfFrameWaits() {
  ResumeWhere([](const Fiber& fiber) { return fiber.wait.kind == Wait::Kind::EndOfFrame; });
}

}  // namespace Engine
