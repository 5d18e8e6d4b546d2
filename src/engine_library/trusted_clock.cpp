/*
 * Keeps one pair of readings, the server's time and the device's time at the same moment, and
 * answers GetTimeUtc by adding the device time that has passed since to the server's. Init makes
 * the first fetch and then subscribes to app resumes, each of which starts another fetch without
 * waiting for it.
 */
#include "engine_library/trusted_clock.h"

#include "clients/service.h"
#include "engine/core/dates.h"
#include "engine_library/app_lifecycle_handler.h"

namespace BrondelEngine {

namespace {

struct TrustedClock {
  UtcTime _serverTimeUtc, _localFetchTime;  // one moment, by both clocks
  bool _isSynced = false;
  bool _isInitialized = false;
};

std::string FALLBACK_TIME_URL() { return Clients::AddressOf("clock.address"); }

// Besides logging, this drops an earlier sync, so GetTimeUtc goes back to the device's time. The
// false is there for the caller to return.
bool LoseSync(std::string_view why) {
  Log::Error("[BrondelTime] Exception during time sync: {}", why);
  AppLocal<TrustedClock>()._isSynced = false;
  return false;
}

}  // namespace

Task<> BrondelTime::Init() {
  // The flag is set before the first wait, so a second call returns at once even while the first
  // is still fetching.
  if (std::exchange(AppLocal<TrustedClock>()._isInitialized, true)) co_return;
  Log::Info("[BrondelTime] Initializing...");
  co_await SyncServerTimeAsync();
  AppLifecycleHandler::OnAppResumed().Add(nullptr, OnAppResumed);
  Log::Info("[BrondelTime] Initialized.");
}

Task<bool> BrondelTime::SyncServerTimeAsync() {
  const UtcTime sent = Time::UtcNow();
  const WebReply reply = co_await Web::Fetch(WebRequest::Get(FALLBACK_TIME_URL()));
  if (reply.IsError()) co_return LoseSync(reply.Error());
  if (!reply.Succeeded()) {
    Log::Error("[BrondelTime] Time sync failed: {}", reply.Error());
    co_return false;
  }
  const std::string header = reply.Header("date");
  if (header.empty()) {
    Log::Error("[BrondelTime] Date header missing from response.");
    co_return false;
  }
  const auto date = Dates::ParseHttp(header);
  if (!date) co_return LoseSync("the Date header is not a date");

  auto& clock = AppLocal<TrustedClock>();
  clock._localFetchTime = Time::UtcNow();
  // The header is taken as written halfway through the round trip: sent at 10.0 s and received at
  // 10.4 s, it is moved on by 0.2 s.
  clock._serverTimeUtc = *date + (clock._localFetchTime - sent) / 2;
  clock._isSynced = true;
  Log::Info("[BrondelTime] Synced time from Google: {}", Dates::ToRoundTrip(clock._serverTimeUtc));
  co_return true;
}

UtcTime BrondelTime::GetTimeUtc() {
  const auto& clock = AppLocal<TrustedClock>();
  return clock._isSynced ? clock._serverTimeUtc + (Time::UtcNow() - clock._localFetchTime) : Time::UtcNow();
}

bool BrondelTime::IsTimeSynced() { return AppLocal<TrustedClock>()._isSynced; }

void BrondelTime::OnAppResumed() {
  Log::Info("[BrondelTime] App resumed. Re-syncing time...");
  Forget(SyncServerTimeAsync(), "BrondelTime");
}

}  // namespace BrondelEngine
