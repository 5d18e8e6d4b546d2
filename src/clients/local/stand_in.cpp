/*
 * Requests are answered by URL path: title calls go to the local accounts, /v1/projects/ calls to
 * the Firebase replies, and the rest to a short list of fixed answers. A ContentError that escapes
 * a handler becomes a 400, and the reply then gets a Date header from the injected clock. The two
 * Firebase tokens are drawn once per object, so what an installation call hands out is what the
 * later calls are compared with. StartStandIn places the object behind a web route; StopStandIn
 * empties that route.
 */
#include "clients/local/stand_in.h"

#include <nlohmann/json.hpp>

#include "clients/service.h"
#include "engine/app/app.h"
#include "engine/assets/assets.h"
#include "engine/backends/desktop.h"
#include "engine/core/app_local.h"
#include "engine/core/dates.h"
#include "engine/core/settings.h"
#include "engine/net/identity.h"
#include "engine/net/url.h"

namespace Clients::Local {

namespace {

constexpr const char* kUnknownCountry = "ZZ";
constexpr size_t kPlayerIdBytes = 14;

// The services hold only texts, so whatever else the file gives is served as its JSON.
std::map<std::string, std::string> TextsOf(const Data& record) {
  std::map<std::string, std::string> texts;
  for (const auto& [key, value] : record.Members()) {
    // A member such as {"file": "news"} is replaced by the content of that name, read at this
    // moment; a record without "file" is served itself.
    const Data served = value.IsRecord() && value["file"] ? Assets::ReadData(value["file"].Text()) : value;
    texts[key] = served.IsText() ? served.Text() : ToJsonText(served.Raw());
  }
  return texts;
}

std::string CountryOf(const std::string& locale) {
  // "en_US" has its separator at 2 and a size of 5, so it gives "US". "en" and "zh_Hans_CN" fail
  // the size test and give "ZZ".
  const size_t separator = locale.find('_');
  return separator != locale.npos && locale.size() == separator + 3 ? locale.substr(separator + 1) : kUnknownCountry;
}

// It can check nobody else's credential, so it signs in only the anonymous.
WebReply AnswerSignIn(const Data& body) {
  if (body["provider"].Text() != "anonymous") {
    return JsonReply(401, {{"message", "Only anonymous sign-in works without a sign-in service."}});
  }
  // The id is derived from the token alone, so the same token gets the same id again with nothing
  // stored.
  const std::string digest = Sha256(RequiredText(body["token"]));
  return JsonReply(200, {{"playerId", ToHex(digest.substr(0, kPlayerIdBytes))}});
}

WebReply Refuse(int code, std::string_view status, std::string_view message) {
  return JsonReply(code, {{"error", {{"code", code}, {"message", message}, {"status", status}}}});
}

}  // namespace

// Members are built in the order the class declares them, so content_ must stay declared before
// title_, which is filled from it.
StandIn::StandIn(std::function<UtcTime()> now)
    : now_(std::move(now)),
      content_(Assets::ReadData("stand_in")),
      title_(App::DataFolder() / "stand_in.sqlite", TextsOf(content_["titleData"])),
      country_(CountryOf(App::TheDesktop().System().locale)),
      refreshToken_(ToHex(RandomBytes(24))),
      authToken_(ToHex(RandomBytes(24))) {
  content_.AllowOnly({"titleData", "remoteConfig"});
}

WebReply StandIn::Answer(const WebRequest& request) {
  const std::string path = Url::PathOf(request.url);
  WebReply reply;
  try {
    if (path.starts_with("/Client/") || path.starts_with("/CloudScript/")) {
      reply = title_.Answer(path, request);
    } else if (path.starts_with("/v1/projects/")) {
      reply = AnswerFirebase(path, request);
    } else {
      reply = AnswerOtherServices(path, request);
    }
  } catch (const ContentError& error) {
    reply = Refuse(400, "INVALID_ARGUMENT", error.what());
  }
  // Added after the try block, so that refusals carry the date too.
  reply.headers.emplace_back("Date", Dates::ToHttp(now_()));
  return reply;
}

WebReply StandIn::AnswerFirebase(const std::string& path, const WebRequest& request) {
  const Data body = ParseRecord(request.body, "the request");
  const Json token = {{"token", authToken_}, {"expiresIn", "604800s"}};
  if (path.ends_with("/installations")) {
    return JsonReply(200, {{"fid", RequiredText(body["fid"])}, {"refreshToken", refreshToken_}, {"authToken", token}});
  }
  // Only the refresh token of this object matches; one kept from an earlier object falls through
  // to the 401 below.
  if (path.ends_with("/authTokens:generate") && request.Header("Authorization") == "FIS_v2 " + refreshToken_) {
    return JsonReply(200, token);
  }
  if (path.ends_with("/namespaces/firebase:fetch") && body["appInstanceIdToken"].Text() == authToken_) {
    const auto entries = TextsOf(content_["remoteConfig"]);
    // With nothing configured the reply has a state of its own and no "entries" member.
    if (entries.empty()) return JsonReply(200, {{"state", "NO_TEMPLATE"}});
    return JsonReply(200, {{"entries", entries}, {"state", "UPDATE"}});
  }
  return Refuse(401, "UNAUTHENTICATED", "The request has no valid token.");
}

WebReply StandIn::AnswerOtherServices(const std::string& path, const WebRequest& request) {
  if (path == "/generate_204" || path == "/mp/collect") return {204};
  if (path == "/country") return {200, {{"Content-Type", "text/plain"}}, country_};
  if (path == "/json") return JsonReply(200, {{"latitude", 0.0}, {"longitude", 0.0}, {"country", country_}});
  if (path == "/v1/sign-in") return AnswerSignIn(ParseRecord(request.body, "the request"));
  if (path == "/functions/v1/get_corvane_test_events_enabled") return JsonReply(200, {{"enabled", true}});
  for (const char* accepted : {"/", "/functions/v1/corvane-test-events", "/v1/events", "/api/v1/launch"}) {
    if (path == accepted) return JsonReply(200, {{"status", "ok"}});
  }
  return Refuse(404, "NOT_FOUND", "There is no such service here.");
}

void StartStandIn() {
  // An absent setting counts as yes; only one that is present and false keeps the route from being
  // made.
  if (const Data wanted = Settings::Get("standIn"); wanted && !wanted.Bool()) return;
  Web::Route(std::string(kStandInAddress), [](const auto& request) { return AppLocal<StandIn>().Answer(request); });
  Web::AssumeReachable(AddressOf("probe.address") == kStandInAddress);
}

void StopStandIn() {
  Web::Route(std::string(kStandInAddress), {});
  Web::AssumeReachable(false);
}

}  // namespace Clients::Local
