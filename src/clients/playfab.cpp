/*
 * The request methods each name a path, a body and a reader, and hand them to Call, which adds the
 * credential, posts the request and deals with the reply. Unwrap checks the HTTP status, the
 * envelope and a possible function error before the reader turns "data" into a typed result.
 * Readers throw a ContentError for a malformed answer, and Unwrap makes an error value of it, so a
 * caller hears through one of its two callbacks. A login's reader stores the tokens that later
 * calls send, so a login has to be answered before the other calls can be authenticated.
 */
#include "clients/playfab.h"

#include <fmt/format.h>

#include <nlohmann/json.hpp>

#include "clients/service.h"
#include "engine/core/log.h"
#include "engine/core/utf8.h"

namespace Clients::PlayFab {

namespace {

constexpr std::string_view kSaveKey = "save";  // the cloud copy of the save slot

// The exact complaint goes into the details, where the full reports show it; ShortReport gives
// only the general sentence, because it looks at details for "InvalidParams" alone.
PlayFabError UnreadableReply(std::string why) {
  return {.Error = "UnreadableReply",
          .ErrorMessage = "The service's answer could not be read.",
          .ErrorDetails = {{"reply", {std::move(why)}}}};
}

// Throws a ContentError when the reply is not in the service's error form.
PlayFabError ReadError(const Data& reply) {
  // The "error" text is what tells the service's own error form from other JSON, so its absence
  // throws. The message may be missing.
  PlayFabError error{.Error = RequiredText(reply["error"]), .ErrorMessage = TextOrEmpty(reply["errorMessage"])};
  if (reply["errorCode"]) error.ErrorCode = reply["errorCode"].Int();
  for (const auto& [field, problems] : RecordOrAbsent(reply["errorDetails"]).Members()) {
    for (const Data& problem : problems.Items()) error.ErrorDetails[field].push_back(problem.Text());
  }
  return error;
}

PlayFabError ErrorOf(const WebReply& reply) {
  // Status 0 is taken to mean that no HTTP answer came, so there is no body to look at.
  if (reply.status == 0) return {.Error = "ConnectionError", .ErrorMessage = reply.Error()};
  try {
    return ReadError(ParseRecord(reply.body, "the reply"));
  } catch (const ContentError&) {
    return {.Error = "ServiceUnavailable", .ErrorMessage = reply.Error()};  // a proxy's page, perhaps
  }
}

// Hands the "data" of a successful reply to the reader, or says what went wrong.
std::optional<PlayFabError> Unwrap(const WebReply& reply, const std::function<void(const Data&)>& read) {
  if (!reply.Succeeded()) return ErrorOf(reply);
  try {
    const Data envelope = ParseRecord(reply.body, "the reply");
    // An HTTP success can still carry a refusal in its envelope. If that refusal has no "error"
    // text either, ReadError throws and the result is an UnreadableReply.
    if (envelope["code"].Int() != 200) return ReadError(envelope);
    // Read as empty, a missing record would pass for "no cloud copy", which is answered by overwriting it.
    const Data data = envelope["data"];
    if (!data.IsRecord()) data.Fail("a record is expected");
    // A cloud function can fail inside a call that itself succeeded; its error then lies within
    // "data". Tested before the reader runs, since ReadNothing would take such a reply for a
    // success.
    if (const Data error = RecordOrAbsent(data["Error"])) {
      return PlayFabError{.Error = error["Error"] ? error["Error"].Text() : "FunctionFailed",
                          .ErrorMessage = TextOrEmpty(error["Message"])};
    }
    // The reader runs inside the try block, so what it throws for a malformed field ends as an
    // error value and does not leave the web callback.
    read(data);
    return std::nullopt;
  } catch (const ContentError& error) {
    return UnreadableReply(error.what());
  }
}

EmptyResult ReadNothing(const Data&) { return {}; }

// Each text of the reply is quoted, so that what it holds cannot make lines of its own.
std::string WholeReport(const PlayFabError& error, std::string_view lineBreak) {
  Log::QuotedEntry report;
  // The endpoint is filled in by Call, so an error that has not passed through there is reported
  // by its message and details alone.
  if (!error.Endpoint.empty()) report.Quoted(error.Endpoint).Own(": ").Quoted(error.Error).Own(": ");
  report.Quoted(error.ErrorMessage);
  for (const auto& [field, problems] : error.ErrorDetails) {
    // The field is repeated for each of its problems, so that each entry can be read by itself.
    for (const auto& problem : problems) report.Own(lineBreak).Quoted(field).Own(": ").Quoted(problem);
  }
  return report.Take();
}

std::string PlayerIdIn(const Data& value, bool required) {
  std::string id = required ? RequiredText(value) : TextOrEmpty(value);
  // The limit is in bytes. A long id is refused where a long name would be cut, because a
  // shortened id would no longer name the same player.
  if (id.size() > kMaxPlayerIdLength)
    value.Fail(fmt::format("a player id is longer than {} characters", kMaxPlayerIdLength));
  return id;
}

// Holds the names of one reply to the service's limit, and says in one warning how many were longer.
class NameLimit {
 public:
  // Only a view of the noun is kept, so the text passed in must outlive the object; the string
  // literals used here do.
  NameLimit(std::string_view what, size_t longest) : what_(what), longest_(longest) {}
  // A copy would log the same warning a second time when it is destroyed.
  NameLimit(const NameLimit&) = delete;
  // The warning waits for the end of the object's life. A temporary therefore logs right after its
  // one name, while ReadLeaderboard's object counts over all its rows first.
  ~NameLimit() {
    if (cut_ == 0) return;
    Log::Warning("The reply held {} {}{} longer than the service's {} characters, cut to that length", cut_, what_,
                 cut_ == 1 ? "" : "s", longest_);
  }

