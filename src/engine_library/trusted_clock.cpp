#include "engine_library/trusted_clock.h"

#include "clients/service.h"
#include "engine/core/dates.h"
#include "engine_library/app_lifecycle_handler.h"

namespace BrondelEngine {

namespace {

struct TrustedClock {
  std::optional<UtcTime::duration> serverAhead;  // of the device; none while not synced
  bool isInitialized = false;
};

bool LoseSync(std::string_view why) {
  Log::Error("[BrondelTime] Exception during time sync: {}", why);
  AppLocal<TrustedClock>().serverAhead.reset();
  return false;
}

}  // namespace

Task<> BrondelTime::Init() {
  if (std::exchange(AppLocal<TrustedClock>().isInitialized, true)) co_return;
  Log::Info("[BrondelTime] Initializing...");
  co_await SyncServerTimeAsync();
  AppLifecycleHandler::OnAppResumed().Add(nullptr, OnAppResumed);
  Log::Info("[BrondelTime] Initialized.");
}

Task<bool> BrondelTime::SyncServerTimeAsync() {
  const UtcTime sent = Time::UtcNow();
  const WebReply reply = co_await Web::Fetch(WebRequest::Get(Clients::AddressOf("clock.address")));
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

  const UtcTime received = Time::UtcNow();
  const UtcTime serverTime = *date + (received - sent) / 2;
  AppLocal<TrustedClock>().serverAhead = serverTime - received;
  Log::Info("[BrondelTime] Synced time from Google: {}", Dates::ToRoundTrip(serverTime));
  co_return true;
}

UtcTime BrondelTime::GetTimeUtc() {
  return Time::UtcNow() + AppLocal<TrustedClock>().serverAhead.value_or(UtcTime::duration::zero());
}

bool BrondelTime::IsTimeSynced() { return AppLocal<TrustedClock>().serverAhead.has_value(); }

void BrondelTime::OnAppResumed() {
  Log::Info("[BrondelTime] App resumed. Re-syncing time...");
  Forget(SyncServerTimeAsync(), "BrondelTime");
}

}  // namespace BrondelEngine
