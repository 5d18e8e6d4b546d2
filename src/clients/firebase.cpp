/*
 * Talks to Firebase over HTTP for installations, remote configuration and analytics. The state of
 * each is kept per application through AppLocal, and the ids and activated values also go to the
 * preferences so that they outlast a launch. Remote configuration depends on installations: a
 * fetch first obtains a token, which registers the installation if need be. Fetched values wait
 * until Activate puts them in force. Analytics events are uploaded one by one, or queued while
 * collection is off.
 */
#include "clients/firebase.h"

#include <openssl/evp.h>

#include <algorithm>
#include <nlohmann/json.hpp>

#include "clients/service.h"
#include "engine/app/app.h"
#include "engine/core/app_local.h"
#include "engine/core/ascii.h"
#include "engine/core/log.h"
#include "engine/core/settings.h"
#include "engine/core/utf8.h"
#include "engine/net/identity.h"
#include "engine/net/url.h"
#include "engine/storage/preferences.h"

namespace Clients::Firebase {

namespace {

constexpr std::string_view kInstallationIdKey = "Firebase.InstallationId";
constexpr std::string_view kActiveValuesKey = "Firebase.RemoteConfig";
constexpr std::string_view kInstanceIdKey = "Firebase.AppInstanceId";
constexpr const char* kSdkVersion = "w:0.6.4";
constexpr size_t kMaxConfigBytes = 1 << 20;

constexpr size_t kMaxWaitingEvents = 500;
constexpr size_t kMaxParameters = 25;
constexpr size_t kMaxNameLength = 40;
constexpr size_t kMaxValueCharacters = 100;

template <class T>
Task<T> OnNextFrame(T value) {
  co_await NextFrame();
  co_return value;
}

std::string ProjectAddress(std::string_view setting) {
  return AddressOf(setting) + "/v1/projects/" + Url::Encode(Settings::Text("firebase.projectId"));
}

// Sends the request and reads the reply as a JSON record. A failed reply becomes an exception, so
// callers deal only with replies that succeeded.
Task<Data> Ask(WebRequest request) {
  const WebReply reply = co_await Web::Fetch(std::move(request));
  if (!reply.Succeeded()) throw std::runtime_error(reply.Error());
  co_return ParseRecord(reply.body, "the reply");
}

// Installations

// Only the id is stored. Its tokens are secrets, and are asked for again at each launch.
struct Installation {
  std::string id;
  std::string refreshToken;
  std::string authToken;
  UtcTime expiry;
  // Shared by everyone who asks for a token before the first registration has ended, so that one
  // request serves them all.
  std::optional<Future<>> registering;

