/*
 * Each call runs as one transaction on a SQLite file. Answer opens the file when needed, begins,
 * lets Dispatch find the handler for the path, commits, and wraps the handler's result in the
 * service's envelope. Handlers report failure by throwing a Refusal, which leads to a rollback and
 * an error reply. Calls other than logins first exchange the token in their header for a player
 * id, and the handlers use that id as the account's key. Tokens live in memory while accounts live
 * in the file, so a token is checked against the file each time it is used.
 */
#include "clients/local/title.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <set>

#include "clients/service.h"
#include "engine/core/ascii.h"
#include "engine/core/json_members.h"
#include "engine/core/log.h"
#include "engine/core/utf8.h"
#include "engine/net/identity.h"

namespace Clients::Local {

namespace {

// IF NOT EXISTS lets this run again on a file that already has its tables. UNIQUE columns accept
// many NULLs, so accounts without a device, name or email can stand side by side, while NOCASE
// makes "Ann" and "ann" the same name. SQLite carries out ON DELETE CASCADE only on a connection
// with foreign keys switched on, and deleting an account relies on it.
constexpr const char* kSchema = R"(
  BEGIN;
  CREATE TABLE IF NOT EXISTS accounts (
    id TEXT PRIMARY KEY, device TEXT UNIQUE, display_name TEXT UNIQUE COLLATE NOCASE,
    username TEXT UNIQUE COLLATE NOCASE, email TEXT UNIQUE COLLATE NOCASE, salt TEXT, password_hash TEXT,
    data_version INTEGER NOT NULL DEFAULT 0);
  CREATE TABLE IF NOT EXISTS user_data (
    account TEXT REFERENCES accounts ON DELETE CASCADE, key TEXT, value TEXT NOT NULL, PRIMARY KEY (account, key));
  CREATE TABLE IF NOT EXISTS statistics (
    account TEXT REFERENCES accounts ON DELETE CASCADE, name TEXT, value INTEGER NOT NULL, PRIMARY KEY (account, name));
  COMMIT;
)";

constexpr std::string_view kDeleteFunction = "Pellowin_DeleteMasterPlayer";
// Counts the members of "Data" only; "KeysToRemove" is not held to it.
constexpr size_t kMaxKeysPerUpdate = 10;
constexpr int kDefaultPageSize = 10;
constexpr int kMaxPageSize = 100;

// The error reply as a thrown value. It is no std::exception, so Answer needs a catch of its own
// for it. The httpCode must be one that ReplyOf has a status text for.
struct Refusal {
  const char* error;
  int errorCode;
  std::string message;
  int httpCode = 400;
  TextPairs details;
};

Refusal InvalidParams(std::string field, std::string problem) {
  return {"InvalidParams", 1000, "Invalid input parameters", 400, {{std::move(field), std::move(problem)}}};
}

WebReply ReplyOf(const Refusal& refusal) {
  // A new httpCode needs an entry here: at() throws for a missing one, and Answer calls this
  // outside its try block.
  const std::map<int, const char*> statuses = {
      {400, "BadRequest"}, {401, "Unauthorized"}, {404, "NotFound"}, {503, "ServiceUnavailable"}};
  Json body = {{"code", refusal.httpCode},
               {"status", statuses.at(refusal.httpCode)},
               {"error", refusal.error},
               {"errorCode", refusal.errorCode},
               {"errorMessage", refusal.message}};
  // The first problem creates "errorDetails", so a refusal without details has no such member.
  // Several problems of one field gather in one array.
  for (const auto& [field, problem] : refusal.details) body["errorDetails"][field].push_back(problem);
  return JsonReply(refusal.httpCode, body);
}

std::string TextOfLength(const Data& body, const char* field, size_t shortest, size_t longest) {
  std::string text = TextOrEmpty(body[field]);
  // The limits apply to decoded characters, not bytes. A missing field reads as empty, so it has
  // length 0 and is refused wherever the shortest is above 0.
  const size_t length = Utf8::Decode(text).size();
  if (length < shortest || length > longest) {
    throw InvalidParams(field, fmt::format("{} must be between {} and {} characters.", field, shortest, longest));
  }
  return text;
}

std::string EmailOf(const Data& body) {
  std::string email = TextOrEmpty(body["Email"]);
  const size_t at = email.find('@'), dot = email.rfind('.');
  // The unsigned type matters: as signed chars, the bytes of non-ASCII letters would be negative
  // and fail the comparison.
  const bool printable = std::ranges::all_of(email, [](unsigned char c) { return c > ' '; });
  if (!printable || at == 0 || at == email.npos || at != email.rfind('@') || dot == email.npos || dot <= at + 1 ||
      dot + 1 == email.size()) {
    throw Refusal{"InvalidEmailAddress", 1005, "Email address is not valid."};
  }
  return email;
}

std::string PasswordOf(const Data& body) { return TextOfLength(body, "Password", 6, 100); }

std::string HashPassword(const std::string& password, const std::string& salt) {
  // scrypt needs about 128 * 32768 * 8 bytes, or 32 MiB, which the 64 MiB limit leaves room for;
  // beyond the limit OpenSSL fails the call. The cost values are not stored beside the hash, so
  // changing one makes the passwords already stored stop matching.
  constexpr uint64_t kCost = 1 << 15, kBlockSize = 8, kLanes = 1, kMemoryLimit = 64 << 20;
  std::string hash(32, '\0');
  // The salt goes in as its hex text, not decoded to bytes. Sign-up and login both pass the text
  // as stored, and must go on agreeing on that.
  if (!EVP_PBE_scrypt(password.data(), password.size(), reinterpret_cast<const unsigned char*>(salt.data()),
                      salt.size(), kCost, kBlockSize, kLanes, kMemoryLimit,
                      reinterpret_cast<unsigned char*>(hash.data()), hash.size())) {
    // Answer turns this into a 503, so a failure to hash is not mistaken for a wrong password.
    throw std::runtime_error("a password could not be hashed");
  }
  return ToHex(hash);
}

// Eight random bytes make 16 hex digits. Nothing looks for an existing id first; the table's
// primary key is what rules out a repeat.
std::string NewPlayerId() { return Ascii::ToUpper(ToHex(RandomBytes(8))); }

int PageSizeOf(const Data& body) {
  // An absent count means 10, and 0 is allowed and gives an empty page. Negative counts must not
  // get through, because SQLite takes a negative LIMIT as no limit at all.
  const int count = body["MaxResultsCount"] ? body["MaxResultsCount"].Int() : kDefaultPageSize;
  if (count < 0 || count > kMaxPageSize) {
    throw InvalidParams("MaxResultsCount", fmt::format("MaxResultsCount must be between 0 and {}.", kMaxPageSize));
  }
  return count;
}

// The names that a request asks for, read once, so that a long list is not gone through again for each row. An
// absent list asks for everything.
class Wanted {
 public:
  explicit Wanted(const Data& names) : all_(!names) {
    for (const Data& name : names.Items()) names_.insert(name.Text());
  }
  bool operator()(const std::string& name) const { return all_ || names_.contains(name); }

