// Our client of PlayFab. Every call is answered once, on a later frame, through one of its two callbacks; a reply that
// cannot be read goes to the error callback. The client keeps the session of its latest successful login.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/data.h"
#include "engine/core/ref.h"

namespace Clients::PlayFab {

// The service's own limits on names, which a reply's names are held to: a longer one is cut to that length, with a
// warning. A player id longer than kMaxPlayerIdLength makes the reply unreadable.
inline constexpr size_t kMaxDisplayNameLength = 25;  // characters; the service takes 3 to 25
inline constexpr size_t kMaxUsernameLength = 20;     // 3 to 20
inline constexpr size_t kMaxPlayerIdLength = 64;     // the service's ids have 16 hex digits
inline constexpr size_t kShortReportLength = 200;    // characters of an error shown to the player

struct PlayFabError {
  std::string Error = "Unknown";  // the code's name, such as "InvalidEmailOrPassword"
  int ErrorCode = 0;
  int HttpCode = 0;
  std::string ErrorMessage;
  std::string Endpoint;
  std::map<std::string, std::vector<std::string>> ErrorDetails;

  // For the log, at most Log::kQuotedBytes of it, with each text of the reply quoted: the details on lines of their
  // own, or all on one line.
  std::string FullReport() const;
  std::string OneLineReport() const;
  std::string ShortReport() const;  // for the player
};

struct LoginResult {
  std::string PlayFabId;
  bool NewlyCreated = false;
};

struct GetAccountInfoResult {
  struct {
    std::string PlayFabId;
    std::string Username;
    struct {
      std::string DisplayName;
    } TitleInfo;
    struct {
      std::string Email;  // empty for an account that only a device logs in to
    } PrivateInfo;
  } AccountInfo;
};

struct UpdateUserTitleDisplayNameResult {
  std::string DisplayName;
};

struct AddUsernamePasswordResult {
  std::string Username;
};

struct EmptyResult {};
using UnlinkAndroidDeviceIDResult = EmptyResult;
using UpdatePlayerStatisticsResult = EmptyResult;
using UpdateUserDataResult = EmptyResult;
using ExecuteFunctionResult = EmptyResult;

struct GetTitleDataResult {
  std::map<std::string, std::string> Data;
};

struct GetUserDataResult {
  struct Record {
    std::string Value;
  };
  std::map<std::string, Record> Data;
};

struct GetPlayerStatisticsResult {
  std::map<std::string, int> Statistics;
};

struct PlayerLeaderboardEntry {
  std::string PlayFabId;
  std::string DisplayName;
  int StatValue = 0;
  int Position = 0;  // from 0; around a player who has no such statistic, that player is at 0 with the value 0
};

struct GetLeaderboardResult {
  std::vector<PlayerLeaderboardEntry> Leaderboard;
};
using GetLeaderboardAroundPlayerResult = GetLeaderboardResult;

template <class Result>
using OnResult = std::function<void(const Result&)>;
using OnError = std::function<void(const PlayFabError&)>;

// Either callback may be empty. Neither runs once the client is gone.
class Client : public Engine::Tracked {
 public:
  std::string titleId;

  void LoginWithAndroidDeviceID(const std::string& deviceId, OnResult<LoginResult> done, OnError failed);  // or creates
  void LoginWithEmailAddress(const std::string& email, const std::string& password, OnResult<LoginResult> done,
                             OnError failed);

  void GetAccountInfo(OnResult<GetAccountInfoResult> done, OnError failed);
  void UpdateUserTitleDisplayName(const std::string& name, OnResult<UpdateUserTitleDisplayNameResult> done,
                                  OnError failed);
  void AddUsernamePassword(const std::string& username, const std::string& email, const std::string& password,
                           OnResult<AddUsernamePasswordResult> done, OnError failed);
  void UnlinkAndroidDeviceID(OnResult<EmptyResult> done, OnError failed);
  void UnlinkCustomID(OnResult<EmptyResult> done, OnError failed);
  void UnlinkIOSDeviceID(OnResult<EmptyResult> done, OnError failed);
  // A function that reports an error inside a successful reply has failed.
  void ExecuteFunction(const std::string& name, OnResult<ExecuteFunctionResult> done, OnError failed);

  void GetTitleData(OnResult<GetTitleDataResult> done, OnError failed);
  // A reply without the account's data, or whose "save" has no text, has failed: it says nothing of the cloud copy.
  void GetUserData(OnResult<GetUserDataResult> done, OnError failed);
  void UpdateUserData(const std::map<std::string, std::string>& data, OnResult<UpdateUserDataResult> done,
                      OnError failed);

  void UpdatePlayerStatistic(const std::string& name, int value, OnResult<UpdatePlayerStatisticsResult> done,
                             OnError failed);
  void GetPlayerStatistic(const std::string& name, OnResult<GetPlayerStatisticsResult> done, OnError failed);
  void GetLeaderboard(const std::string& name, int start, int count, OnResult<GetLeaderboardResult> done,
                      OnError failed);
  // Without a player id, around the player who is logged in.
  void GetLeaderboardAroundPlayer(const std::string& name, int count, const std::optional<std::string>& playerId,
                                  OnResult<GetLeaderboardResult> done, OnError failed);

  const std::string& SessionPlayerId() const { return playerId_; }  // empty before the first login

 private:
  template <class Read, class Result>
  void Call(const std::string& path, const Engine::Json& body, Read read, OnResult<Result> done, OnError failed);
  LoginResult BeginSession(const Engine::Data& data);

  std::string playerId_;
  std::string sessionTicket_;
  std::string entityToken_;
};

}  // namespace Clients::PlayFab