  void TakeToken(const Data& token) {
    // A lifetime such as "604800s" becomes 604800 seconds, because atoi stops at the letter. Nine
    // characters at most keep the number within an int.
    const std::chrono::seconds lifetime(std::atoi(token["expiresIn"].Text().substr(0, 9).c_str()));
    authToken = RequiredText(token["token"]);
    expiry = Time::UtcNow() + lifetime;
  }
};

std::string NewInstallationId() {
  std::string bytes = RandomBytes(17);
  // Sets the top four bits to 0111 and keeps four random ones, so the encoded id begins with a
  // letter from c to f.
  bytes[0] = static_cast<char>(0x70 | (bytes[0] & 0x0F));
  // Seventeen bytes encode to 24 characters, and EVP_EncodeBlock adds a closing zero, hence 25.
  // The first 22 are kept, which drops the padding and the last partial character.
  std::string id(25, '\0');
  EVP_EncodeBlock(reinterpret_cast<unsigned char*>(id.data()), reinterpret_cast<const unsigned char*>(bytes.data()),
                  static_cast<int>(bytes.size()));
  // Swaps the two characters that have a meaning in addresses, since the id becomes part of a
  // request path.
  std::ranges::replace(id, '+', '-');
  std::ranges::replace(id, '/', '_');
  return id.substr(0, 22);
}

WebRequest InstallationsRequest(const std::string& path, const Json& body) {
  return JsonPost(ProjectAddress("firebase.installationsAddress") + "/installations" + path, body,
                  {{"x-goog-api-key", Settings::Secret("firebase.apiKey")}});
}

Task<> Register() {
  // A stored id is sent again, so the installation stays the same across launches. The new one
  // counts only when nothing is stored.
  const Json body = {{"fid", Preferences::GetString(kInstallationIdKey, NewInstallationId())},
                     {"appId", Settings::Text("firebase.appId")},
                     {"authVersion", "FIS_v2"},
                     {"sdkVersion", kSdkVersion}};
  const Data reply = co_await Ask(InstallationsRequest("", body));
  // The required texts are read before the installation changes, and refreshToken is set after the
  // token is taken. A broken reply thus leaves refreshToken empty, which GetToken takes as not
  // registered.
  const std::string id = RequiredText(reply["fid"]);
  const std::string refreshToken = RequiredText(reply["refreshToken"]);
  auto& installation = AppLocal<Installation>();
  installation.TakeToken(reply["authToken"]);
  installation.id = id;
  installation.refreshToken = refreshToken;
  Preferences::SetString(kInstallationIdKey, id);
}

Task<std::string> GetToken(bool forceRefresh) {
  auto& installation = AppLocal<Installation>();
  if (installation.refreshToken.empty()) {
    // A registration that is done while refreshToken is still empty has failed, so the next caller
    // starts another. One still under way is joined.
    if (!installation.registering || installation.registering->IsDone()) installation.registering = Spawn(Register());
    // Waits on its own copy of the future, which stays valid if the member is given a new
    // registration meanwhile.
    co_await Future(*installation.registering);
  } else if (forceRefresh || Time::UtcNow() >= installation.expiry) {
    WebRequest request = InstallationsRequest("/" + Url::Encode(installation.id) + "/authTokens:generate",
                                              {{"installation", {{"sdkVersion", kSdkVersion}}}});
    request.headers.emplace_back("Authorization", "FIS_v2 " + installation.refreshToken);
    installation.TakeToken(co_await Ask(std::move(request)));
  }
  co_return installation.authToken;
}

// Remote configuration

using Values = std::map<std::string, std::string, std::less<>>;

Values ReadValues(const Data& record) {
  Values values;
  for (const auto& [key, value] : RecordOrAbsent(record).Members()) values[key] = value.Text();
  return values;
}

struct Config {
  std::map<std::string, bool, std::less<>> defaults;
  Values active;
  std::optional<Values> fetched;
  RemoteConfig::ConfigInfo info;

  Config() {
    try {
      // Damaged stored text leaves active empty, so GetBoolean answers from the defaults.
      active = ReadValues(ParseRecord(Preferences::GetString(kActiveValuesKey, "{}"), std::string(kActiveValuesKey)));
    } catch (const ContentError& error) {
      Log::Warning("The stored remote configuration is ignored: {}", Log::Quote(error.what()));
    }
  }
};

// Compares without regard to case: "Yes" is true and "off" is false, while "2" gives nothing and
// lets GetBoolean use the default. Empty text counts as false, so it overrides a default of true.
std::optional<bool> AsBoolean(std::string_view written) {
  const std::string text = Ascii::ToLower(written);
  for (const char* word : {"1", "true", "t", "yes", "y", "on"}) {
    if (text == word) return true;
  }
  for (const char* word : {"0", "false", "f", "no", "n", "off", ""}) {
    if (text == word) return false;
  }
  return std::nullopt;
}

Task<> Fetch(std::chrono::seconds cacheExpiry) {
  using RemoteConfig::LastFetchStatus;
  auto& config = AppLocal<Config>();
  // The distance is taken in either direction, so a clock set back cannot keep old values fresh
  // for long. With an expiry of one hour, a success ten minutes ago is reused, but one that seems
  // two hours ahead is fetched again.
  const auto age = std::chrono::abs(Time::UtcNow() - config.info.fetchTime);
  if (config.info.lastFetchStatus == LastFetchStatus::Success && age < cacheExpiry) co_return;
  try {
    // Must come before the request is built, because registering is what fills in the
    // installation's id used below.
    const std::string token = co_await GetToken(false);
    WebRequest request =
        JsonPost(Url::WithQuery(ProjectAddress("firebase.remoteConfigAddress") + "/namespaces/firebase:fetch",
                                {{"key", Settings::Secret("firebase.apiKey")}}),
                 {{"appId", Settings::Text("firebase.appId")},
                  {"appInstanceId", AppLocal<Installation>().id},
                  {"appInstanceIdToken", token},
                  {"appVersion", App::Version()}});
    request.maxReplyBytes = kMaxConfigBytes;
    const Data reply = co_await Ask(std::move(request));
    // With NO_CHANGE, values that were fetched earlier and not yet activated are kept.
    if (reply["state"].Text() != "NO_CHANGE") config.fetched = ReadValues(reply["entries"]);
    config.info = {LastFetchStatus::Success, Time::UtcNow()};
  } catch (const std::runtime_error& error) {
    Log::Warning("The remote configuration could not be fetched: {}", Log::Quote(error.what()));
    // Changes the status alone, so fetchTime still tells of the last success, and the next call
    // fetches whatever the expiry.
    config.info.lastFetchStatus = LastFetchStatus::Failure;
  }
}

// Analytics

struct Collector {
  bool enabled = false;
  std::vector<Json> waiting;
  std::chrono::seconds sessionTimeout = std::chrono::minutes(30);
  int64_t sessionId = 0;
  std::optional<UtcTime> leftAt;
  double lastEventAt = Time::RealSinceStartup();