 private:
  bool all_;
  std::set<std::string, std::less<>> names_;
};

// A record of any number of members, in the order that they first come. A name that comes again is found through an
// index, not by a search of the members before it, and takes the later value.
class RecordBuilder {
 public:
  void Set(const std::string& name, Json value) { members_[name] = std::move(value); }
  // Moves the record out, so it has to be the last call on a builder.
  Json Take() { return std::move(record_); }

 private:
  // Must stay declared before members_, which is constructed from it.
  Json record_ = Json::object();
  JsonMembers members_{record_};
};

Json LeaderboardEntry(const std::string& player, const std::string& displayName, int value, int position) {
  Json entry = {{"PlayFabId", player}, {"StatValue", value}, {"Position", position}};
  // A player without a name has no "DisplayName" member, rather than an empty one.
  if (!displayName.empty()) entry["DisplayName"] = displayName;
  return entry;
}

}  // namespace

WebReply Title::Answer(const std::string& path, const WebRequest& request) {
  Refusal refusal;
  try {
    // Opening inside the try block turns a failure into a 503. db_ then stays empty, so the next
    // call tries to open the file again.
    if (!db_) db_.emplace(file_, kSchema);
    db_->Run("BEGIN");
    const Json data = Dispatch(path, request);
    // The commit comes before the reply is made, so a commit that throws is reported as a failure
    // and not as a success.
    db_->Run("COMMIT");
    return JsonReply(200, {{"code", 200}, {"status", "OK"}, {"data", data}});
  } catch (const Refusal& thrown) {
    // Copied out, because the rollback and the reply come after the handlers, when the thrown
    // object is gone.
    refusal = thrown;
  } catch (const ContentError& error) {
    refusal = InvalidParams("Request", error.what());
  } catch (const std::runtime_error& error) {
    Log::Warning("The local accounts cannot be used: {}", error.what());
    refusal = {"ServiceUnavailable", 1123, "The service is unavailable.", 503};
  }
  // Without this the transaction would stay open and the next BEGIN would fail. db_ is empty when
  // opening the file was what failed.
  if (db_) db_->RollBack();
  return ReplyOf(refusal);
}

