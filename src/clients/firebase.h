// Our clients of Firebase's installations, remote configuration and analytics.
#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/core/named_enum.h"
#include "engine/core/task.h"
#include "engine/core/time.h"

namespace Clients::Firebase {

using Engine::Future;
using Engine::Task;

NAMED_ENUM(DependencyStatus, Available, UnavailableInvalid, UnavailableOther)

// Invalid when an address is set without the project's ids and keys.
Future<DependencyStatus> CheckAndFixDependenciesAsync();

namespace Installations {

Future<std::string> GetTokenAsync(bool forceRefresh);  // fails with the reason

}  // namespace Installations

namespace RemoteConfig {

NAMED_ENUM(LastFetchStatus, Success, Failure, Pending)

struct ConfigInfo {
  LastFetchStatus lastFetchStatus = LastFetchStatus::Pending;
  Engine::UtcTime fetchTime;  // of the last success
};

// The activated value, which outlasts the launch; else the default; else false.
bool GetBoolean(std::string_view key);

void SetDefaults(std::map<std::string, bool, std::less<>> defaults);
Future<> FetchAsync(std::chrono::seconds cacheExpiry);  // never fails: the outcome is in Info
void Activate();                                        // puts what was fetched in force
ConfigInfo Info();

}  // namespace RemoteConfig

namespace Analytics {

using Parameters = std::vector<std::pair<std::string, std::variant<std::string, int64_t, double>>>;

void SetCollectionEnabled(bool enabled);  // off at first; events given meanwhile wait for it
void SetSessionTimeout(std::chrono::seconds timeout);
void SetInForeground(bool inForeground);  // an absence longer than the time-out begins a new session
void LogEvent(const std::string& name, const Parameters& parameters);
void ResetAnalyticsData();
Task<int64_t> GetSessionIdAsync();
Task<std::string> GetInstanceIdAsync();

}  // namespace Analytics
}  // namespace Clients::Firebase
