/*
 * Computes with calendar readings and turns moments and durations into English text. A reading is
 * what a wall clock shows; SinceUnixEpoch turns it into a moment in UTC, on which the Unix counts,
 * the ISO and RFC 1123 texts and the relative time are built. Require checks single values, while
 * Moved checks dates reached by adding a span. The duration texts take their parts from Components
 * or from plain division.
 */
#include "engine_library/extensions/time_extensions.h"

#include <fmt/chrono.h>
#include <fmt/format.h>

#include <stdexcept>
#include <vector>

#include "engine/core/time.h"

namespace BrondelEngine {
namespace {

using namespace std::chrono;

constexpr local_days kFirstDay{year(1) / January / 1};
// The first day that is no longer valid, so comparisons with it must exclude it.
constexpr local_days kEndDay{year(10000) / January / 1};

// Each is truncated and has the duration's sign.
struct Components {
  int64_t days, hours, minutes, seconds;
  // Each part is what the larger units leave over: 26 h 5 min gives 1 day, 2 hours and 5 minutes,
  // and -90 minutes gives -1 hour and -30 minutes.
  explicit Components(TimeSpan span)
      : days(span / 24h), hours(span / 1h % 24), minutes(span / 1min % 60), seconds(span / 1s % 60) {}
};

void Require(int64_t value, int64_t min, int64_t max, const char* name) {
  if (value < min || value > max) throw std::out_of_range(name);
}

DateTime Moved(DateTime dt, TimeSpan by) {
  dt.reading += by;
  if (dt.reading < kFirstDay || dt.reading >= kEndDay) throw std::out_of_range("the date is outside the calendar");
  return dt;
}

weekday WeekdayOf(DateTime dt) { return weekday(floor<days>(dt.reading)); }
seconds OffsetAt(TimeSpan sinceEpoch) { return Engine::Time::LocalOffsetAt(sys_seconds(floor<seconds>(sinceEpoch))); }

// Suppose the offset goes from +1 h to +2 h at 01:00 UTC. A local reading of 01:30 first finds +2
// h and so 23:30 the day before; the look-up there finds +1 h, which gives the right 00:30.
TimeSpan SinceUnixEpoch(DateTime dt) {
  const TimeSpan reading = dt.reading.time_since_epoch();
  // The offset belongs to the moment, which is only known once the offset is: the first look-up gets close.
  return dt.kind == DateTime::Kind::Utc ? reading : reading - OffsetAt(reading - OffsetAt(reading));
}

std::tm UtcFields(DateTime dt) { return fmt::gmtime(std::time_t(floor<seconds>(SinceUnixEpoch(dt)).count())); }
const char* Plural(int64_t number) { return number == 1 ? "" : "s"; }
// The sign is written apart from the padding, because a width of 2 would count it and leave -5
// without its zero.
std::string TwoDigits(int64_t number) { return fmt::format("{}{:02}", number < 0 ? "-" : "", std::abs(number)); }

}  // namespace

namespace DateTimeExtensions {

DateTime WithDate(DateTime dt, std::optional<int> newYear, std::optional<int> newMonth, std::optional<int> newDay) {
  const local_days midnight = floor<days>(dt.reading);
  const year_month_day old(midnight);
  const int y = newYear.value_or(int(old.year()));
  const int m = newMonth.value_or(unsigned(old.month()));
  Require(y, 1, 9999, "year");
  Require(m, 1, 12, "month");
  const int lastDay = unsigned((year(y) / m / last).day());
  // A day passed in is lowered as well, so 31 with April gives 30, and only a day below 1 fails
  // the next check. Year and month must be checked before this, as the month's last day depends on
  // them.
  const int d = std::min(newDay.value_or(unsigned(old.day())), lastDay);
  Require(d, 1, lastDay, "day");
  return {local_days(year(y) / m / d) + floor<milliseconds>(dt.reading - midnight), dt.kind};
}

DateTime WithTime(DateTime dt, int hour, int minute, int second, int millisecond) {
  Require(hour, 0, 23, "hour");
  Require(minute, 0, 59, "minute");
  Require(second, 0, 59, "second");
  Require(millisecond, 0, 999, "millisecond");
  return {floor<days>(dt.reading) + hour * 1h + minute * 1min + second * 1s + millisecond * 1ms, dt.kind};
}

// Walks day by day and counts only the days that are no weekend: Friday plus 1 passes Saturday and
// Sunday and ends on Monday. Zero returns the date unchanged, even on a weekend.
DateTime AddBusinessDays(DateTime dt, int businessDays) {
  const int step = businessDays < 0 ? -1 : 1;
  while (businessDays != 0) {
    dt = Moved(dt, days(step));
    if (!IsWeekend(dt)) businessDays -= step;
  }
  return dt;
}

bool IsWeekend(DateTime dt) { return WeekdayOf(dt) == Saturday || WeekdayOf(dt) == Sunday; }
// Subtracting weekdays gives 0 to 6 days, wrapping round the week. From Wednesday to Friday that
// is 7 - 5 = 2 days ahead, and for the same weekday 7 - 0, a full week.
DateTime Next(DateTime dt, weekday day) { return Moved(dt, days(7) - (WeekdayOf(dt) - day)); }
DateTime Previous(DateTime dt, weekday day) { return Moved(dt, (day - WeekdayOf(dt)) - days(7)); }

int64_t ToUnixTimeSeconds(DateTime dt) { return SinceUnixEpoch(dt) / 1s; }
int64_t ToUnixTimeMilliseconds(DateTime dt) { return SinceUnixEpoch(dt) / 1ms; }

DateTime FromUnixTimeSeconds(int64_t count) {
  // Checked before the conversion to TimeSpan, whose finer ticks could overflow on a huge count.
  // Moved checks again, since the local offset can still carry a moment near either end out of the
  // calendar.
  Require(count, kFirstDay.time_since_epoch() / 1s, kEndDay.time_since_epoch() / 1s - 1, "seconds");
  return Moved({{}, DateTime::Kind::Local}, seconds(count) + OffsetAt(seconds(count)));
}

std::string ToIsoString(DateTime dt) {
  // Taken from the unconverted reading, which works because offsets are whole seconds. Rounding
  // down matches UtcFields, so half a second before 1970 in UTC ends in 23:59:59.500Z.
  const auto fraction = floor<milliseconds>(dt.reading - floor<seconds>(dt.reading));
  return fmt::format("{:%Y-%m-%dT%H:%M:%S}.{:03}Z", UtcFields(dt), fraction.count());
}

std::string ToRfc1123String(DateTime dt) { return fmt::format("{:%a, %d %b %Y %H:%M:%S} GMT", UtcFields(dt)); }

std::string ToRelativeTime(DateTime dt) {
  // Both as UTC, the moment by its own kind; a moment still to come is no time ago.
  const TimeSpan now = floor<TimeSpan>(Engine::Time::UtcNow().time_since_epoch());
  const TimeSpan span = std::max(now - SinceUnixEpoch(dt), TimeSpan::zero());
  const Components part(span);
  const auto ago = [](int64_t number, const char* unit) {
    return fmt::format("{} {}{} ago", number, unit, Plural(number));
  };
  if (span < 1min) return ago(part.seconds, "second");
  if (span < 1h) return ago(part.minutes, "minute");
  if (span < 24h) return ago(part.hours, "hour");
  // From here on units are whole divisions of the days: 16 days are 2 weeks, 29 are 4 weeks, 30
  // are 1 month and 364 are 12 months.
  if (part.days < 7) return ago(part.days, "day");
  if (part.days < 30) return ago(part.days / 7, "week");
  if (part.days < 365) return ago(part.days / 30, "month");
  return ago(part.days / 365, "year");
}

}  // namespace DateTimeExtensions

namespace TimeSpanExtensions {

std::string ToReadableString(TimeSpan ts) {
  const Components part(ts);
  std::vector<std::string> words;
  for (const auto& [number, unit] :
       {std::pair(part.days, "day"), {part.hours, "hr"}, {part.minutes, "min"}, {part.seconds, "sec"}}) {
    // Parts that are zero or negative are left out, so a negative span reads "0 sec".
    if (number > 0) words.push_back(fmt::format("{} {}{}", number, unit, Plural(number)));
  }
  return words.empty() ? "0 sec" : fmt::to_string(fmt::join(words, " "));
}

// Hours are not carried into days, so they can pass 24; only the rest below an hour goes on to
// ToMs.
std::string ToHms(TimeSpan ts) { return TwoDigits(ts / 1h) + ":" + ToMs(ts % 1h); }
std::string ToMs(TimeSpan ts) { return TwoDigits(ts / 1min) + ":" + TwoDigits(Components(ts).seconds); }

std::string ToCompactString(TimeSpan ts) {
  const Components part(ts);
  std::vector<std::string> words;
  // Above an hour the seconds are set to zero and so drop out: 59 min 30 s gives "59m 30s", but 1
  // h 30 s gives just "1h".
  for (const auto& [number, unit] :
       {std::pair(part.days, 'd'), {part.hours, 'h'}, {part.minutes, 'm'}, {ts <= 1h ? part.seconds : 0, 's'}}) {
    if (number != 0) words.push_back(fmt::format("{}{}", number, unit));
  }
  return words.empty() ? "0s" : fmt::to_string(fmt::join(words, " "));
}

}  // namespace TimeSpanExtensions
}  // namespace BrondelEngine
