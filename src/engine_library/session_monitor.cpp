#include "engine_library/session_monitor.h"

#include "engine/core/dates.h"
#include "engine/net/identity.h"
#include "engine/storage/preferences.h"
#include "engine_library/app_lifecycle_handler.h"

namespace BrondelEngine {

namespace {

constexpr double SESSION_RESUME_THRESHOLD_SECONDS = 120;
constexpr std::string_view INSTALL_DATE_KEY = "BrnSesMon_InstallDateUtc";
constexpr std::string_view CUMULATIVE_SESSION_TIME_KEY = "BrnSesMon_CumSessionTime";

struct Sessions : Tracked {
  bool isInitialized = false;
  bool isFirstLaunch = false;
  bool isSessionActive = false;
  UtcTime installDateUtc;
  std::string sessionId;
  double sessionStartTime = 0;
  double pauseRealtime = 0;
  float cumulativeSessionTime = 0;

  Event<UtcTime> onFirstLaunch;
  Event<> onSessionBegin;
  Event<float, float> onSessionEnd;

  float SessionTime() const { return static_cast<float>(Time::RealSinceStartup() - sessionStartTime); }

  void FirstLaunch() {
    installDateUtc = Time::UtcNow();
    isFirstLaunch = true;
    Preferences::SetString(INSTALL_DATE_KEY, Dates::ToRoundTrip(installDateUtc));
    Preferences::Save();
    onFirstLaunch.Invoke(installDateUtc);
  }

  void BeginInternalSession() {
    sessionStartTime = Time::RealSinceStartup();
    isSessionActive = true;
    onSessionBegin.Invoke();
    Log::Info("[BrondelSessionMonitor]  On Session Begin");
  }

  void EndInternalSession() {
    if (!std::exchange(isSessionActive, false)) return;
    const float length = SessionTime();
    cumulativeSessionTime += length;
    Preferences::SetFloat(CUMULATIVE_SESSION_TIME_KEY, cumulativeSessionTime);
    Preferences::Save();
    onSessionEnd.Invoke(length, cumulativeSessionTime);
    Log::Info("[BrondelSessionMonitor]  On Session End");
  }

  void HandleAppPaused() {
    if (isSessionActive) pauseRealtime = Time::RealSinceStartup();
  }

  void HandleAppResumed() {
    if (Time::RealSinceStartup() - pauseRealtime > SESSION_RESUME_THRESHOLD_SECONDS) EndInternalSession();
    if (!isSessionActive) BeginInternalSession();
  }
};

}  // namespace

void BrondelSessionMonitor::Init() {
  auto& sessions = AppLocal<Sessions>();
  if (const auto stored = Dates::ParseRoundTrip(Preferences::GetString(INSTALL_DATE_KEY))) {
    sessions.installDateUtc = *stored;
  } else {
    sessions.FirstLaunch();
  }
  sessions.sessionId = NewGuid();
  sessions.cumulativeSessionTime = Preferences::GetFloat(CUMULATIVE_SESSION_TIME_KEY);

  AppLifecycleHandler::OnAppPaused().Add(&sessions, &Sessions::HandleAppPaused);
  AppLifecycleHandler::OnAppResumed().Add(&sessions, &Sessions::HandleAppResumed);
  AppLifecycleHandler::OnAppQuit().Add(&sessions, &Sessions::EndInternalSession);
  sessions.BeginInternalSession();
  sessions.isInitialized = true;
}

bool BrondelSessionMonitor::IsInitialized() { return AppLocal<Sessions>().isInitialized; }
bool BrondelSessionMonitor::IsfirstLaunch() { return AppLocal<Sessions>().isFirstLaunch; }
UtcTime BrondelSessionMonitor::InstallDateUtc() { return AppLocal<Sessions>().installDateUtc; }
const std::string& BrondelSessionMonitor::SessionId() { return AppLocal<Sessions>().sessionId; }
float BrondelSessionMonitor::SessionTime() { return AppLocal<Sessions>().SessionTime(); }

float BrondelSessionMonitor::CumulativeSessionTime() {
  const float total = AppLocal<Sessions>().cumulativeSessionTime;
  return total > 0 ? total : SessionTime();
}

Event<UtcTime>& BrondelSessionMonitor::OnFirstLaunch() { return AppLocal<Sessions>().onFirstLaunch; }
Event<>& BrondelSessionMonitor::OnSessionBegin() { return AppLocal<Sessions>().onSessionBegin; }
Event<float, float>& BrondelSessionMonitor::OnSessionEnd() { return AppLocal<Sessions>().onSessionEnd; }

}  // namespace BrondelEngine
