// Calendar arithmetic, and dates and durations as fixed English text.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

namespace BrondelEngine {

using TimeSpan = std::chrono::duration<int64_t, std::ratio<1, 10'000'000>>;

// What a calendar and a wall clock show, in the years 1 to 9999.
struct DateTime {
  enum class Kind { Unspecified, Utc, Local };  // an unspecified one is taken as local when UTC is wanted

  std::chrono::local_time<TimeSpan> reading;
  Kind kind = Kind::Unspecified;

  bool operator==(const DateTime&) const = default;
};

// Results keep the kind. What the calendar cannot hold throws std::out_of_range.
namespace DateTimeExtensions {

// The day is lowered to the month's last.
DateTime WithDate(DateTime dt, std::optional<int> year = {}, std::optional<int> month = {},
                  std::optional<int> day = {});
DateTime WithTime(DateTime dt, int hour = 0, int minute = 0, int second = 0, int millisecond = 0);
inline DateTime StartOfDay(DateTime dt) { return WithTime(dt); }
inline DateTime EndOfDay(DateTime dt) { return WithTime(dt, 23, 59, 59, 999); }
DateTime AddBusinessDays(DateTime dt, int businessDays);
bool IsWeekend(DateTime dt);
DateTime Next(DateTime dt, std::chrono::weekday day);  // never the same date
DateTime Previous(DateTime dt, std::chrono::weekday day);

int64_t ToUnixTimeSeconds(DateTime dt);
int64_t ToUnixTimeMilliseconds(DateTime dt);
DateTime FromUnixTimeSeconds(int64_t seconds);  // in local time

std::string ToIsoString(DateTime dt);      // "2026-12-17T16:16:58.000Z"
std::string ToRfc1123String(DateTime dt);  // "Thu, 17 Dec 2026 16:16:58 GMT"
std::string ToRelativeTime(DateTime dt);   // "2 weeks ago"; what is still to come, "0 seconds ago"

}  // namespace DateTimeExtensions

namespace TimeSpanExtensions {

std::string ToReadableString(TimeSpan ts);  // "1 day 2 hrs 1 sec"
std::string ToHms(TimeSpan ts);             // "26:05:09"
std::string ToMs(TimeSpan ts);              // "75:03"
std::string ToCompactString(TimeSpan ts);   // "2d 3h"; seconds only up to an hour

}  // namespace TimeSpanExtensions
}  // namespace BrondelEngine