  Collector() { BeginSession(); }
  void BeginSession() {
    const auto now = std::chrono::duration_cast<std::chrono::seconds>(Time::UtcNow().time_since_epoch());
    // The id is the time in seconds, but always grows. If a session 1000 is followed by another in
    // the same second, or after the clock went back, the new one is 1001.
    sessionId = std::max<int64_t>(now.count(), sessionId + 1);
  }
};

std::string InstanceId() {
  // Made at first need and then stored. After ResetAnalyticsData the next call makes a new one.
  if (Preferences::GetString(kInstanceIdKey).empty()) Preferences::SetString(kInstanceIdKey, ToHex(RandomBytes(16)));
  return Preferences::GetString(kInstanceIdKey);
}

bool IsValidName(std::string_view name) {
  // Accepts "level_up" but not "2nd_run" or "_run". The casts matter because these functions are
  // undefined for negative characters.
  return !name.empty() && name.size() <= kMaxNameLength && std::isalpha(static_cast<unsigned char>(name[0])) &&
         std::ranges::all_of(name, [](unsigned char c) { return std::isalnum(c) || c == '_'; });
}

// The instance id is looked up when the event is sent, so an event that waited carries the id in
// force at that moment.
void Upload(const Json& event) {
  const TextPairs query = {{"firebase_app_id", Settings::Text("firebase.appId")},
                           {"api_secret", Settings::Secret("firebase.apiSecret")}};
  Web::Send(JsonPost(Url::WithQuery(AddressOf("firebase.analyticsAddress") + "/mp/collect", query),
                     {{"app_instance_id", InstanceId()}, {"events", Json::array({event})}}));
}

}  // namespace

// Settings count only for services whose address differs from kStandInAddress. If analytics alone
// is live, it needs the app id and the API secret, but no project id.
Future<DependencyStatus> CheckAndFixDependenciesAsync() {
  const auto isLive = [](std::string_view setting) { return AddressOf(setting) != kStandInAddress; };
  const auto has = [](std::string_view setting) { return !Settings::Secret(setting).empty(); };
  bool complete = true;
  if (isLive("firebase.installationsAddress") || isLive("firebase.remoteConfigAddress")) {
    complete = has("firebase.projectId") && has("firebase.appId") && has("firebase.apiKey");
  }
  if (isLive("firebase.analyticsAddress")) complete = complete && has("firebase.appId") && has("firebase.apiSecret");
  return Spawn(OnNextFrame(complete ? DependencyStatus::Available : DependencyStatus::UnavailableInvalid));
}

Future<std::string> Installations::GetTokenAsync(bool forceRefresh) { return Spawn(GetToken(forceRefresh)); }

bool RemoteConfig::GetBoolean(std::string_view key) {
  const auto& config = AppLocal<Config>();
  if (const auto active = config.active.find(key); active != config.active.end()) {
    if (const auto value = AsBoolean(active->second)) return *value;
  }
  const auto fallback = config.defaults.find(key);
  return fallback != config.defaults.end() && fallback->second;
}

void RemoteConfig::SetDefaults(std::map<std::string, bool, std::less<>> defaults) {
  AppLocal<Config>().defaults = std::move(defaults);
}

Future<> RemoteConfig::FetchAsync(std::chrono::seconds cacheExpiry) { return Spawn(Fetch(cacheExpiry)); }

void RemoteConfig::Activate() {
  auto& config = AppLocal<Config>();
  if (!config.fetched) return;
  // Empties fetched as it takes the values, so a second call returns early. Storing them lets
  // Config start from them at the next launch.
  config.active = *std::exchange(config.fetched, std::nullopt);
  Preferences::SetString(kActiveValuesKey, ToJsonText(config.active));
}

RemoteConfig::ConfigInfo RemoteConfig::Info() { return AppLocal<Config>().info; }

void Analytics::SetCollectionEnabled(bool enabled) {
  auto& collector = AppLocal<Collector>();
  collector.enabled = enabled;
  // The queue is emptied before the uploads, so each waiting event is sent once, in the order it
  // was logged.
  if (enabled) std::ranges::for_each(std::exchange(collector.waiting, {}), Upload);
}

void Analytics::SetSessionTimeout(std::chrono::seconds timeout) { AppLocal<Collector>().sessionTimeout = timeout; }

void Analytics::SetInForeground(bool inForeground) {
  auto& collector = AppLocal<Collector>();
  if (!inForeground) {
    // Repeated notices of leaving keep the first time, so the whole absence is measured.
    if (!collector.leftAt) collector.leftAt = Time::UtcNow();
  } else if (const auto leftAt = std::exchange(collector.leftAt, std::nullopt)) {
    if (Time::UtcNow() - *leftAt > collector.sessionTimeout) collector.BeginSession();
    // Restarts the count, so the time away is not reported as engagement with the next event.
    collector.lastEventAt = Time::RealSinceStartup();
  }
}

void Analytics::LogEvent(const std::string& name, const Parameters& parameters) {
  if (!IsValidName(name)) return Log::Warning("\"{}\" is not a name that an analytics event may have.", name);
  auto& collector = AppLocal<Collector>();
  Json values = Json::object();
  for (const auto& [key, value] : parameters) {
    // Stops at 24 parameters, which leaves the 25th place for engagement_time_msec.
    if (!IsValidName(key) || values.size() + 1 >= kMaxParameters) continue;
    std::visit([&](const auto& held) { values[key] = held; }, value);
    if (const auto* text = std::get_if<std::string>(&value)) {
      // Cuts by character and not by byte, so a character of several bytes is not split.
      const std::u32string characters = Utf8::Decode(*text);
      if (characters.size() > kMaxValueCharacters)
        values[key] = Utf8::Encode(characters.substr(0, kMaxValueCharacters));
    }
  }
  const double now = Time::RealSinceStartup();
  // Time since the previous event: 12.5 followed by 14.0 gives 1500. Being written last, it
  // replaces a parameter of the same name.
  values["engagement_time_msec"] = std::llround((now - std::exchange(collector.lastEventAt, now)) * 1000);

  Json event = {{"name", name}, {"params", values}};
  if (collector.enabled) {
    // Once the queue is full, new events are dropped and the oldest ones stay.
    Upload(event);
  } else if (collector.waiting.size() < kMaxWaitingEvents) {
    collector.waiting.push_back(std::move(event));
  }
}

void Analytics::ResetAnalyticsData() {
  Preferences::DeleteKey(kInstanceIdKey);
  AppLocal<Collector>().waiting.clear();
}

Task<int64_t> Analytics::GetSessionIdAsync() {
  co_await NextFrame();  // by then everybody has heard of a change of focus, in whichever order
  co_return AppLocal<Collector>().sessionId;
}

// The id is read or made at the call itself; only the answer waits for a frame.
Task<std::string> Analytics::GetInstanceIdAsync() { return OnNextFrame(InstanceId()); }

}  // namespace Clients::Firebase
