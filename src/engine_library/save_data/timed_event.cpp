/*
 * Measures a countdown from time stamps instead of adding up frames: what remains is Duration less
 * the time since StartTimeUtc. Create launches Resume, which loads the stored fields and sets a
 * watcher going for an unfinished event. The watcher looks once a frame and calls Complete at
 * zero. Operations that change the state end with Save, which updates the slot in memory.
 */
#include "engine_library/save_data/timed_event.h"

#include "engine_library/save_data/save_data.h"
#include "engine_library/trusted_clock.h"

namespace BrondelEngine {
namespace {

using namespace std::chrono_literals;

// [d.]hh:mm:ss[.fffffff]
std::string InFull(TimeSpan span) {
  // A span of 26 hours, 3 minutes and 4.5 seconds gives "1.02:03:04.5000000"; the day and the
  // fraction are left out when they are zero.
  return (span >= 24h ? fmt::format("{}.", span / 24h) : "") + TimeSpanExtensions::ToHms(span % 24h) +
         (span % 1s != 0s ? fmt::format(".{:07}", (span % 1s).count()) : "");
}

const char* Word(bool flag) { return flag ? "True" : "False"; }

}  // namespace

std::shared_ptr<TimedEvent> TimedEvent::Create(std::string eventId, TimeSpan duration, OnEventComplete onCompleted) {
  const auto event = std::make_shared<TimedEvent>(Private());
  event->EventId = std::move(eventId);
  event->Duration = duration;
  event->OnCompleted = std::move(onCompleted);
  // The fields must be set by now: Resume needs EventId for the entry names, and an event that ran
  // out while the application was closed calls OnCompleted at once.
  Forget(Resume(event), "a timed event");
  return event;
}

void TimedEvent::MarkFields(SaveData::SaveFields& save) {
  save("id", EventId);
  save("startTimeUtc", StartTimeUtc);
  save("completed", HasCompleted);
  save("paused", Paused);
  save("pausedAtUtc", PausedAtUtc);
}

Task<> TimedEvent::Resume(std::shared_ptr<TimedEvent> self) {
  // Without stored entries the event stays as it is and waits for Start.
  if (!co_await SaveableExtensions::Load(*self)) co_return;
  Log::Info("[TimedEvent]  loaded {}, Paused={}, HasCompleted={}, time remaining={}", self->Id(), Word(self->Paused),
            Word(self->HasCompleted), InFull(self->GetRemaining()));
  // What was loaded replaces an early Start, whose watcher must not call back a second time.
  self->IsRunning = false;
  if (self->HasCompleted) co_return;
  self->StartWatcher();
  self->Save();
}

Task<> TimedEvent::Watch(std::shared_ptr<TimedEvent> self) {
  // Each watcher takes the next number. If Start began watcher 1 and Resume then begins watcher 2,
  // the first sees the changed count at its next look and ends without completing.
  const int number = ++self->watchers_;
  const auto stopped = [&] { return !self->IsRunning || self->watchers_ != number; };
  while (!stopped() && !self->IsComplete()) co_await NextFrame();
  // The loop also ends for a watcher that was stopped or replaced, so this asks again.
  if (!stopped()) self->Complete();
}

void TimedEvent::StartWatcher() {
  if (std::exchange(IsRunning, true)) return;
  Forget(Watch(std::static_pointer_cast<TimedEvent>(shared_from_this())), "a timed event");
}

void TimedEvent::Complete() {
  IsRunning = false;
  HasCompleted = true;
  // The flags are set before the call, so the callback sees a finished event and may call Start
  // for another round. The Save after it stores whatever state the callback left.
  if (OnCompleted) OnCompleted(EventId);
  Save();
}

void TimedEvent::Start() {
  if (IsRunning) return;
  HasCompleted = Paused = false;
  StartTimeUtc = BrondelTime::GetTimeUtc();
  Log::Info("[TimedEvent]  Started {}", EventId);
  StartWatcher();
  Save();
}

void TimedEvent::Pause() {
  if (Paused || HasCompleted) return;
  // IsRunning stays true, so the watcher goes on looking, but IsComplete is false while the event
  // is paused.
  Paused = true;
  PausedAtUtc = BrondelTime::GetTimeUtc();
  Log::Info("[TimedEvent]  Paused {}", EventId);
  Save();
}

void TimedEvent::UnPause() {
  if (!Paused || HasCompleted) return;
  const auto pause = BrondelTime::GetTimeUtc() - PausedAtUtc;
  // Moves the start by the length of the pause. Started at 10:00, paused at 10:05 and resumed at
  // 10:20, the event now starts at 10:15 and has still used five minutes.
  StartTimeUtc += pause;
  Paused = false;
  Log::Info("[TimedEvent]  UnPaused {}, pushed start time by {}s", EventId,
            std::chrono::duration<double>(pause).count());
  StartWatcher();
  Save();
}

void TimedEvent::Stop() {
  if (!IsRunning) return;
  IsRunning = Paused = false;
  HasCompleted = true;
  Log::Info("[TimedEvent]  Stopped {}", EventId);
  Save();
}

void TimedEvent::AddTime(TimeSpan span) {
  Duration += span;
  Save();
}

void TimedEvent::SubtractTime(TimeSpan span) {
  // Stops at zero; a running event that is not paused then completes at the watcher's next look.
  Duration = std::max(Duration - span, TimeSpan());
  Save();
}

void TimedEvent::Save() { Forget(SaveableExtensions::Save(*this), "a timed event"); }

bool TimedEvent::IsComplete() const { return !Paused && GetRemaining() == TimeSpan(); }

TimeSpan TimedEvent::GetRemaining() const {
  // During a pause the reference stands still, and so does the remaining time. The lower limit of
  // zero in the result is what lets IsComplete compare for equality.
  const UtcTime reference = Paused ? PausedAtUtc : BrondelTime::GetTimeUtc();
  return std::max(Duration - std::chrono::floor<TimeSpan>(reference - StartTimeUtc), TimeSpan());
}

std::string TimedEvent::GetRemainingFormatted(std::optional<std::string_view> separator) const {
  const TimeSpan left = GetRemaining();
  // From a full day on, minutes and seconds are dropped: 23:59:59 gives "23h 59m 59s", and 24
  // hours give "01d 0h".
  if (left >= 24h)
    return fmt::format("{:02}{}{}{}", left / 24h, separator.value_or("d "), left / 1h % 24, separator ? "" : "h");
  return fmt::format("{:02}{}{:02}{}{:02}{}", left / 1h, separator.value_or("h "), left / 1min % 60,
                     separator.value_or("m "), left / 1s % 60, separator ? "" : "s");
}

}  // namespace BrondelEngine
