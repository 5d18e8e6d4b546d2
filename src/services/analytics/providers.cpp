/*
 * Two providers turn the same analytics calls into traffic for different back ends. The first
 * starts a routine that gathers the session, the user and the project code, then asks a hosted
 * function whether events are wanted; the flag set by the answer gates each later send. An event
 * that passes is packed into a JSON body and posted without being awaited. The second asks nothing
 * first and hands its client a text, a number or a bare name. In both, progression is reshaped
 * into a custom event and takes the same path.
 */
#include "services/analytics/providers.h"

#include <nlohmann/json.hpp>

#include "clients/reporting.h"
#include "clients/service.h"
#include "engine/backends/desktop.h"
#include "engine/core/ascii.h"
#include "engine_library/global_defines.h"
#include "engine_library/session_monitor.h"
#include "services/cloud/corvane_services.h"

namespace BrondelEngine::Analytics {

namespace {

constexpr std::string_view kNoProjectCode = "[InternalAnalytics] Project code not set in ProjectSettings/Brondel";

Future<WebReply> CallFunction(std::string_view name, const Json& body) {
  return Clients::Functions::Call(BrondelGlobalDefines::SUPABASE_URL(), BrondelGlobalDefines::SUPABASE_API_KEY(), name,
                                  body);
}

// The visitor writes each value with the type it holds, without turning it into text first.
// Starting from object() makes an empty set come out as {} and not as null.
Json ToJson(const EventParameters& parameters) {
  Json record = Json::object();
  for (const auto& [name, value] : parameters) std::visit([&](const auto& held) { record[name] = held; }, value);
  return record;
}

// The body of one event.
struct EventData {
  std::string project_id, event_name, user_id, session_id, platform, app_version;
  // Null when the event has no parameters at all, as opposed to {} for a set that is there but
  // empty.
  Json event_data;

  // The JSON library reads a list made wholly of pairs that begin with a string as an object, so
  // the key has to stay first in each entry.
  Json Body() const {
    return {{"project_id", project_id}, {"event_name", event_name}, {"user_id", user_id},
            {"session_id", session_id}, {"platform", platform},     {"app_version", app_version},
            {"event_data", event_data}};
  }
};

// Takes its arguments by value because nobody waits for it: it goes on after SendCustomEvent has
// returned, when references to that call's locals would dangle. A failed post is logged and not
// tried again.
Task<> Post(std::string eventID, Json body) {
  const WebReply reply = co_await CallFunction("corvane-test-events", body);
  if (reply.Succeeded()) {
    Log::Info("[InternalAnalytics] Event '{}' sent successfully", eventID);
  } else {
    Log::Error("[InternalAnalytics] Failed to send event '{}': {}", eventID, reply.Error());
  }
}

}  // namespace

void InternalAnalytics::Initialize(bool) {
  starting_ = Scheduler::Start(AskWhetherEnabled(), nullptr, "InternalAnalytics");
}

Routine InternalAnalytics::AskWhetherEnabled() {
  // The ids are filled in before the question goes out, so they are in place by the time isEnabled
  // can turn true. GetUserId may sit through a whole sign-in with its retries, and events sent
  // meanwhile are dropped.
  sessionId = BrondelSessionMonitor::SessionId();
  userId = co_await Services::BrondelCorvaneServices::GetUserId();
  if (const auto* general = ProjectSettings::GetExtension<GeneralSettingsExtension>()) {
    projectCode = general->projectCode;
  }
  if (projectCode.empty()) Log::Error(kNoProjectCode);

  const Json question = {{"project_id", projectCode}};
  const WebReply reply = co_await CallFunction("get_corvane_test_events_enabled", question);
  // Leaves isEnabled at false, as do the other early ways out.
  if (!reply.Succeeded()) co_return;
  try {
    const Data answer = Clients::ParseRecord(reply.body, "the answer to the enabled check");
    if (!answer.Raw().contains("enabled"))
      co_return Log::Warning("[InternalAnalytics] Missing 'enabled' key in response");
    // The type is tested before the value is read, so only a JSON true turns events on;
    // {"enabled": "true"} holds text and counts as no.
    isEnabled = answer["enabled"].IsBool() && answer["enabled"].Bool();
    Log::Info("[InternalAnalytics] Events enabled in CMS = {}", ToText(isEnabled));
  } catch (const ContentError& error) {
    Log::Warning("[InternalAnalytics] {}", Log::Quote(error.what()));
  }
}

void InternalAnalytics::SendCustomEvent(const std::string& eventID, EventParameters* eventData,
                                        std::optional<float> floatValue) {
  if (!isEnabled) return;
  if (projectCode.empty()) return Log::Error(kNoProjectCode);
  // Declared outside the block because eventData may point to it until ToJson has read it. Without
  // a set from the caller, a value of 2.5 gives {"floatValue": 2.5}; with one, the entry is added
  // to the caller's own set.
  EventParameters onlyTheValue;
  if (floatValue) {
    if (!eventData) eventData = &onlyTheValue;
    eventData->Set("floatValue", *floatValue);
  }
  const EventData event{.project_id = Ascii::ToUpper(projectCode),
                        .event_name = eventID,
                        .user_id = userId,
                        .session_id = sessionId,
                        .platform = App::TheDesktop().System().platform,
                        .app_version = std::string(App::Version()),
                        .event_data = eventData ? ToJson(*eventData) : Json()};
  Forget(Post(eventID, event.Body()), "InternalAnalytics");
}

// The event name is fixed and the stage data travels as parameters. The result is true even if the
// gate dropped the event, so it says nothing about delivery.
bool InternalAnalytics::TrackProgression(eTrackingProgress progress, const std::string& environment,
                                         const std::string& stage, const std::string& strValue,
                                         std::optional<float> floatValue) {
  EventParameters data = {
      {"tracking_progress", EnumName(progress)}, {"environment", environment}, {"stage", stage}, {"value", strValue}};
  SendCustomEvent("progression_event", &data, floatValue);
  return true;
}

void ByteBrewAnalytics::Initialize(bool) {
  Clients::ByteBrew::Initialize();
  Log::Info("[ByteBrew] Initialized");
}

// One payload goes with the name, in a fixed order of preference: the joined parameters, then the
// number, then nothing. A number passed beside parameters that give a text is therefore not sent.
void ByteBrewAnalytics::SendCustomEvent(const std::string& eventID, EventParameters* eventData,
                                        std::optional<float> floatValue) {
  const std::string text = eventData ? eventData->Join(";") : "";
  if (!text.empty()) {
    Clients::ByteBrew::NewCustomEvent(eventID, text);
  } else if (floatValue) {
    Clients::ByteBrew::NewCustomEvent(eventID, *floatValue);
  } else {
    Clients::ByteBrew::NewCustomEvent(eventID);
  }
}

bool ByteBrewAnalytics::TrackProgression(eTrackingProgress progress, const std::string& environment,
                                         const std::string& stage, const std::string&,
                                         std::optional<float> floatValue) {
  // The float goes in as a parameter, or as "n/a" when absent, since SendCustomEvent would pass
  // over a separate number once there is text. The environment serves as the event name.
  EventParameters data = {
      {"progress", EnumName(progress)}, {"stage", stage}, {"value", floatValue ? ToText(*floatValue) : "n/a"}};
  SendCustomEvent(environment, &data, std::nullopt);
  return true;
}

}  // namespace BrondelEngine::Analytics
