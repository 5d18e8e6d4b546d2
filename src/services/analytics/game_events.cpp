// The send operations of FirebaseManager: one for each event of the game.
#include "clients/reporting.h"
#include "data/save/save_load_manager.h"
#include "engine/backends/desktop.h"
#include "engine/net/identity.h"
#include "services/analytics/brondel_analytics.h"
#include "services/analytics/firebase_manager.h"

namespace Uvro {

using BrondelEngine::Analytics::BrondelAnalytics;

namespace {

using FirebaseParameters = Clients::Firebase::Analytics::Parameters;

constexpr std::string_view kBuildSuffix = ".305";

// Narrows the alternatives of EventValue to the three kinds passed on to Firebase: text, 64-bit
// integer and double. A bool counts as integral, so true is sent as 1. A new alternative in
// EventValue needs a matching overload, or the visit does not compile.
struct ToFirebaseValue {
  using Value = FirebaseParameters::value_type::second_type;
  Value operator()(const std::string& text) const { return text; }
  Value operator()(std::integral auto number) const { return static_cast<int64_t>(number); }
  Value operator()(std::floating_point auto number) const { return static_cast<double>(number); }
};

}  // namespace

void FirebaseManager::SendGlobalEvent(FirebaseEventID event, const EventParameters& parameters) {
  using namespace std::chrono;
  // One reading of the clock serves the timestamp, the date and the hour, so they cannot disagree
  // when an event falls on midnight.
  const UtcTime now = Time::UtcNow();
  // Shifted by the offset, so that plain calendar arithmetic gives local fields. At 23:30 UTC with
  // an offset of two hours this is 01:30 of the next day: the date moves on and activity_hour is
  // 1, while the timestamp stays in UTC.
  const UtcTime local = now + Time::LocalOffset();
  const sys_days today = floor<days>(local);
  const year_month_day date(today);
  lastSessionId = CurrentSessionId;

  FirebaseParameters all = {
      {"timestamp", floor<milliseconds>(now.time_since_epoch()).count()},
      {"activity_date",
       fmt::format("{:02}/{:02}/{:04} 00:00:00", unsigned(date.day()), unsigned(date.month()), int(date.year()))},
      {"activity_hour", floor<hours>(local - today).count()},
      {"session_id", CurrentSessionId},
      {"session_number", SaveLoadManager::Instance ? SaveLoadManager::Instance->GetCurrentSessionNumber() : 0},
      {"user_id", DeviceAnalyticsId()}};
  // Entries are appended without a search for duplicates, so an event must not reuse the name of a
  // shared field above.
  for (const auto& [name, value] : parameters) all.emplace_back(name, std::visit(ToFirebaseValue(), value));
  Clients::Firebase::Analytics::LogEvent(EnumName(event), all);
}

// BrondelAnalytics gets the bare parameters, without the shared fields. It may queue its copy
// until it has started, whereas the Firebase copy is handed over at once.
void FirebaseManager::Send(FirebaseEventID event, const EventParameters& parameters) {
  SendGlobalEvent(event, parameters);
  BrondelAnalytics::SendCustomEvent(EnumName(event), parameters);
}

void FirebaseManager::SendInitEvent(int feathersHeld) {
  Log::Info("Setting up INIT event");
  initTimeStamp_ = Time::UtcNow();
  EventParameters parameters = {{"country", ""}, {"wallet_coin", feathersHeld}};
  SendGlobalEvent(FirebaseEventID::init, parameters);
  // The second copy carries the amount as text, so 120 goes to Firebase as a number and to
  // BrondelAnalytics as "120". Set has to come after the first send.
  parameters.Set("wallet_coin", std::to_string(feathersHeld));
  BrondelAnalytics::SendCustomEvent(EnumName(FirebaseEventID::init), parameters);
}

void FirebaseManager::SendClientInitEvent() {
  Log::Info("Setting up Client event");
  const SystemInfo& system = App::TheDesktop().System();
  const EventParameters device = {{"bundle_id", Clients::ApplicationId()},
                                  {"client_game_version", fmt::format("{}{}", App::Version(), kBuildSuffix)},
                                  {"device_id", GetDeviceId()},
                                  {"device_name", system.deviceName},
                                  {"device_language", system.LanguageName()},
                                  {"device_ram", system.memoryMegabytes},
                                  {"device_cores", system.processorCount},
                                  {"device_type", system.deviceType},
                                  {"os_version", system.operatingSystem},
                                  {"timezone", system.timeZone}};
  // Copied so that the version field reaches Firebase alone; the second send uses the list without
  // it.
  EventParameters withVersion = device;
  withVersion.Set("analytics_sdk_version", firebaseVersion);
  SendGlobalEvent(FirebaseEventID::client_init, withVersion);
  BrondelAnalytics::SendCustomEvent(EnumName(FirebaseEventID::client_init), device);
}

void FirebaseManager::SendSessionEvent(int feathersHeld) {
  // In seconds, with fractions: an init event at 10:00:00 and a call at 10:02:30 give 150. Without
  // an init event the time since startup stands in.
  const double length = initTimeStamp_ ? std::chrono::duration<double>(Time::UtcNow() - *initTimeStamp_).count()
                                       : Time::RealSinceStartup();
  Send(FirebaseEventID::session, {{"session_length", length}, {"wallet_coin", feathersHeld}});
}

void FirebaseManager::SendVirtualCurrencyPurchaseEvent(const std::string& purchaseEventId, const std::string& productId,
                                                       const std::string& productFamily,
                                                       const std::string& currencyName, double currencyAmount) {
  Send(FirebaseEventID::virtual_currency_purchase, {{"virtual_purchase_event_id", purchaseEventId},
                                                    {"product_id", productId},
                                                    {"product_family", productFamily},
                                                    {"currency_name", currencyName},
                                                    {"currency_amount", currencyAmount}});
}

// The feathers are sent as "score" and feathersHeld as "wallet_post_match". Several neighbouring
// parameters are plain ints, so the compiler does not notice if a caller swaps them.
void FirebaseManager::SendMatchEvent(const std::string& matchId, const std::string& gameTier,
                                     const std::string& gameLevel, int feathers, int /*torriks*/, int distance,
                                     const std::string& endReason, int feathersHeld, const std::string& loadout) {
  Send(FirebaseEventID::match, {{"match_id", matchId},
                                {"game_tier", gameTier},
                                {"game_level", gameLevel},
                                {"score", feathers},
                                {"distance", distance},
                                {"end_reason", endReason},
                                {"wallet_post_match", feathersHeld},
                                {"loadout", loadout}});
}

void FirebaseManager::SendImpactPointEvent(const std::string& pointId, IMPACT_POINT_EVENT event) {
  // The enumerator's name is the value sent, for example "ip_shown".
  Send(FirebaseEventID::impactpoint, {{"ipp_id", pointId}, {"ipp_event", EnumName(event)}});
}

void FirebaseManager::SendFTUEEvent(const std::string& version, int step, const std::string& stepDescription) {
  Send(FirebaseEventID::ftue,
       {{"ftue_version", version}, {"ftue_step", step}, {"ftue_step_description", stepDescription}});
}

// Both enums are sent by name, such as "cta_link_opened" with "results_screen".
void FirebaseManager::SendCTAEvent(const std::string& ctaId, CTA_EVENT event, const std::string& link,
                                   SCREEN_LOCATION location) {
  Log::Info("Setting up CTA event");
  Send(FirebaseEventID::cta,
       {{"cta_id", ctaId}, {"cta_event", EnumName(event)}, {"cta_link", link}, {"cta_location", EnumName(location)}});
}

// The key selects the stored id, so changing it would change the device_id reported. The user_id
// among the shared fields comes from DeviceAnalyticsId instead.
std::string FirebaseManager::GetDeviceId() { return StoredGuid("DeviceId"); }

}  // namespace Uvro
