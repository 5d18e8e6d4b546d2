#include "engine/core/log.h"

#include <fmt/format.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <vector>

#include <unicode/utf8.h>

#include "engine/core/app_local.h"

namespace Engine::Log {
namespace {

std::string WithThousands(size_t number) {
  std::string digits = std::to_string(number);
  for (size_t at = digits.size(); at > 3; at -= 3) digits.insert(at - 3, ",");
  return digits;
}

// C1 controls, the line and paragraph separators, and the embeddings, overrides and isolates of bidirectional text,
// which would make a line read in another order on a terminal than it was written.
bool IsHiddenControl(UChar32 character) {
  return (character >= 0x80 && character <= 0x9f) || character == 0x2028 || character == 0x2029 ||
         (character >= 0x202a && character <= 0x202e) || (character >= 0x2066 && character <= 0x2069);
}

std::string CutNote(size_t wholeBytes) { return fmt::format("… (cut: {} bytes in all)", WithThousands(wholeBytes)); }

// What becomes of line breaks and tabs: escapes, as in a quote; kept, as in the game's own words of an entry that is
// not whole yet; or kept with every line after the first indented, as in a whole entry.
enum class Layout { Escaped, Kept, Indented };

// Continues each line of an entry after its first, so that only the start of an entry is ever at the margin.
constexpr std::string_view kIndentedBreak = "\n  ";

// Appends the characters of `text` to `out` for as long as `out` stays within `maxBytes`: a byte that is not UTF-8
// as U+FFFD, a control character as an escape, and line breaks and tabs as `layout` says. Says whether all of it went
// in.
bool AppendClean(std::string& out, std::string_view text, size_t maxBytes, Layout layout) {
  const bool keepLayout = layout != Layout::Escaped;
  const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
  const size_t length = text.size();
  for (size_t at = 0; at < length;) {
    size_t plain = at;  // a run of printable ASCII goes in at once
    while (plain < length && bytes[plain] >= 0x20 && bytes[plain] < 0x7f) ++plain;
    if (plain > at) {
      const size_t taken = std::min(plain - at, maxBytes - std::min(maxBytes, out.size()));
      out.append(text.data() + at, taken);
      if (at + taken < plain) return false;
      at = plain;
      continue;
    }
    const size_t start = at;
    UChar32 character = 0;
    U8_NEXT(bytes, at, length, character);
    char escape[8];
    std::string_view piece = text.substr(start, at - start);
    if (character < 0) {
      piece = "\xEF\xBF\xBD";  // U+FFFD
    } else if (character == '\n' && layout == Layout::Indented) {
      piece = kIndentedBreak;
    } else if (character < 0x20 || character == 0x7f) {
      if (!keepLayout || (character != '\n' && character != '\t')) {
        const char* named = character == '\n' ? "\\n" : character == '\r' ? "\\r" : character == '\t' ? "\\t" : nullptr;
        piece = named ? std::string_view(named)
                      : std::string_view(escape, fmt::format_to_n(escape, sizeof escape, "\\x{:02x}", character).size);
      }
    } else if (IsHiddenControl(character)) {
      piece = std::string_view(escape, fmt::format_to_n(escape, sizeof escape, "\\u{:04x}", character).size);
    }
    if (out.size() + piece.size() > maxBytes) return false;
    out += piece;
  }
  return true;
}

std::string Clean(std::string_view text, size_t maxBytes, Layout layout) {
  std::string clean;
  clean.reserve(std::min(text.size(), maxBytes));
  if (!AppendClean(clean, text, maxBytes, layout)) clean += CutNote(text.size());
  return clean;
}

using Listener = std::function<void(const LogLine&)>;

LogLevel LevelFromEnvironment() {
  const char* level = std::getenv("PELLOWIN_LOG");
  return level && std::string_view(level) == "info" ? LogLevel::Info : LogLevel::Warning;
}

std::atomic<LogLevel> printLevel = LevelFromEnvironment();
std::mutex listenersMutex;
std::vector<std::weak_ptr<Listener>> listeners;

void PrintLine(std::string_view text) {
  const std::string line = fmt::format("{}\n", text);
  std::fwrite(line.data(), 1, line.size(), stderr);
}

void Print(const LogLine& line) {
  constexpr const char* kLabels[] = {"info", "warning", "error", "exception"};
  const std::string origin = line.origin.empty() ? "" : " in " + line.origin;
  PrintLine(fmt::format("{}{}: {}", kLabels[static_cast<int>(line.level)], origin, line.text));
}

}  // namespace

void Write(LogLevel level, std::string_view text, std::string_view origin) {
  const LogLine line{level, Clean(text, kMaxEntryBytes, Layout::Indented), Quote(origin, kMaxOriginBytes),
                     OnMainThread()};
  if (level >= printLevel) Print(line);

  std::unique_lock lock(listenersMutex);
  const auto snapshot = listeners;
  lock.unlock();
  for (const auto& entry : snapshot) {
    if (const auto listener = entry.lock()) (*listener)(line);
  }
}

void PrintFailure(std::string_view program, std::string_view text) {
  PrintLine(fmt::format("{}: {}", Quote(program, kMaxOriginBytes), Clean(text, kMaxEntryBytes, Layout::Indented)));
}

void CurrentException(std::string_view origin) {
  try {
    throw;
  } catch (const std::exception& failure) {
    Write(LogLevel::Exception, Quote(failure.what()), origin);
  } catch (...) {
    Write(LogLevel::Exception, "unknown failure", origin);
  }
}

Subscription Listen(Listener listener) {
  auto subscription = std::make_shared<Listener>(std::move(listener));
  const std::lock_guard lock(listenersMutex);
  std::erase_if(listeners, [](const auto& entry) { return entry.expired(); });
  listeners.push_back(subscription);
  return subscription;
}

void SetPrintLevel(LogLevel level) { printLevel = level; }

std::string Quote(std::string_view text, size_t maxBytes) { return Clean(text, maxBytes, Layout::Escaped); }

QuotedEntry& QuotedEntry::Add(std::string_view text, bool own) {
  wholeBytes_ += text.size();
  if (!cut_) cut_ = !AppendClean(text_, text, maxBytes_, own ? Layout::Kept : Layout::Escaped);
  return *this;
}

std::string QuotedEntry::Take() {
  if (cut_) text_ += CutNote(wholeBytes_);
  cut_ = false;
  wholeBytes_ = 0;
  return std::move(text_);
}

}  // namespace Engine::Log
