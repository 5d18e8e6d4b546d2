/*
 * Turns points in time into two fixed text forms and back. Reading holds the text against a
 * pattern first, then takes numbers from fixed positions and passes them to Compose, which gives
 * none for a day such as 30 February. That order matters, because Number expects digits and would
 * throw on other text.
 */
#include "engine/core/dates.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>

namespace Engine::Dates {

namespace {

using namespace std::chrono;
using Ticks = duration<int64_t, std::ratio<1, 10'000'000>>;

constexpr std::array<std::string_view, 7> kWeekdays = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
constexpr std::array<std::string_view, 12> kMonths = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                      "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
// What a count of nanoseconds can hold, also as the distance from today.
constexpr int kFirstYear = 1900;
constexpr int kLastYear = 2200;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// In a pattern, 0 stands for a digit and ? for anything.
bool StartsLike(std::string_view text, std::string_view pattern) {
  // A text shorter than the pattern differs from it in length and fails, so after a match every
  // position under the pattern can be read.
  return std::ranges::equal(text.substr(0, pattern.size()), pattern, [](char c, char wanted) {
    return wanted == '?' || (wanted == '0' ? IsDigit(c) : c == wanted);
  });
}

int Number(std::string_view text, size_t at, size_t digits) { return std::stoi(std::string(text.substr(at, digits))); }

std::optional<UtcTime> Compose(int y, int m, int d, std::string_view clock) {
  const year_month_day date = year(y) / m / d;
  const int h = Number(clock, 0, 2), min = Number(clock, 3, 2), s = Number(clock, 6, 2);
  if (!date.ok() || y < kFirstYear || y > kLastYear || h > 23 || min > 59 || s > 59) return std::nullopt;
  return sys_days(date) + hours(h) + minutes(min) + seconds(s);
}

std::string ClockOf(UtcTime time) {
  // Floor rounds towards the past, so times before 1970 work too: one second before the epoch
  // gives 23:59:59.
  const hh_mm_ss clock(floor<seconds>(time) - floor<days>(time));
  return fmt::format("{:02}:{:02}:{:02}", clock.hours().count(), clock.minutes().count(), clock.seconds().count());
}

}  // namespace

std::string ToRoundTrip(UtcTime time) {
  const year_month_day date(floor<days>(time));
  return fmt::format("{:04}-{:02}-{:02}T{}.{:07}Z", int(date.year()), unsigned(date.month()), unsigned(date.day()),
                     ClockOf(time), floor<Ticks>(time - floor<seconds>(time)).count());
}

std::optional<UtcTime> ParseRoundTrip(std::string_view text) {
  constexpr std::string_view kPattern = "0000-00-00T00:00:00";
  if (!StartsLike(text, kPattern)) return std::nullopt;
  auto time = Compose(Number(text, 0, 4), Number(text, 5, 2), Number(text, 8, 2), text.substr(11));
  if (!time) return std::nullopt;
  text.remove_prefix(kPattern.size());

  if (StartsLike(text, ".0")) {
    text.remove_prefix(1);
    // The first digit is worth 1,000,000 ticks and the next a tenth of that: .25 adds 2,000,000 +
    // 500,000. After seven digits the place is 0, so further digits are consumed but add nothing.
    for (Ticks place = Ticks(seconds(1)) / 10; StartsLike(text, "0"); place /= 10) {
      *time += place * (text[0] - '0');
      text.remove_prefix(1);
    }
  }
  if (text.empty() || text == "Z") return time;
  if (text.size() != 6 || !(StartsLike(text, "+00:00") || StartsLike(text, "-00:00"))) return std::nullopt;
  // A positive offset is ahead of UTC: 12:00+02:00 is 10:00 UTC.
  const auto offset = hours(Number(text, 1, 2)) + minutes(Number(text, 4, 2));
  return text[0] == '+' ? *time - offset : *time + offset;
}

std::string ToHttp(UtcTime time) {
  const sys_days day = floor<days>(time);
  const year_month_day date(day);
  return fmt::format("{}, {:02} {} {:04} {} GMT", kWeekdays[weekday(day).c_encoding()], unsigned(date.day()),
                     kMonths[unsigned(date.month()) - 1], int(date.year()), ClockOf(time));
}

std::optional<UtcTime> ParseHttp(std::string_view text) {
  if (!StartsLike(text, "???, 00 ??? 0000 00:00:00 GMT")) return std::nullopt;
  // An unknown name leaves find at the end, which makes month 13, and Compose refuses that.
  const int month = static_cast<int>(std::ranges::find(kMonths, text.substr(8, 3)) - kMonths.begin()) + 1;
  const auto time = Compose(Number(text, 12, 4), month, Number(text, 5, 2), text.substr(17));
  // Writing the time again checks what the pattern left open, such as the weekday: 15 Jun 2025
  // with "Mon" is refused, being a Sunday.
  return time && ToHttp(*time) == text ? time : std::nullopt;
}

}  // namespace Engine::Dates
