/*
 * Sends launch attribution, custom events and calls of hosted functions as web requests, with
 * addresses and keys taken from the settings or the caller. Events are posted without waiting for
 * an answer, while the launch report runs on as a coroutine of its own that tries again after a
 * failure. A function call hands its pending reply back to the caller.
 */
#include "clients/reporting.h"

#include <nlohmann/json.hpp>

#include "clients/service.h"
#include "engine/app/app.h"
#include "engine/backends/desktop.h"
#include "engine/core/app_local.h"
#include "engine/core/log.h"
#include "engine/core/settings.h"
#include "engine/net/identity.h"
#include "engine/net/url.h"

namespace Clients {

namespace {

constexpr int kLaunchAttempts = 3;
constexpr double kLaunchRetrySeconds = 30;

// Held through AppLocal, so that the events carry one id that ties them together, instead of a new
// one each.
struct ByteBrewSession {
  std::string id = NewGuid();
};

// The address is taken by value because the coroutine outlives the call that starts it. Status 200
// alone counts as success. Failures 1 and 2 are each followed by a wait of 30 seconds and failure
// 3 ends with the warning, so the waits come to 60 seconds at most.
Task<> ReportLaunch(std::string address) {
  for (int attempt = 1;; ++attempt) {
    const WebReply reply = co_await Web::Fetch(WebRequest::Get(address));
    if (reply.status == 200) co_return;
    if (attempt == kLaunchAttempts) co_return Log::Warning("The launch could not be attributed: {}", reply.Error());
    co_await RealSeconds(kLaunchRetrySeconds);
  }
}

}  // namespace

std::string ApplicationId() { return Settings::Text("applicationId"); }

Future<WebReply> Functions::Call(const std::string& baseAddress, const std::string& apiKey, std::string_view name,
                                 const Json& body) {
  // The name goes into the path unescaped, and a base address ending in a slash would give two in
  // a row.
  return Web::Fetch(JsonPost(fmt::format("{}/functions/v1/{}", baseAddress, name), body,
                             {{"apikey", apiKey}, {"Authorization", "Bearer " + apiKey}}));
}

void ByteBrew::Initialize() { NewCustomEvent("session_start"); }

void ByteBrew::NewCustomEvent(const std::string& name, const std::variant<std::monostate, std::string, float>& value) {
  Json body = {
      {"gameId", Settings::Text("byteBrew.gameId")}, {"sessionId", AppLocal<ByteBrewSession>().id}, {"name", name}};
  // With neither a text nor a number, as for "session_start", the body has no "value" member at
  // all.
  if (const auto* text = std::get_if<std::string>(&value)) body["value"] = *text;
  if (const auto* number = std::get_if<float>(&value)) body["value"] = *number;
  Web::Send(JsonPost(AddressOf("byteBrew.address") + "/v1/events", body,
                     {{"X-Sdk-Key", Settings::Secret("byteBrew.sdkKey")}}));
}

void Singular::Initialize() {
  const TextPairs query = {{"a", Settings::Secret("singular.sdkKey")},
                           {"p", "pc"},
                           {"i", ApplicationId()},
                           {"sdid", StoredGuid("Singular.DeviceId")},
                           {"os", App::TheDesktop().System().platform},
                           {"install_source", "direct"},
                           {"use_ip", "true"}};
  Forget(ReportLaunch(Url::WithQuery(AddressOf("singular.address") + "/api/v1/launch", query)), "Singular");
}

}  // namespace Clients