Json Title::Dispatch(const std::string& path, const WebRequest& request) {
  static const std::map<std::string, Json (Title::*)(const Call&)> calls = {
      {"/Client/LoginWithAndroidDeviceID", &Title::LoginWithDevice},
      {"/Client/LoginWithEmailAddress", &Title::LoginWithEmail},
      {"/Client/GetAccountInfo", &Title::GetAccountInfo},
      {"/Client/UpdateUserTitleDisplayName", &Title::UpdateDisplayName},
      {"/Client/AddUsernamePassword", &Title::AddUsernamePassword},
      {"/Client/UnlinkAndroidDeviceID", &Title::UnlinkDevice},
      {"/Client/GetTitleData", &Title::GetTitleData},
      {"/Client/GetUserData", &Title::GetUserData},
      {"/Client/UpdateUserData", &Title::UpdateUserData},
      {"/Client/UpdatePlayerStatistics", &Title::UpdateStatistics},
      {"/Client/GetPlayerStatistics", &Title::GetStatistics},
      {"/Client/GetLeaderboard", &Title::GetLeaderboard},
      {"/Client/GetLeaderboardAroundPlayer", &Title::GetLeaderboardAroundPlayer},
      {"/CloudScript/ExecuteFunction", &Title::ExecuteFunction}};

  // A prefix test, so that "application/json; charset=utf-8" passes as well.
  if (request.method != "POST" || !request.Header("Content-Type").starts_with("application/json")) {
    throw InvalidParams("Request", "The request must be a POST of application/json.");
  }
  Call call{ParseRecord(request.body, "the request")};
  // The prefix decides who needs a token: a handler added under a path that begins with
  // "/Client/Login" runs without one and finds call.player empty.
  if (!path.starts_with("/Client/Login")) {
    call.player = Authenticate(path, request);
  } else if (TextOrEmpty(call.body["TitleId"]).empty()) {
    throw Refusal{"InvalidTitleId", 1004, "Invalid title id"};
  }

  // Authentication comes before this lookup, so outside the login paths an unknown call without a
  // valid token gets a 401, not the 404 below.
  if (const auto found = calls.find(path); found != calls.end()) return (this->*found->second)(call);
  // Nothing here links such ids.
  if (path == "/Client/UnlinkCustomID") throw Refusal{"CustomIdNotLinked", 1185, "Custom id not linked"};
  if (path == "/Client/UnlinkIOSDeviceID") throw Refusal{"DeviceNotLinked", 1120, "Device not linked"};
  throw Refusal{"InvalidParams", 1000, "There is no such call.", 404};
}

std::string Title::Authenticate(const std::string& path, const WebRequest& request) {
  // Tickets and entity tokens are kept in separate maps, so one sent in the other's header is not
  // found.
  const bool asEntity = path.starts_with("/CloudScript/");
  const std::string token = request.Header(asEntity ? "X-EntityToken" : "X-Authorization");
  if (token.empty()) throw Refusal{"NotAuthenticated", 1074, "This call needs a login.", 401};
  const auto& issued = asEntity ? entityTokens_ : tickets_;
  const auto found = issued.find(token);
  // A token stays in its map after its account is deleted, or when the transaction that made the
  // account is rolled back. Looking the account up makes such a token useless.
  if (found != issued.end() && !db_->First("SELECT id FROM accounts WHERE id = ?", {found->second}).empty()) {
    return found->second;
  }
  if (asEntity) throw Refusal{"EntityTokenExpired", 1336, "The entity token has expired.", 401};
  throw Refusal{"InvalidSessionTicket", 1100, "The session ticket is not valid.", 401};
}

