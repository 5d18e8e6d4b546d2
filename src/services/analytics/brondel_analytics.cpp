/*
 * Fans analytics calls out to the providers, with all state held in one Facade per application.
 * Each send function first asks Deferred, which queues a copy of the call until Initialize has set
 * isInitialised; the flush then replays the queue by calling the same functions again. Custom
 * events are laid over the default parameters, while error, progression and resource events go to
 * the providers without them. Errors in the log can come in as error events, posted to the main
 * thread. ResetStatics puts the Facade back into its unstarted state.
 */
#include "services/analytics/brondel_analytics.h"

#include <deque>

#include "engine/backends/desktop.h"
#include "engine/core/dates.h"
#include "engine/render/graphics.h"
#include "engine_library/locale.h"
#include "engine_library/session_monitor.h"
#include "services/analytics/providers.h"

namespace BrondelEngine::Analytics {

namespace {

// The weight of the newest frame: an average of 0.020 s followed by a frame of 0.030 s becomes
// 0.021 s.
constexpr float kFrameTimeSmoothing = 0.1f;
constexpr size_t kMaxPendingEvents = 1000;  // a facade that is never enabled must not fill the memory

// The address of this object is also the owner key under which the session handlers are added and
// removed.
struct Facade : Tracked {
  std::vector<std::unique_ptr<IAnalyticsProvider>> providers;
  std::deque<Action> pendingEvents;
  EventParameters additionalDefaults;
  bool isInitialised = false;
  float averageFrameTime = -1;  // until one has been measured
  Event<> onInitialised;
  Log::Subscription logHook;
};

// Says whether the call has to wait for the start.
bool Deferred(Action call) {
  auto& facade = AppLocal<Facade>();
  if (facade.isInitialised) return false;
  // A call beyond the limit is dropped, but the result is still true, so the caller does not go on
  // to send before the start.
  if (facade.pendingEvents.size() < kMaxPendingEvents) facade.pendingEvents.push_back(std::move(call));
  return true;
}

std::string TextOf(std::optional<float> value) { return value ? ToText(*value) : "null"; }

// Runs on the thread that logged. The event is sent between frames, so it never interrupts the code that failed.
void HandleCorvaneLog(const LogLine& line) {
  if (line.level != LogLevel::Error && line.level != LogLevel::Exception) return;
  // SendErrorEvent logs an error of its own with this prefix. Without this test each report would
  // cause another one, endlessly.
  if (line.text.starts_with("[BrondelAnalytics]") || line.text.starts_with("[InternalAnalytics]")) return;
  // The line is captured by value because the posted action runs after this function has returned.
  App::PostToMainThread([line] {
    BrondelAnalytics::SendErrorEvent(line.text, line.origin, line.level == LogLevel::Error ? "Error" : "Exception");
  });
}

Task<> TrackFrameTime() {
  for (;;) {
    co_await NextFrame();
    float& average = AppLocal<Facade>().averageFrameTime;
    // The first measured frame replaces the marker -1 as it is; blending with the marker would
    // distort the average for many frames.
    average = average < 0 ? Time::UnscaledDelta() : std::lerp(average, Time::UnscaledDelta(), kFrameTimeSmoothing);
  }
}

// Called before isInitialised is set, so a first launch reported directly from here is queued and
// goes out with the flush.
void ReportSessions() {
  const Facade* owner = &AppLocal<Facade>();
  const auto firstLaunch = [](UtcTime) { BrondelAnalytics::SendCustomEvent("first_launch"); };
  // Before the monitor has started, its event is still to come and can be subscribed to.
  // Afterwards it may already have fired, so the flag is asked instead.
  if (!BrondelSessionMonitor::IsInitialized()) {
    BrondelSessionMonitor::OnFirstLaunch().Add(owner, firstLaunch);
  } else if (BrondelSessionMonitor::IsfirstLaunch()) {
    firstLaunch({});
  }
  BrondelSessionMonitor::OnSessionEnd().Add(owner,
                                            [](float, float) { BrondelAnalytics::SendCustomEvent("session_end"); });
}

}  // namespace

void AnalyticsSettingsExtension::Describe(Fields& f) {
  f("enableCrashAnalytics", enableCrashAnalytics);
  f("trackFps", trackFps);
  f("trackErrorLogs", trackErrorLogs);
  f("enableEditorEvents", enableEditorEvents);
}

// The subscription is kept in the Facade so that ResetStatics can drop it.
void BrondelAnalytics::HookCorvaneLogEvents() { AppLocal<Facade>().logHook = Log::Listen(HandleCorvaneLog); }

Event<>& BrondelAnalytics::OnInitialised() { return AppLocal<Facade>().onInitialised; }

const AnalyticsSettingsExtension* BrondelAnalytics::Settings() {
  return ProjectSettings::GetExtension<AnalyticsSettingsExtension>();
}

Task<> BrondelAnalytics::Initialize() {
  auto& facade = AppLocal<Facade>();
  facade.providers.push_back(std::make_unique<InternalAnalytics>());
  facade.providers.push_back(std::make_unique<ByteBrewAnalytics>());
  // Providers are initialized before isInitialised is set, so that no event reaches one that has
  // not been started.
  for (const auto& provider : facade.providers) provider->Initialize(/*isAuthorized=*/false);
  Log::Info("[BrondelAnalytics] All providers initialized.");

  ReportSessions();
  // Without this routine the average stays at -1, and average_fps is reported as 0.
  if (Settings() && Settings()->trackFps) Forget(TrackFrameTime(), "BrondelAnalytics");
  // Must come before the flush: the replayed calls ask Deferred again and would otherwise go
  // straight back into the queue. Events sent by the onInitialised handlers go out ahead of the
  // queued ones.
  facade.isInitialised = true;
  facade.onInitialised.Invoke();
  FlushPendingEvents();
  AtApplicationEnd(ResetStatics);
  co_return;
}

void BrondelAnalytics::ResetStatics() {
  auto& facade = AppLocal<Facade>();
  facade.providers.clear();
  facade.pendingEvents.clear();
  facade.additionalDefaults = {};
  facade.isInitialised = false;
  facade.averageFrameTime = -1;
  facade.onInitialised.Clear();
  facade.logHook = {};
  // The key must be the same Facade address that ReportSessions passed as owner.
  BrondelSessionMonitor::OnFirstLaunch().Remove(&facade);
  BrondelSessionMonitor::OnSessionEnd().Remove(&facade);
}

void BrondelAnalytics::FlushPendingEvents() {
  // The queue is moved out before it is run, so a call that queues something new does not change
  // the container being iterated.
  for (const Action& call : std::exchange(AppLocal<Facade>().pendingEvents, {})) {
    // Each call has its own try block, so one that throws does not stop those behind it.
    try {
      call();
    } catch (const std::exception& error) {
      Log::Error("[BrondelAnalytics] Error processing queued event: {}", Log::Quote(error.what()));
    }
  }
}

void BrondelAnalytics::SendCustomEvent(const std::string& eventID, const EventParameters& eventData,
                                       std::optional<float> floatValue) {
  // The capture copies the arguments. References to the caller's strings would be dangling by the
  // time of the flush.
  if (Deferred([=] { SendCustomEvent(eventID, eventData, floatValue); })) return;
  // The defaults are gathered at sending, so a queued event carries the session time of the flush
  // and not that of the call.
  EventParameters combined = GetDefaultParamData();
  // Set replaces, so the event's own value wins over a default of the same name.
  for (const auto& [name, value] : eventData) combined.Set(name, value);
  for (const auto& provider : AppLocal<Facade>().providers) provider->SendCustomEvent(eventID, &combined, floatValue);
  // The values hold what a service sent (a popup's link), a stored preference and the settings: each is quoted.
  Log::Info("[BrondelAnalytics]  SendCustomEvent. eventID={}, eventData={}, floatValue={}", Log::Quote(eventID),
            Log::Quote(FormatEventData(combined)), TextOf(floatValue));
}

void BrondelAnalytics::SendErrorEvent(const std::string& message, const std::string& stackTrace,
                                      const std::string& context) {
  // Tested before Deferred, so that unwanted errors take no room in the queue. Without a settings
  // page nothing is reported either.
  if (!Settings() || !Settings()->trackErrorLogs) return;
  if (Deferred([=] { SendErrorEvent(message, stackTrace, context); })) return;
  for (const auto& provider : AppLocal<Facade>().providers) {
    // Built anew for each provider, so what one of them adds does not reach the next, unlike in
    // SendCustomEvent.
    EventParameters data = {{"message", message},
                            {"stack_trace", stackTrace.empty() ? "n/a" : stackTrace},
                            {"context", context.empty() ? "n/a" : context},
                            {"version", std::string(App::Version())}};
    provider->SendCustomEvent("error_event", &data, std::nullopt);
  }
  Log::Error("[BrondelAnalytics]  ErrorEvent: {}\n{}", message, stackTrace);
}

bool BrondelAnalytics::TrackProgression(eTrackingProgress progress, const std::string& environment,
                                        const std::string& stage, const std::string& strValue,
                                        std::optional<float> floatValue) {
  // The caller gets false here, and the result of the later replay is discarded.
  if (Deferred([=] { TrackProgression(progress, environment, stage, strValue, floatValue); })) return false;
  bool tracked = false;
  for (const auto& provider : AppLocal<Facade>().providers) {
    // The |= operator calls every provider. A short-circuiting || would skip the rest after the
    // first that accepts.
    tracked |= provider->TrackProgression(progress, environment, stage, strValue, floatValue);
  }
  Log::Info(
      "[BrondelAnalytics]  TrackProgression. progressionType={}, environment={}, stage={}, strValue={}, floatValue={}",
      EnumName(progress), Log::Quote(environment), Log::Quote(stage), Log::Quote(strValue),
      floatValue ? ToText(*floatValue) : "");
  return tracked;
}

void BrondelAnalytics::SendResourceEvent(eResourceFlowType flowType, const std::string& currency, float amount,
                                         const std::string& itemType, const std::string& itemId) {
  if (Deferred([=] { SendResourceEvent(flowType, currency, amount, itemType, itemId); })) return;
  for (const auto& provider : AppLocal<Facade>().providers) {
    provider->SendResourceEvent(flowType, currency, amount, itemType, itemId);
  }
  Log::Info("[BrondelAnalytics]  SendResourceEvent. flowType={}, currency={}, amount={}, itemType={}, itemId={}",
            EnumName(flowType), Log::Quote(currency), amount, Log::Quote(itemType), Log::Quote(itemId));
}

void BrondelAnalytics::AddDefaultParam(const std::string& key, const std::string& value) {
  auto& defaults = AppLocal<Facade>().additionalDefaults;
  // The look-up is needed because Set would overwrite the earlier value.
  if (!defaults.Find(key)) defaults.Set(key, value);
}

EventParameters BrondelAnalytics::GetDefaultParamData() {
  const auto& facade = AppLocal<Facade>();
  const SystemInfo& system = App::TheDesktop().System();
  // An average of 0.0167 s gives 59.9, rounded to 60. The test covers both the marker -1 and a
  // zero average, which would divide by zero.
  const int fps = facade.averageFrameTime > 0 ? static_cast<int>(std::lrint(1 / facade.averageFrameTime)) : 0;
  EventParameters data = {{"launch_date", Dates::ToRoundTrip(BrondelSessionMonitor::InstallDateUtc())},
                          {"app_version", std::string(App::Version())},
                          {"device_name", system.deviceName},
                          {"device_model", system.deviceModel},
                          {"device_type", system.deviceType},
                          {"operating_system", system.operatingSystem},
                          {"graphics_device", Graphics::Device().name},
                          {"system_memory_mb", system.memoryMegabytes},
                          {"graphics_memory_mb", Graphics::Device().memoryMegabytes},
                          {"processor", system.processor},
                          {"processor_count", system.processorCount},
                          {"screen_resolution", fmt::format("{}x{}", Screen::Size().x, Screen::Size().y)},
                          {"country", BrondelLocale::CountryCode()},
                          {"language", BrondelLocale::LanguageCode()},
                          {"session_time", BrondelSessionMonitor::SessionTime()},
                          {"total_session_time", BrondelSessionMonitor::CumulativeSessionTime()},
                          {"average_fps", fps}};
  // Added last, so a parameter from AddDefaultParam replaces a built-in one of the same name.
  for (const auto& [name, value] : facade.additionalDefaults) data.Set(name, value);
  return data;
}

std::string BrondelAnalytics::FormatEventData(const EventParameters& eventData) {
  return "{" + eventData.Join(", ") + "}";
}

// Goes to this provider's own SendCustomEvent and not through the facade, so no default parameters
// are merged in.
void IAnalyticsProvider::SendResourceEvent(eResourceFlowType flowType, const std::string& currency, float amount,
                                           const std::string& itemType, const std::string& itemId) {
  EventParameters data = {{"flow_type", EnumName(flowType)},
                          {"currency", currency},
                          {"amount", amount},
                          {"item_type", itemType},
                          {"item_id", itemId}};
  SendCustomEvent("resource_event", &data, std::nullopt);
}

}  // namespace BrondelEngine::Analytics
