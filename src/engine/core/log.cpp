#include "engine/core/log.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/core/utf8.h"

namespace Engine::Log {
namespace {

std::string WithThousands(size_t number) {
  std::string digits = std::to_string(number);
  for (size_t at = digits.size(); at > 3; at -= 3) digits.insert(at - 3, ",");
  return digits;
}

using Listener = std::function<void(const LogLine&)>;

const std::thread::id kMainThread = std::this_thread::get_id();

LogLevel LevelFromEnvironment() {
  const char* level = std::getenv("PELLOWIN_LOG");
  return level && std::string_view(level) == "info" ? LogLevel::Info : LogLevel::Warning;
}

std::atomic<LogLevel> printLevel = LevelFromEnvironment();
std::mutex listenersMutex;
std::vector<std::weak_ptr<Listener>> listeners;

void Print(const LogLine& line) {
  constexpr const char* kLabels[] = {"info", "warning", "error", "exception"};
  const std::string origin = line.origin.empty() ? "" : " in " + line.origin;
  const std::string text = fmt::format("{}{}: {}\n", kLabels[static_cast<int>(line.level)], origin, line.text);
  std::fwrite(text.data(), 1, text.size(), stderr);
}

}  // namespace

void Write(LogLevel level, std::string_view text, std::string_view origin) {
  const LogLine line{level, std::string(text), std::string(origin), std::this_thread::get_id() == kMainThread};
  if (level >= printLevel) Print(line);

  std::unique_lock lock(listenersMutex);
  const auto snapshot = listeners;
  lock.unlock();
  for (const auto& entry : snapshot) {
    if (const auto listener = entry.lock()) (*listener)(line);
  }
}

void CurrentException(std::string_view origin) {
  try {
    throw;
  } catch (const std::exception& failure) {
    Write(LogLevel::Exception, failure.what(), origin);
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

std::string Quote(std::string_view text, size_t maxBytes) {
  if (text.size() <= maxBytes) return std::string(text);
  return fmt::format("{}… (cut: {} bytes in all)", Utf8::Prefix(text, std::string_view::npos, maxBytes),
                     WithThousands(text.size()));
}

}  // namespace Engine::Log
