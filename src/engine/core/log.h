// The log. Safe on any thread.
#pragma once

#include <fmt/core.h>

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace Engine {

enum class LogLevel { Info, Warning, Error, Exception };

struct LogLine {
  LogLevel level;
  std::string text;
  std::string origin;  // for an exception, the callback or routine that it left
  bool onMainThread;
};

namespace Log {

void Write(LogLevel level, std::string_view text, std::string_view origin = {});

// One argument is written as it stands; with more, the first is a format.
inline void Info(std::string_view text) { Write(LogLevel::Info, text); }
inline void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
inline void Error(std::string_view text) { Write(LogLevel::Error, text); }
template <class First, class... Rest>
void Info(fmt::format_string<const First&, const Rest&...> format, const First& first, const Rest&... rest) {
  Info(fmt::vformat(format, fmt::make_format_args(first, rest...)));
}
template <class First, class... Rest>
void Warning(fmt::format_string<const First&, const Rest&...> format, const First& first, const Rest&... rest) {
  Warning(fmt::vformat(format, fmt::make_format_args(first, rest...)));
}
template <class First, class... Rest>
void Error(fmt::format_string<const First&, const Rest&...> format, const First& first, const Rest&... rest) {
  Error(fmt::vformat(format, fmt::make_format_args(first, rest...)));
}

void CurrentException(std::string_view origin);  // call inside a catch block

// Text from outside (a reply, a stored copy of one) as a line of the log may quote it: the first `maxBytes` at most,
// cut between characters, and then, when it was cut, how long it was: "… (cut: 8,388,608 bytes in all)". Linear in
// what it keeps, whatever the length of the text.
inline constexpr size_t kQuotedBytes = 4096;
std::string Quote(std::string_view text, size_t maxBytes = kQuotedBytes);

// Hears every line, on the thread that wrote it, for as long as the result is kept.
using Subscription = std::shared_ptr<void>;
[[nodiscard]] Subscription Listen(std::function<void(const LogLine&)> listener);

// Lines of this level and above go to standard error. Warning at first, or Info with PELLOWIN_LOG=info.
void SetPrintLevel(LogLevel level);

}  // namespace Log

// Runs the action; an exception is logged with its origin instead of leaving. Says whether the action ended well.
template <class Function>
bool Guarded(std::string_view origin, Function&& action) {
  try {
    action();
    return true;
  } catch (...) {
    Log::CurrentException(origin);
    return false;
  }
}

}  // namespace Engine
