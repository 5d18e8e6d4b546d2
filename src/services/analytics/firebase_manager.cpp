/*
 * Brings Firebase up in steps: OnStarted launches the dependency check, and an available result
 * leads to InitializeFirebase. That switches on collection and starts separate routines for the
 * token, the remote configuration and the session id. Nothing waits for these routines, so their
 * results arrive in no fixed order. A failed token or session request leaves the stored value as
 * it was.
 */
#include "services/analytics/firebase_manager.h"

#include "clients/reporting.h"
#include "engine/core/dates.h"

namespace Uvro {

namespace Firebase = Clients::Firebase;

namespace {

constexpr std::chrono::minutes kSessionTimeout{30};

Routine LogInstanceId() {
  try {
    Log::Info("App instance ID: {}", co_await Firebase::Analytics::GetInstanceIdAsync());
  } catch (const std::runtime_error& error) {
    Log::Info("Encountered an error fetching app instance ID {}", Log::Quote(error.what()));
  }
}

}  // namespace

void FirebaseManager::Describe(Fields& f) {
  SingletonPattern::Describe(f);
  f("firebaseVersion", firebaseVersion);
}

void FirebaseManager::OnStarted() { StartRoutine(CheckDependencies()); }

void FirebaseManager::OnApplicationFocus(bool focused) { Firebase::Analytics::SetInForeground(focused); }

Routine FirebaseManager::CheckDependencies() {
  dependencyStatus_ = co_await Firebase::CheckAndFixDependenciesAsync();
  // With any other status the start ends here, and FirebaseInitialized stays false.
  if (dependencyStatus_ == Firebase::DependencyStatus::Available) {
    InitializeFirebase();
  } else {
    Log::Error("Could not resolve all Firebase dependencies: {}", EnumName(dependencyStatus_));
  }
}

void FirebaseManager::InitializeFirebase() {
  Log::Info("Enabling Firebase...");
  Firebase::Analytics::SetCollectionEnabled(true);
  Firebase::Analytics::SetSessionTimeout(kSessionTimeout);
  FetchFirebaseTokenId();
  // Set before the fetch, so that both switches have a value while it runs and also if it fails.
  SetupDefaultRemoteConfigValues();
  FetchRemoteConfigDataAsync(std::chrono::seconds(0));
  GetSessionInstanceIdAsync();
  // Says that the start was made, not that the routines above are done: CurrentSessionId may still
  // be -1.
  FirebaseInitialized = true;
  Clients::Singular::Initialize();
}

RoutineHandle FirebaseManager::GetSessionInstanceIdAsync() { return StartRoutine(StoreSessionId()); }

Routine FirebaseManager::StoreSessionId() {
  try {
    CurrentSessionId = co_await Firebase::Analytics::GetSessionIdAsync();
  } catch (const std::runtime_error& error) {
    Log::Info("Encountered an error fetching session instance ID {}", Log::Quote(error.what()));
  }
}

void FirebaseManager::FetchFirebaseTokenId() { StartRoutine(StoreToken()); }

Routine FirebaseManager::StoreToken() {
  // The future is polled and asked for failure, so no exception has to be caught here as in
  // StoreSessionId.
  const Future<std::string> token = Firebase::Installations::GetTokenAsync(/*forceRefresh=*/true);
  while (!token.IsDone()) co_await NextFrame();
  if (!token.HasFailed()) FirebaseTokenId = token.Result();
}

void FirebaseManager::SetupDefaultRemoteConfigValues() {
  RemoteConfig::SetDefaults({{kAutoSplashScreen, true}, {kShortTutorial, true}});
  Log::Info("Firebase RemoteConfig default values set in cache.");
}

RoutineHandle FirebaseManager::FetchRemoteConfigDataAsync(std::chrono::seconds cacheExpiry) {
  return StartRoutine(FetchRemoteConfig(cacheExpiry));
}

Routine FirebaseManager::FetchRemoteConfig(std::chrono::seconds cacheExpiry) {
  Log::Info("Fetching data...");
  const Future<> fetch = RemoteConfig::FetchAsync(cacheExpiry);
  co_await fetch;
  FetchComplete(fetch);
}

void FirebaseManager::FetchComplete(const Future<>& fetch) {
  // This method is public, so it may be handed a fetch that is still running.
  if (!fetch.IsDone()) return Log::Error("Retrieval hasn't finished.");
  const RemoteConfig::ConfigInfo info = RemoteConfig::Info();
  // The outcome is read from the service's own record, not from the future. On failure nothing is
  // activated, and the values in use stay in force.
  if (info.lastFetchStatus != RemoteConfig::LastFetchStatus::Success) {
    return Log::Error("FetchComplete was unsuccessful\nLastFetchStatus: {}", EnumName(info.lastFetchStatus));
  }
  // Fetched values are not visible to readers until they are activated.
  RemoteConfig::Activate();
  Log::Info("Remote data loaded and ready for use. Last fetch time {}.", Dates::ToRoundTrip(info.fetchTime));
}

void FirebaseManager::ResetAnalyticsData() {
  Log::Info("Reset analytics data.");
  Firebase::Analytics::ResetAnalyticsData();
}

void FirebaseManager::DisplayAnalyticsInstanceId() { StartRoutine(LogInstanceId()); }

}  // namespace Uvro