  std::string operator()(const Data& value) {
    std::string name = TextOrEmpty(value);
    // A quick way out that spares counting the characters of short names.
    if (name.size() <= longest_) return name;  // no longer in characters than in bytes
    const std::string_view kept = Utf8::Prefix(name, longest_);
    // Too many bytes need not mean too many characters. With a limit of 25, twenty letters of two
    // bytes each take 40 bytes, yet the prefix keeps them all, and the name is returned whole and
    // not counted.
    if (kept.size() == name.size()) return name;
    ++cut_;
    return std::string(kept);
  }

 private:
  std::string_view what_;
  size_t longest_;
  int cut_ = 0;
};

GetAccountInfoResult ReadAccountInfo(const Data& data) {
  const Data info = RecordOrAbsent(data["AccountInfo"]);
  GetAccountInfoResult result;
  // The id is the one part that must be there; a missing user name, display name or address is
  // read as empty text.
  result.AccountInfo.PlayFabId = PlayerIdIn(info["PlayFabId"], true);
  result.AccountInfo.Username = NameLimit("user name", kMaxUsernameLength)(info["Username"]);
  result.AccountInfo.TitleInfo.DisplayName =
      NameLimit("display name", kMaxDisplayNameLength)(RecordOrAbsent(info["TitleInfo"])["DisplayName"]);
  result.AccountInfo.PrivateInfo.Email = TextOrEmpty(RecordOrAbsent(info["PrivateInfo"])["Email"]);
  return result;
}

GetTitleDataResult ReadTitleData(const Data& data) {
  GetTitleDataResult result;
  // Values that are missing become empty texts, so the key still shows up in the result.
  for (const auto& [key, value] : RecordOrAbsent(data["Data"]).Members()) result.Data[key] = TextOrEmpty(value);
  return result;
}

// The account's data was read only when the reply holds its record, even an empty one. Without it, or with a save
// that has no text, the reply would pass for "there is no cloud copy", which is answered by uploading over it.
GetUserDataResult ReadUserData(const Data& data) {
  const Data stored = data["Data"];
  if (!stored.IsRecord()) stored.Fail("a record is expected");
  GetUserDataResult result;
  for (const auto& [key, record] : stored.Members()) {
    const Data value = RecordOrAbsent(record)["Value"];
    // The save is held to a stricter rule than its neighbours: for other keys a missing text is
    // read as empty.
    result.Data[key].Value = key == kSaveKey ? value.Text() : TextOrEmpty(value);
  }
  return result;
}

GetPlayerStatisticsResult ReadStatistics(const Data& data) {
  GetPlayerStatisticsResult result;
  for (const Data& item : data["Statistics"].Items()) {
    // A name that comes twice keeps the later value.
    result.Statistics[item["StatisticName"].Text()] = item["Value"].Int();
  }
  return result;
}

GetLeaderboardResult ReadLeaderboard(const Data& data) {
  GetLeaderboardResult result;
  NameLimit names("display name", kMaxDisplayNameLength);
  for (const Data& item : data["Leaderboard"].Items()) {
    // An entry without an id is kept with an empty one, so one incomplete row does not cost the
    // whole board.
    result.Leaderboard.push_back({.PlayFabId = PlayerIdIn(item["PlayFabId"], false),
                                  .DisplayName = names(item["DisplayName"]),
                                  .StatValue = item["StatValue"].Int(),
                                  .Position = item["Position"].Int()});
  }
  return result;
}

}  // namespace

std::string PlayFabError::FullReport() const { return WholeReport(*this, "\n"); }

std::string PlayFabError::OneLineReport() const { return WholeReport(*this, "; "); }

std::string PlayFabError::ShortReport() const {
  // For invalid parameters the message says only that; which one is wrong is in the details.
  const bool hasDetail = Error == "InvalidParams" && !ErrorDetails.empty() && !ErrorDetails.begin()->second.empty();
  // The emptiness tests in hasDetail must come before front(), which has no defined result on an
  // empty list. Only views into this object's texts are handled here; nothing is copied until the
  // return.
  const std::string_view report = hasDetail              ? ErrorDetails.begin()->second.front()
                                  : ErrorMessage.empty() ? std::string_view(Error)
                                                         : std::string_view(ErrorMessage);
  // A popup has room for a sentence or two, and a reply may hold megabytes.
  const std::string_view shown = Utf8::Prefix(report, kShortReportLength);
  // The ellipsis shows that text was left out, and it comes on top of kShortReportLength.
  return shown.size() < report.size() ? std::string(shown) + "…" : std::string(shown);
}

template <class Read, class Result>
void Client::Call(const std::string& path, const Json& body, Read read, OnResult<Result> done, OnError failed) {
  TextPairs headers;
  // Cloud functions take the entity token, other calls the session ticket, and logins neither. The
  // credential is copied into the headers now, so a call made before a login's reply has arrived
  // goes out with the old one or with none.
  if (path.starts_with("/CloudScript/")) {
    headers.emplace_back("X-EntityToken", entityToken_);
  } else if (!path.starts_with("/Client/Login")) {
    headers.emplace_back("X-Authorization", sessionTicket_);
  }
  // The reply comes later, so the lambda holds copies of the path, reader and callbacks. A reader
  // bound to the client, as the logins use, needs the client to be alive when it runs.
  Web::Send(JsonPost(AddressOf("playFab.address") + path, body, std::move(headers)), this, [=](const WebReply& reply) {
    Result result;
    // On an error the result may still be in its default state, and it is not passed on.
    if (auto error = Unwrap(reply, [&](const Data& data) { result = read(data); })) {
      // Unwrap knows neither the path nor the caller, so the error gets its origin here. HttpCode
      // is that of the transport, and can be 200 for a refusal found in the envelope.
      error->Endpoint = path;
      error->HttpCode = reply.status;
      // Both callbacks may be empty; the outcome is then dropped silently.
      if (failed) failed(*error);
    } else if (done) {
      done(result);
    }
  });
}

LoginResult Client::BeginSession(const Data& data) {
  // The reply is read before a member is assigned, so one without an id or ticket throws and
  // leaves the earlier session as it was.
  const LoginResult result{PlayerIdIn(data["PlayFabId"], true), data["NewlyCreated"] && data["NewlyCreated"].Bool()};
  const std::string ticket = RequiredText(data["SessionTicket"]);
  // The entity token is optional. Without one the old token is cleared, so that a cloud function
  // is not run under the previous player's token.
  entityToken_ = TextOrEmpty(RecordOrAbsent(data["EntityToken"])["EntityToken"]);
  sessionTicket_ = ticket;
  playerId_ = result.PlayFabId;
  return result;
}

// Asks for an account to be created, so an unknown device is no error; the result's second field
// tells whether that happened.
void Client::LoginWithAndroidDeviceID(const std::string& deviceId, OnResult<LoginResult> done, OnError failed) {
  Call("/Client/LoginWithAndroidDeviceID",
       {{"TitleId", titleId}, {"AndroidDeviceId", deviceId}, {"CreateAccount", true}},
       std::bind_front(&Client::BeginSession, this), done, failed);
}

// Unlike the device login it does not ask for a new account. On success the reader replaces the
// stored session with that of the account found.
void Client::LoginWithEmailAddress(const std::string& email, const std::string& password, OnResult<LoginResult> done,
                                   OnError failed) {
  Call("/Client/LoginWithEmailAddress", {{"TitleId", titleId}, {"Email", email}, {"Password", password}},
       std::bind_front(&Client::BeginSession, this), done, failed);
}

void Client::GetAccountInfo(OnResult<GetAccountInfoResult> done, OnError failed) {
  Call("/Client/GetAccountInfo", Json::object(), ReadAccountInfo, done, failed);
}

void Client::UpdateUserTitleDisplayName(const std::string& name, OnResult<UpdateUserTitleDisplayNameResult> done,
                                        OnError failed) {
  const auto read = [](const Data& data) {
    // Called for its exception alone: NameLimit would read a missing name as empty, and the change
    // would pass for a success.
    RequiredText(data["DisplayName"]);  // the reply must name it
    return UpdateUserTitleDisplayNameResult{NameLimit("display name", kMaxDisplayNameLength)(data["DisplayName"])};
  };
  Call("/Client/UpdateUserTitleDisplayName", {{"DisplayName", name}}, read, done, failed);
}

void Client::AddUsernamePassword(const std::string& username, const std::string& email, const std::string& password,
                                 OnResult<AddUsernamePasswordResult> done, OnError failed) {
  const auto read = [](const Data& data) {
    return AddUsernamePasswordResult{NameLimit("user name", kMaxUsernameLength)(data["Username"])};
  };
  Call("/Client/AddUsernamePassword", {{"Username", username}, {"Email", email}, {"Password", password}}, read, done,
       failed);
}

// The body names no device, which leaves it to the service to unlink the one that the account has.
void Client::UnlinkAndroidDeviceID(OnResult<EmptyResult> done, OnError failed) {
  Call("/Client/UnlinkAndroidDeviceID", Json::object(), ReadNothing, done, failed);
}

void Client::UnlinkCustomID(OnResult<EmptyResult> done, OnError failed) {
  Call("/Client/UnlinkCustomID", Json::object(), ReadNothing, done, failed);
}

void Client::UnlinkIOSDeviceID(OnResult<EmptyResult> done, OnError failed) {
  Call("/Client/UnlinkIOSDeviceID", Json::object(), ReadNothing, done, failed);
}

// What the function returns is not read, but an error that it reports still reaches the failed
// callback, through Unwrap.
void Client::ExecuteFunction(const std::string& name, OnResult<ExecuteFunctionResult> done, OnError failed) {
  Call("/CloudScript/ExecuteFunction", {{"FunctionName", name}, {"GeneratePlayStreamEvent", true}}, ReadNothing, done,
       failed);
}

// No "Keys" member is sent, which asks for all the title data at once.
void Client::GetTitleData(OnResult<GetTitleDataResult> done, OnError failed) {
  Call("/Client/GetTitleData", Json::object(), ReadTitleData, done, failed);
}

void Client::GetUserData(OnResult<GetUserDataResult> done, OnError failed) {
  Call("/Client/GetUserData", Json::object(), ReadUserData, done, failed);
}

// Only the keys in the map are sent, and the reply's new data version is not read.
void Client::UpdateUserData(const std::map<std::string, std::string>& data, OnResult<UpdateUserDataResult> done,
                            OnError failed) {
  Call("/Client/UpdateUserData", {{"Data", data}}, ReadNothing, done, failed);
}

// The reply carries no value, so done tells that the update was accepted, not which value now
// stands. A service that keeps the best one may have kept an older value.
void Client::UpdatePlayerStatistic(const std::string& name, int value, OnResult<UpdatePlayerStatisticsResult> done,
                                   OnError failed) {
  const Json statistic = {{"StatisticName", name}, {"Value", value}};
  Call("/Client/UpdatePlayerStatistics", {{"Statistics", Json::array({statistic})}}, ReadNothing, done, failed);
}

// The name goes in an array of one. A statistic that was never set is missing from the result, so
// callers must look it up and not assume an entry.
void Client::GetPlayerStatistic(const std::string& name, OnResult<GetPlayerStatisticsResult> done, OnError failed) {
  Call("/Client/GetPlayerStatistics", {{"StatisticNames", Json::array({name})}}, ReadStatistics, done, failed);
}

void Client::GetLeaderboard(const std::string& name, int start, int count, OnResult<GetLeaderboardResult> done,
                            OnError failed) {
  // The start is a position counted from zero.
  Call("/Client/GetLeaderboard", {{"StatisticName", name}, {"StartPosition", start}, {"MaxResultsCount", count}},
       ReadLeaderboard, done, failed);
}

void Client::GetLeaderboardAroundPlayer(const std::string& name, int count, const std::optional<std::string>& playerId,
                                        OnResult<GetLeaderboardResult> done, OnError failed) {
  Json body = {{"StatisticName", name}, {"MaxResultsCount", count}};
  // Left out when there is no id, and the service then centres the page on the player whose ticket
  // came with the call.
  if (playerId) body["PlayFabId"] = *playerId;
  Call("/Client/GetLeaderboardAroundPlayer", body, ReadLeaderboard, done, failed);
}

}  // namespace Clients::PlayFab
