// A countdown by the trusted clock that goes on while the application is closed. Its state is kept in the save data,
// its duration is not. An operation that does not fit the state does nothing.
#pragma once

#include "engine_library/extensions/time_extensions.h"
#include "engine_library/save_data/saveable.h"

namespace BrondelEngine {

class TimedEvent : public SaveData::ISaveable {
  struct Private {};

 public:
  using OnEventComplete = std::function<void(const std::string& eventId)>;

  // Takes up the stored state as soon as the save data has started, which may call back before this returns.
  static std::shared_ptr<TimedEvent> Create(std::string eventId, TimeSpan duration, OnEventComplete onCompleted = {});
  explicit TimedEvent(Private) {}

  std::string EventId;
  UtcTime StartTimeUtc;  // each pause moves it later
  bool HasCompleted = false;
  bool Paused = false;
  UtcTime PausedAtUtc;
  TimeSpan Duration{};
  OnEventComplete OnCompleted;
  bool IsRunning = false;

  void Start();
  void Pause();
  void UnPause();
  void Stop();  // completes it without the callback
  void AddTime(TimeSpan span);
  void SubtractTime(TimeSpan span);
  void Save();

  bool IsComplete() const;
  TimeSpan GetRemaining() const;
  // "01d 5h" or "05h 03m 09s"; with the separator ":", "01:5" or "05:03:09".
  std::string GetRemainingFormatted(std::optional<std::string_view> separator = {}) const;

  std::string Id() const override { return "TimedEvent." + EventId; }
  void MarkFields(SaveData::SaveFields& save) override;

 private:
  static Task<> Resume(std::shared_ptr<TimedEvent> self);
  static Task<> Watch(std::shared_ptr<TimedEvent> self);
  void StartWatcher();
  void Complete();

  int watchers_ = 0;  // only the latest may go on
};

}  // namespace BrondelEngine
