/*
 * Decides when a call-to-action popup is due and which item it shows. SetupCTAValues has to run
 * first at each launch: it creates the counters that the checks look up, and sets CanShowCTA,
 * without which every check says no. The game then raises counters and asks the checks, and GetCTA
 * picks an item from the manager's list. Counters, the day gate and the place in the list are kept
 * in the preferences.
 */
#include "data/cta/cta_config.h"

#include <cstdio>

#include "data/constants.h"
#include "data/cta/cta_manager.h"
#include "engine/storage/preferences.h"
#include "engine/ui/sprite.h"

namespace Uvro {
namespace {

using namespace std::chrono;

// Days change at local midnight: with an offset of two hours, 23:00 UTC already belongs to the
// next day.
sys_days Today() { return floor<days>(Time::UtcNow() + Time::LocalOffset()); }

std::string ShortDateText(year_month_day date) {
  return fmt::format("{:02}/{:02}/{:04}", unsigned{date.day()}, unsigned{date.month()}, int{date.year()});
}

std::optional<sys_days> ParseShortDate(const std::string& text) {
  unsigned d = 0, m = 0;
  int y = 0;
  // An empty text or one with a part missing gives fewer than 3 values. A date that reads well but
  // does not exist, such as 31/02, is caught by ok() below.
  if (std::sscanf(text.c_str(), "%2u/%2u/%4d", &d, &m, &y) != 3) return std::nullopt;
  const year_month_day date{year(y), month(m), day(d)};
  return date.ok() ? std::optional(sys_days(date)) : std::nullopt;
}

// Once open, the gate stays open. A damaged first date starts the wait again.
bool PassDayGate(int daysToWait) {
  // The stored flag counts only together with a first date; without one the wait starts anew.
  if (Preferences::HasKey(Constants::DateFirstOpened) && Preferences::GetInt(Constants::CTAEnabled) != 0) return true;
  const auto firstDay = ParseShortDate(Preferences::GetString(Constants::DateFirstOpened));
  if (!firstDay) Preferences::SetString(Constants::DateFirstOpened, ShortDateText(Today()));
  // A start that has just stored the date leaves the gate shut, even for a wait of 0 days. With a
  // wait of 3, a first start on the 10th opens it on the 13th.
  const bool open = firstDay && Today() - *firstDay >= days(daysToWait);
  Preferences::SetInt(Constants::CTAEnabled, open ? 1 : 0);
  return open;
}

bool CounterExists(const std::string& key) {
  if (Preferences::HasKey(key)) return true;
  Log::Error("Error: CTA Service Point {} does not exist.", key);
  return false;
}

void CountOne(const std::string& key) {
  const int count = Preferences::GetInt(key);
  // Stops at the largest int, since adding one more would overflow.
  if (count < std::numeric_limits<int>::max()) Preferences::SetInt(key, count + 1);
}

}  // namespace

void ZoneLevelPair::Describe(Fields& f) {
  f("zone", zone);
  f("level", level);
}

void CTAItem::Describe(Fields& f) {
  f("ctaSprite", ctaSprite);
  f("usingSpriteURL", usingSpriteURL);
  f("ctaSpriteURL", ctaSpriteURL);
  f("ctaDescription", ctaDescription);
  f("showDescription", showDescription);
  f("ctaLinkText", ctaLinkText);
  f("ctaLink", ctaLink);
  f("ctaLinkIOSOverride", ctaLinkIOSOverride);
  f("ctaLinkAndroidOverride", ctaLinkAndroidOverride);
}

void CTAConfig::Describe(Fields& f) {
  f("ctaItems", ctaItems);
  f("dayOnwards", dayOnwards);
  f("eachAppOpen", eachAppOpen);
  f("finishedLevels", finishedLevels);
  f("specificLevels", specificLevels);
  f("everyLoss", everyLoss);
  f("everyWin", everyWin);
}

void CTAConfig::SetupCTAValues(bool pIsDebug) {
  for (const char* counter : {Constants::CurrentWins, Constants::CurrentLosses, Constants::TotalPlays}) {
    Preferences::SetInt(counter, 0);
  }
  const bool gated = (dayOnwards.enabled || dayOnwards.value >= 1) && !pIsDebug;
  // Without a gate PassDayGate is not called, so no first date is stored and the wait has not
  // begun if a gate is set later.
  CanShowCTA = !gated || PassDayGate(dayOnwards.value);
  CountOne(Constants::TimesAppOpened);
  if (!Preferences::HasKey(Constants::CTAIndex)) Preferences::SetInt(Constants::CTAIndex, 0);
}

void CTAConfig::IncreaseCounter(const std::string& pKey) const {
  if (CounterExists(pKey)) CountOne(pKey);
}

bool CTAConfig::CheckCTA(const std::string& pKey, const CTAValue::CTAIntValue& pCTAValue, bool pIncreaseCounter,
                         bool pResetCounter) const {
  if (!CounterExists(pKey) || !pCTAValue.enabled || !CanShowCTA) return false;
  // The counter is compared before it is raised. With a value of 3 and a counter at 0, three calls
  // return false and leave it at 3, and the fourth returns true.
  const bool due = Preferences::GetInt(pKey) >= pCTAValue.value;
  if (due && pResetCounter) Preferences::SetInt(pKey, 0);
  if (!due && pIncreaseCounter) CountOne(pKey);
  return due;
}

bool CTAConfig::CheckCTA(int pCurrentZone, int pCurrentLevel, const Action& pAction) const {
  if (!CanShowCTA) return false;
  for (const auto& rule : specificLevels) {
    if (!rule.enabled || rule.value.zone != pCurrentZone || rule.value.level != pCurrentLevel) continue;
    Log::Info("SHOWING END OF LEVEL CTA");
    if (pAction) pAction();
    // The first match ends the search, so a level listed twice runs the action once.
    return true;
  }
  return false;
}

std::optional<CTAItem> CTAConfig::GetCTA(int& pIndex, bool pRandom) const {
  const std::vector<CTAItem>& items = TorrikCTAManager::Instance->GetCTAItems();
  const int count = static_cast<int>(items.size());
  if (count == 0) {
    pIndex = -1;
    return std::nullopt;
  }
  if (pRandom) {
    pIndex = Random::Range(0, count);
  } else {
    // What the caller passed in pIndex is not read; it only carries the result out. A random pick
    // leaves the stored turn where it was.
    pIndex = Preferences::GetInt(Constants::CTAIndex);
    if (pIndex < 0 || pIndex >= count) pIndex = 0;  // it was stored for a longer list
    IncreaseCTAIndex(pIndex, items);
  }
  return items[static_cast<size_t>(pIndex)];
}

void CTAConfig::IncreaseCTAIndex(int pValue, const std::vector<CTAItem>& pItems) const {
  // With 3 items, 0 leads to 1, 1 to 2, and 2 back to 0. The signed size matters for an empty
  // list: it gives -1 here and so index 0, where an unsigned size would wrap around.
  Preferences::SetInt(Constants::CTAIndex, pValue < std::ssize(pItems) - 1 ? pValue + 1 : 0);
}

}  // namespace Uvro
