/*
 * Sends account, score and title-data requests through one client and keeps the player's id and
 * name. Login uses a stored email or falls back to the device, and its success callback belongs to
 * the caller, who also sets the login flag. UpdatePlayerDisplayName then fetches the account and
 * lets UpdatePlayerName settle the name and record the id. Account and title-data requests pass
 * through IsReady, while score requests check the connection at most and leaderboard loads check
 * nothing.
 */
#include "services/cloud/playfab_manager.h"

#include "engine/core/settings.h"
#include "engine/net/credentials.h"
#include "engine/net/identity.h"
#include "engine/storage/preferences.h"
#include "engine_library/internet_checker.h"
#include "shell/common/helpers.h"

namespace Uvro {

using BrondelEngine::BrondelInternetChecker;

namespace {

constexpr const char* kStoredEmail = "CRED_E";
constexpr const char* kStoredPassword = "CRED_P";
constexpr size_t kIdCharactersInName = 6;
constexpr int kScorePageSize = 10;

// The operation's name is moved into the returned callback, which therefore owns it when an answer
// arrives after the caller's string is gone.
PlayFabManager::OnError ReportAs(std::string operation) {
  return std::bind_front(&PlayFabManager::OnDefaultCallbackFailure, std::move(operation));
}

}  // namespace

// Instance is tested before it is used, so asking before the manager exists gives false.
bool PlayFabManager::IsOnline() { return Helpers::InternetAvailable() && Instance && Instance->IsLoggedInToPlayFab; }

void PlayFabManager::OnCreated() {
  SingletonPattern::OnCreated();
  client_.titleId = Settings::Text("playFab.titleId");
}

// On false the refusal has already been reported, if a callback was given, so the request methods
// just send nothing and need not call it again.
bool PlayFabManager::IsReady(const OnError& refused) const {
  if (BrondelInternetChecker::IsConnected() && IsLoggedInToPlayFab) return true;
  if (refused) refused({.ErrorMessage = "No Internet or user not logged in."});
  return false;
}

void PlayFabManager::OnDefaultCallbackFailure(std::string_view operation, const PlayFabError& error) {
  Log::Warning("PlayFab Error on: {}", operation);
  Log::Error(error.FullReport());
}

void PlayFabManager::Login(OnResult<LoginResult> done) { StartRoutine(LogInWithWhatIsStored(std::move(done))); }

// Takes the callback by value, since the routine may outlive the call that started it. The stored
// email alone decides the path: without one, the password is not even read.
Routine PlayFabManager::LogInWithWhatIsStored(OnResult<LoginResult> done) {
  const std::string email = co_await Credentials::Read(kStoredEmail);
  if (email.empty()) {
    client_.LoginWithAndroidDeviceID(DeviceUniqueId(), done, ReportAs("LoginWithAndroid"));
  } else {
    const std::string password = co_await Credentials::Read(kStoredPassword);
    client_.LoginWithEmailAddress(email, password, done, ReportAs("LoginWithEmail"));
  }
}

void PlayFabManager::LoginWithEmail(const std::string& email, const std::string& password, OnResult<LoginResult> done,
                                    OnError failed) {
  // Checks the connection alone, because IsReady would turn away a player who has yet to log in.
  if (BrondelInternetChecker::IsConnected()) {
    client_.LoginWithEmailAddress(email, password, done, failed);
  } else if (failed) {
    failed({.ErrorMessage = "No Internet."});
  }
}

void PlayFabManager::StoreLoginCredentials(const std::string& email, const std::string& password) {
  // The password is written ahead of the email, because a stored email is what makes Login choose
  // the email path and look for a password.
  Credentials::Write(kStoredPassword, password);
  Credentials::Write(kStoredEmail, email);
}

void PlayFabManager::UpdatePlayerDisplayName(Action done) {
  // The done callback runs once the id is recorded, but a rename started by UpdatePlayerName may
  // still be unanswered then, so DisplayName can hold its earlier value.
  GetAccountInfo([this, done](const GetAccountInfoResult& result) {
    UpdatePlayerName(result.AccountInfo.TitleInfo.DisplayName, result.AccountInfo.PlayFabId);
    if (done) done();
  });
}

void PlayFabManager::UpdatePlayerName(const std::string& displayName, const std::string& playerId) {
  if (BrondelInternetChecker::IsConnected()) {
    // The plain name "Player" counts as no name. An id of "8F3A21BC90" then gives "Player_8F3A21";
    // an id shorter than six characters is used whole, as substr stops at the end.
    if (displayName.empty() || displayName == "Player") {
      // The name is taken from the answer and not from the request, so DisplayName changes only
      // once the rename has been accepted.
      const auto renamed = [this](const auto& result) {
        Log::Info("The player's display name is now: {}", Log::Quote(result.DisplayName));
        SetDisplayName(result.DisplayName);
      };
      client_.UpdateUserTitleDisplayName("Player_" + playerId.substr(0, kIdCharactersInName), renamed,
                                         ReportAs("UpdateUserTitleDisplayName"));
    } else {
      SetDisplayName(displayName);
    }
    // Recorded without waiting for a rename, but only when connected. InternetManager takes an
    // empty id on a logged-in player as the sign that the details must be fetched again.
    PlayFabID = playerId;
  }
  Log::Info("Player logged in as: {} | PlayFabID: {}", Log::Quote(DisplayName), Log::Quote(PlayFabID));
}

// Keeps the field and the saved preference in step, so name changes should go through here.
void PlayFabManager::SetDisplayName(const std::string& name) {
  DisplayName = name;
  Preferences::SetString("DISPLAY_NAME", name);
}

void PlayFabManager::GetAccountInfo(OnResult<GetAccountInfoResult> done, OnError failed) {
  if (IsReady(failed)) client_.GetAccountInfo(done, failed);
}

void PlayFabManager::GetAccountInfo(OnResult<GetAccountInfoResult> done) {
  if (IsReady({})) client_.GetAccountInfo(done, ReportAs("GetAccountInfo"));
}

void PlayFabManager::AddUsernamePassword(const std::string& email, const std::string& username,
                                         const std::string& password, OnResult<AddUsernamePasswordResult> done,
                                         OnError failed) {
  // The client takes the username first while this method takes the email first. Both are strings,
  // so the compiler would not notice a swap.
  if (IsReady(failed)) client_.AddUsernamePassword(username, email, password, done, failed);
}

void PlayFabManager::UnlinkAndroidDeviceID(OnResult<UnlinkAndroidDeviceIDResult> done, OnError failed) {
  if (IsReady(failed)) client_.UnlinkAndroidDeviceID(done, failed);
}

void PlayFabManager::UnlinkCustomID(OnResult<Clients::PlayFab::EmptyResult> done, OnError failed) {
  if (IsReady(failed)) client_.UnlinkCustomID(done, failed);
}

void PlayFabManager::UnlinkIOSDeviceID(OnResult<Clients::PlayFab::EmptyResult> done, OnError failed) {
  if (IsReady(failed)) client_.UnlinkIOSDeviceID(done, failed);
}

void PlayFabManager::DeleteMasterPlayerAccount(OnResult<ExecuteFunctionResult> done, OnError failed) {
  // The deletion runs in a cloud function found by this name, so the two sides have to be renamed
  // together.
  if (IsReady(failed)) client_.ExecuteFunction("Pellowin_DeleteMasterPlayer", done, failed);
}

void PlayFabManager::GetTitleData(OnResult<GetTitleDataResult> done, OnError failed) {
  if (IsReady(failed)) client_.GetTitleData(done, failed);
}

void PlayFabManager::GetPlayerTitleData(OnResult<GetUserDataResult> done, OnError failed) {
  if (IsReady(failed)) client_.GetUserData(done, failed);
}

void PlayFabManager::SetPlayerTitleData(const std::map<std::string, std::string>& data,
                                        OnResult<UpdateUserDataResult> done, OnError failed) {
  if (IsReady(failed)) client_.UpdateUserData(data, done, failed);
}

void PlayFabManager::SubmitScore(const std::string& statistic, int value, OnResult<UpdatePlayerStatisticsResult> done,
                                 OnError failed) {
  if (BrondelInternetChecker::IsConnected()) client_.UpdatePlayerStatistic(statistic, value, done, failed);
}

void PlayFabManager::GetScore(const std::string& statistic, const std::string& playerId,
                              OnResult<GetLeaderboardResult> done) {
  if (!BrondelInternetChecker::IsConnected()) return;
  // Asks for a page of up to 10 entries around the player, so the callback may receive neighbours
  // too and has to pick out the entry it wants.
  LoadLeaderboardAroundPlayer(statistic, kScorePageSize, playerId, done, ReportAs("GetScore on " + statistic));
}

int PlayFabManager::GetScore(const std::string& statistic) {
  Log::Info("Requesting Score for {}", statistic);
  client_.GetPlayerStatistic(statistic, {}, ReportAs("GetScore on " + statistic));
  return 0;
}

void PlayFabManager::LoadLeaderboard(const std::string& statistic, int count, OnResult<GetLeaderboardResult> done,
                                     OnError failed) {
  // Positions count from 0 at the top, so a count of 10 asks for places 0 to 9.
  client_.GetLeaderboard(statistic, 0, count, done, failed);
}

void PlayFabManager::LoadLeaderboardAroundPlayer(const std::string& statistic, int count,
                                                 OnResult<GetLeaderboardResult> done, OnError failed) {
  // Without a player id, the service centres the page on the player who is logged in.
  client_.GetLeaderboardAroundPlayer(statistic, count, std::nullopt, done, failed);
}

void PlayFabManager::LoadLeaderboardAroundPlayer(const std::string& statistic, int count, const std::string& playerId,
                                                 OnResult<GetLeaderboardResult> done, OnError failed) {
  client_.GetLeaderboardAroundPlayer(statistic, count, playerId, done, failed);
}

}  // namespace Uvro