Json Title::BeginSession(const std::string& player, bool newlyCreated) {
  const std::string ticket = ToHex(RandomBytes(24)), entityToken = ToHex(RandomBytes(24));
  // A login adds a pair of tokens and removes none, so earlier sessions of the same player go on
  // working. A rollback does not undo this, since the maps are outside the database.
  tickets_[ticket] = entityTokens_[entityToken] = player;
  const Json entity = {{"Id", player}, {"Type", "title_player_account"}};
  return {{"SessionTicket", ticket},
          {"PlayFabId", player},
          {"NewlyCreated", newlyCreated},
          {"EntityToken", {{"EntityToken", entityToken}, {"Entity", entity}}}};
}

Json Title::LoginWithDevice(const Call& call) {
  const std::string device = RequiredText(call.body["AndroidDeviceId"]);
  const std::string known = db_->First("SELECT id FROM accounts WHERE device = ?", {device});
  // A device already linked logs in whatever "CreateAccount" says; that member matters only for an
  // unknown one.
  if (!known.empty()) return BeginSession(known, false);
  if (!call.body["CreateAccount"] || !call.body["CreateAccount"].Bool()) {
    throw Refusal{"AccountNotFound", 1001, "User not found"};
  }
  const std::string player = NewPlayerId();
  db_->Run("INSERT INTO accounts (id, device) VALUES (?, ?)", {player, device});
  return BeginSession(player, true);
}

Json Title::LoginWithEmail(const Call& call) {
  // The form of both fields is checked before the lookup, so a password of five characters is
  // refused as invalid input whether or not the account exists.
  const std::string email = EmailOf(call.body), password = PasswordOf(call.body);
  // The column's NOCASE collation applies to this comparison, so the letter case of an address
  // does not matter.
  const auto rows = db_->Run("SELECT id, salt, password_hash FROM accounts WHERE email = ?", {email});
  if (rows.empty()) throw Refusal{"AccountNotFound", 1001, "User not found"};
  const std::string& stored = rows[0][2];
  const std::string given = HashPassword(password, rows[0][1]);
  // CRYPTO_memcmp reads the same number of bytes from both sides, so the sizes must be compared
  // first. Its running time does not show where the texts differ.
  if (given.size() != stored.size() || CRYPTO_memcmp(given.data(), stored.data(), given.size()) != 0) {
    throw Refusal{"InvalidEmailOrPassword", 1142, "Invalid email address or password"};
  }
  return BeginSession(rows[0][0], false);
}

Json Title::GetAccountInfo(const Call& call) {
  // at(0) relies on Authenticate having found this account earlier in the same transaction.
  const Database::Row account =
      db_->Run("SELECT username, display_name, email, device FROM accounts WHERE id = ?", {call.player}).at(0);
  Json info = {{"PlayFabId", call.player}, {"TitleInfo", Json::object()}, {"PrivateInfo", Json::object()}};
  if (!account[0].empty()) info["Username"] = account[0];
  if (!account[1].empty()) info["TitleInfo"]["DisplayName"] = account[1];
  if (!account[2].empty()) info["PrivateInfo"]["Email"] = account[2];
  // "AndroidDeviceInfo" comes into being only here, so its absence tells that no device is linked.
  if (!account[3].empty()) info["AndroidDeviceInfo"]["AndroidDeviceId"] = account[3];
  return {{"AccountInfo", info}};
}

Json Title::UpdateDisplayName(const Call& call) {
  const std::string name = TextOfLength(call.body, "DisplayName", 3, 25);
  // The player's own row is left out, so "ann" may become "Ann" although the two are equal under
  // NOCASE. Asking first gives a taken name its own error, where a broken UNIQUE rule would
  // surface as a database error.
  if (!db_->First("SELECT id FROM accounts WHERE display_name = ? AND id <> ?", {name, call.player}).empty()) {
    throw Refusal{"NameNotAvailable", 1058, "Name not available"};
  }
  db_->Run("UPDATE accounts SET display_name = ? WHERE id = ?", {name, call.player});
  return {{"DisplayName", name}};
}

