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

// Call inside a catch block. The message is quoted: what an exception holds may have come from outside.
void CurrentException(std::string_view origin);

// Every entry is cut at kMaxEntryBytes and its origin at kMaxOriginBytes, between characters, and then says how long
// it was: "… (cut: 8,388,608 bytes in all)". A byte that is not UTF-8 becomes U+FFFD, and a control character an
// escape such as "\x1b", but for the line breaks and tabs of the game's own entries: no entry can leave the log
// invalid, or drive a terminal. Every line of an entry after its first is indented by two spaces, in what is printed
// and in what listeners hear alike, so that a line at the margin is always the start of an entry that the game wrote,
// whatever the entry holds. Linear in what is kept, however long the text.
inline constexpr size_t kMaxEntryBytes = 16 * 1024;
inline constexpr size_t kMaxOriginBytes = 1024;

// Text from outside (a reply, a stored copy of one, an exception's message) as a line of the log may quote it: one
// line, whatever it holds. Line breaks, tabs and the other control characters (C0, DEL, C1, U+2028 and U+2029, and
// the embeddings, overrides and isolates of bidirectional text) are shown as escapes ("\n", "\r", "\t", "\x1b",
// "\u0085"), bytes that are not UTF-8 as U+FFFD, and at most `maxBytes` of that is kept, cut between characters and
// followed, when it was cut, by how long the text was. A backslash stays as it is, so that quoting again a text that
// was quoted whole changes nothing. Linear in what it keeps, whatever the length of the text.
inline constexpr size_t kQuotedBytes = 4096;
std::string Quote(std::string_view text, size_t maxBytes = kQuotedBytes);

// One entry of several pieces: the game's own words and line breaks, as they stand, around texts from outside, each
// quoted as Quote does. Once the entry holds `maxBytes`, the rest is left out, and the entry ends by saying how long
// it would have been.
class QuotedEntry {
 public:
  explicit QuotedEntry(size_t maxBytes = kQuotedBytes) : maxBytes_(maxBytes) {}
  QuotedEntry& Own(std::string_view text) { return Add(text, true); }
  QuotedEntry& Quoted(std::string_view text) { return Add(text, false); }
  std::string Take();

 private:
  QuotedEntry& Add(std::string_view text, bool own);

  std::string text_;
  size_t maxBytes_;
  size_t wholeBytes_ = 0;
  bool cut_ = false;
};

// For a failure that ends the program before the log has its listeners, or without them: "PROGRAM: TEXT" on standard
// error, whatever the print level, the text cleaned and cut as an entry is.
void PrintFailure(std::string_view program, std::string_view text);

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
