// The game's one client of the cloud back end. Answers come on a later frame, except a refusal for want of a connection
// or a login, which reaches the error callback before the call returns. Any callback may be empty. The manager outlives
// scenes, so a caller that does not wraps its callbacks: WhileAlive(this, [this](const auto& result) { ... }).
#pragma once

#include "clients/playfab.h"
#include "shell/common/singleton.h"

namespace Uvro {

using Clients::PlayFab::AddUsernamePasswordResult;
using Clients::PlayFab::ExecuteFunctionResult;
using Clients::PlayFab::GetAccountInfoResult;
using Clients::PlayFab::GetLeaderboardAroundPlayerResult;
using Clients::PlayFab::GetLeaderboardResult;
using Clients::PlayFab::GetTitleDataResult;
using Clients::PlayFab::GetUserDataResult;
using Clients::PlayFab::LoginResult;
using Clients::PlayFab::PlayerLeaderboardEntry;
using Clients::PlayFab::PlayFabError;
using Clients::PlayFab::UnlinkAndroidDeviceIDResult;
using Clients::PlayFab::UpdatePlayerStatisticsResult;
using Clients::PlayFab::UpdateUserDataResult;

class PlayFabManager : public SingletonPattern<PlayFabManager> {
 public:
  template <class Result>
  using OnResult = Clients::PlayFab::OnResult<Result>;
  using OnError = Clients::PlayFab::OnError;

  bool IsLoggedInToPlayFab = false;  // whoever logs in sets it; nothing clears it
  std::string PlayFabID;             // empty until the account information has arrived
  std::string DisplayName;

  // The account that requests go to. Unlike PlayFabID, it is right from the moment of each login.
  const std::string& SessionPlayerId() const { return client_.SessionPlayerId(); }

  static bool IsOnline();  // connected and logged in

  void OnCreated() override;

  // With the stored sign-in, else as this device, creating its account. A failure is only logged.
  void Login(OnResult<LoginResult> done);
  void LoginWithEmail(const std::string& email, const std::string& password, OnResult<LoginResult> done,
                      OnError failed);
  void StoreLoginCredentials(const std::string& email, const std::string& password);  // empty texts clear them

  void UpdatePlayerDisplayName(Action done = {});  // fetches the id and the name; silent when offline or logged out
  void UpdatePlayerName(const std::string& displayName, const std::string& playerId);  // names a nameless player

  void GetAccountInfo(OnResult<GetAccountInfoResult> done, OnError failed);
  void GetAccountInfo(OnResult<GetAccountInfoResult> done);  // a refusal is silent, a failure logged
  void AddUsernamePassword(const std::string& email, const std::string& username, const std::string& password,
                           OnResult<AddUsernamePasswordResult> done, OnError failed);
  void UnlinkAndroidDeviceID(OnResult<UnlinkAndroidDeviceIDResult> done, OnError failed);
  void UnlinkCustomID(OnResult<Clients::PlayFab::EmptyResult> done, OnError failed);
  void UnlinkIOSDeviceID(OnResult<Clients::PlayFab::EmptyResult> done, OnError failed);
  void DeleteMasterPlayerAccount(OnResult<ExecuteFunctionResult> done, OnError failed);

  void GetTitleData(OnResult<GetTitleDataResult> done, OnError failed);
  void GetPlayerTitleData(OnResult<GetUserDataResult> done, OnError failed);
  void SetPlayerTitleData(const std::map<std::string, std::string>& data, OnResult<UpdateUserDataResult> done,
                          OnError failed);

  // Offline, these two do nothing and call nothing.
  void SubmitScore(const std::string& statistic, int value, OnResult<UpdatePlayerStatisticsResult> done,
                   OnError failed);
  void GetScore(const std::string& statistic, const std::string& playerId, OnResult<GetLeaderboardResult> done);
  int GetScore(const std::string& statistic);  // asks, and gives 0 without waiting

  // The caller tests the connection and the login first.
  void LoadLeaderboard(const std::string& statistic, int count, OnResult<GetLeaderboardResult> done, OnError failed);
  void LoadLeaderboardAroundPlayer(const std::string& statistic, int count, OnResult<GetLeaderboardResult> done,
                                   OnError failed);
  void LoadLeaderboardAroundPlayer(const std::string& statistic, int count, const std::string& playerId,
                                   OnResult<GetLeaderboardResult> done, OnError failed);

  static void OnDefaultCallbackFailure(std::string_view operation, const PlayFabError& error);

 private:
  Routine LogInWithWhatIsStored(OnResult<LoginResult> done);
  bool IsReady(const OnError& refused) const;
  void SetDisplayName(const std::string& name);

  Clients::PlayFab::Client client_;
};

}  // namespace Uvro