Json Title::AddUsernamePassword(const Call& call) {
  const std::string email = EmailOf(call.body);
  const std::string username = TextOfLength(call.body, "Username", 3, 20);
  const std::string password = PasswordOf(call.body);
  // An email address marks an account that already has a login; the UPDATE below writes it
  // together with the username, salt and hash, so they are present or absent as one.
  if (!db_->First("SELECT email FROM accounts WHERE id = ?", {call.player}).empty()) {
    throw Refusal{"AccountAlreadyLinked", 1011, "This account already has an email address"};
  }
  // When both the address and the username are taken, the address is the one reported.
  if (!db_->First("SELECT id FROM accounts WHERE email = ?", {email}).empty()) {
    throw Refusal{"EmailAddressNotAvailable", 1006, "Email address not available"};
  }
  if (!db_->First("SELECT id FROM accounts WHERE username = ?", {username}).empty()) {
    throw Refusal{"UsernameNotAvailable", 1009, "Username not available"};
  }
  // A fresh salt for each account makes equal passwords hash differently.
  const std::string salt = ToHex(RandomBytes(16));
  db_->Run("UPDATE accounts SET username = ?, email = ?, salt = ?, password_hash = ? WHERE id = ?",
           {username, email, salt, HashPassword(password, salt), call.player});
  return {{"Username", username}};
}

Json Title::UnlinkDevice(const Call& call) {
  const std::string linked = db_->First("SELECT device FROM accounts WHERE id = ?", {call.player});
  const Data named = call.body["AndroidDeviceId"];
  // A request that names no device unlinks whichever one is linked; one that names a device must
  // name that same one.
  if (linked.empty() || (named && named.Text() != linked)) throw Refusal{"DeviceNotLinked", 1120, "Device not linked"};
  // NULL and not empty text: the column is UNIQUE, so only one account could hold an empty text.
  // Afterwards the device is unknown, and a login from it can create a new account.
  db_->Run("UPDATE accounts SET device = NULL WHERE id = ?", {call.player});
  return Json::object();
}

Json Title::ExecuteFunction(const Call& call) {
  if (call.body["FunctionName"].Text() != kDeleteFunction) {
    throw Refusal{"CloudScriptAzureFunctionsHTTPRequestError", 1473, "There is no such function."};
  }
  // The player's data and statistics go through the cascade. The tokens stay in memory, but
  // Authenticate refuses them once this row is gone.
  db_->Run("DELETE FROM accounts WHERE id = ?", {call.player});
  return {{"FunctionName", kDeleteFunction}};
}

Json Title::GetTitleData(const Call& call) {
  RecordBuilder data;
  const Wanted wanted(call.body["Keys"]);
  for (const auto& [key, value] : titleData_) {
    if (wanted(key)) data.Set(key, value);
  }
  return {{"Data", data.Take()}};
}

Json Title::GetUserData(const Call& call) {
  RecordBuilder data;
  const Wanted wanted(call.body["Keys"]);
  for (const auto& row : db_->Run("SELECT key, value FROM user_data WHERE account = ?", {call.player})) {
    // Each value is wrapped as {"Value": text}, unlike title data, whose values are plain texts.
    if (wanted(row[0])) data.Set(row[0], {{"Value", row[1]}});
  }
  const std::string version = db_->First("SELECT data_version FROM accounts WHERE id = ?", {call.player});
  return {{"Data", data.Take()}, {"DataVersion", std::atoll(version.c_str())}};
}

Json Title::UpdateUserData(const Call& call) {
  const auto changes = RecordOrAbsent(call.body["Data"]).Members();
  if (changes.size() > kMaxKeysPerUpdate) {
    throw InvalidParams("Data", fmt::format("At most {} keys may be updated at once.", kMaxKeysPerUpdate));
  }
  constexpr const char* kRemove = "DELETE FROM user_data WHERE account = ? AND key = ?";
  for (const auto& [key, value] : changes) {
    // Delete and insert together replace a value. A member whose value tests as absent is only
    // deleted, so "Data" can remove keys too.
    db_->Run(kRemove, {call.player, key});
    if (value) db_->Run("INSERT INTO user_data VALUES (?, ?, ?)", {call.player, key, value.Text()});
  }
  // Runs after the changes, so a key named in both places ends up removed.
  for (const Data& key : call.body["KeysToRemove"].Items()) db_->Run(kRemove, {call.player, key.Text()});
  // The version goes up by one per call, however many keys changed and even when none did.
  // RETURNING gives the new number without a second query.
  const std::string version = db_->First(
      "UPDATE accounts SET data_version = data_version + 1 WHERE id = ? RETURNING data_version", {call.player});
  return {{"DataVersion", std::atoll(version.c_str())}};
}

Json Title::UpdateStatistics(const Call& call) {
  for (const Data& statistic : call.body["Statistics"].Items()) {
    // Keeps the best value: with 50 stored, 30 leaves 50 and 70 replaces it. "excluded" is the row
    // that could not be inserted, and max with two arguments is SQLite's scalar function. A name
    // listed twice in one request also ends with its larger value.
    db_->Run("INSERT INTO statistics VALUES (?, ?, ?) ON CONFLICT DO UPDATE SET value = max(value, excluded.value)",
             {call.player, RequiredText(statistic["StatisticName"]), statistic["Value"].Int()});
  }
  return Json::object();
}

Json Title::GetStatistics(const Call& call) {
  Json statistics = Json::array();
  const Wanted wanted(call.body["StatisticNames"]);
  for (const auto& row : db_->Run("SELECT name, value FROM statistics WHERE account = ?", {call.player})) {
    // A statistic that the player has no row for is simply missing from the reply; no zero is made
    // up for it.
    if (!wanted(row[0])) continue;
    statistics.push_back({{"StatisticName", row[0]}, {"Value", std::atoi(row[1].c_str())}, {"Version", 0}});
  }
  return {{"Statistics", statistics}};
}

Json Title::LeaderboardPage(const std::string& statistic, int start, int count) {
  Json page = Json::array();
  // Equal values are ordered by rowid, so whoever first had a row for the statistic stands first,
  // and pages do not shuffle ties. The upsert keeps the rowid when a value improves.
  for (const auto& row : db_->Run("SELECT id, display_name, value FROM statistics JOIN accounts ON id = account "
                                  "WHERE name = ? ORDER BY value DESC, statistics.rowid LIMIT ? OFFSET ?",
                                  {statistic, count, start})) {
    // Positions count from zero over the whole board: a page that starts at 20 numbers its rows
    // 20, 21 and so on. The query has already taken its OFFSET from start by the time the loop
    // raises it.
    page.push_back(LeaderboardEntry(row[0], row[1], std::atoi(row[2].c_str()), start++));
  }
  return page;
}

Json Title::GetLeaderboard(const Call& call) {
  const int start = call.body["StartPosition"].Int();
  if (start < 0) throw InvalidParams("StartPosition", "StartPosition must not be negative.");
  return {{"Leaderboard", LeaderboardPage(RequiredText(call.body["StatisticName"]), start, PageSizeOf(call.body))}};
}

Json Title::GetLeaderboardAroundPlayer(const Call& call) {
  const std::string statistic = RequiredText(call.body["StatisticName"]);
  // Another player may be asked for; without an id it is the caller.
  const std::string player = call.body["PlayFabId"] ? call.body["PlayFabId"].Text() : call.player;
  const int count = PageSizeOf(call.body);
  const auto account = db_->Run("SELECT display_name FROM accounts WHERE id = ?", {player});
  if (account.empty()) throw Refusal{"AccountNotFound", 1001, "User not found"};

  // The whole board is read to find one position, so the cost grows with the number of players who
  // have this statistic.
  const Json all = LeaderboardPage(statistic, 0, std::numeric_limits<int>::max());
  const auto own = std::ranges::find_if(all, [&player](const Json& entry) { return entry["PlayFabId"] == player; });
  // A known player without a value gets a single entry, with value 0 at position 0; an unknown one
  // was refused above.
  if (own == all.end()) return {{"Leaderboard", Json::array({LeaderboardEntry(player, account[0][0], 0, 0)})}};
  // The last start that still fills a page. With 3 entries and a count of 5 the difference is -2,
  // and max keeps it at 0, since std::clamp needs its upper bound not below its lower one.
  const int lastStart = std::max(0, static_cast<int>(all.size()) - count);
  // Centres the player and then keeps the page within the board. With 8 entries, a count of 5 and
  // the player at 6, 6 - 2 = 4 is held to 3, which shows positions 3 to 7; a player at 1 gives -1,
  // held to 0.
  const int start = std::clamp(static_cast<int>(own - all.begin()) - count / 2, 0, lastStart);
  return {{"Leaderboard", LeaderboardPage(statistic, start, count)}};
}

}  // namespace Clients::Local
