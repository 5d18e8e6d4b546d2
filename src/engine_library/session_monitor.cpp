/*
 * Tracks play sessions by the real time since startup and keeps the install date and the total
 * session time in the preferences. Init restores both, subscribes to the lifecycle events and
 * begins the first session. A pause only notes the time; the resume decides whether the session
 * goes on or a new one begins, and quitting ends it. The state lives in one AppLocal Sessions
 * object, which the static functions read.
 */
#include "engine_library/session_monitor.h"

#include "engine/core/dates.h"
#include "engine/net/identity.h"
#include "engine/storage/preferences.h"
#include "engine_library/app_lifecycle_handler.h"

namespace BrondelEngine {

namespace {

// A pause of 120 seconds or less continues the session; a longer one ends it on the resume.
constexpr double SESSION_RESUME_THRESHOLD_SECONDS = 120;
constexpr std::string_view INSTALL_DATE_KEY = "BrnSesMon_InstallDateUtc";
constexpr std::string_view CUMULATIVE_SESSION_TIME_KEY = "BrnSesMon_CumSessionTime";

struct Sessions : Tracked {
  bool isInitialized = false;
  bool _isfirstLaunch = false;
  bool _isSessionActive = false;
  UtcTime _installDateUtc;
  std::string _sessionId;
  double _sessionStartTime = 0;
  double _pauseRealtime = 0;
  float _cumulativeSessionTime = 0;

  Event<UtcTime> onFirstLaunch;
  Event<> onSessionBegin;
  Event<float, float> onSessionEnd;

  // Counts from the latest begin, and a pause within the session is not deducted.
  float SessionTime() const { return static_cast<float>(Time::RealSinceStartup() - _sessionStartTime); }

  void FirstLaunch() {
    _installDateUtc = Time::UtcNow();
    _isfirstLaunch = true;
    Preferences::SetString(INSTALL_DATE_KEY, Dates::ToRoundTrip(_installDateUtc));
    Preferences::Save();
    // Init has not yet set the session id or read the stored total when these handlers run.
    onFirstLaunch.Invoke(_installDateUtc);
  }

  void BeginInternalSession() {
    _sessionStartTime = Time::RealSinceStartup();
    _isSessionActive = true;
    onSessionBegin.Invoke();
    Log::Info("[BrondelSessionMonitor]  On Session Begin");
  }

  void EndInternalSession() {
    // The exchange lets only the first of several calls count a session, so its length is not
    // added twice.
    if (!std::exchange(_isSessionActive, false)) return;
    const float length = SessionTime();
    _cumulativeSessionTime += length;
    // Saved before the event is raised. With a total of 300 and a session of 45 seconds, 345 is
    // stored and the handlers get 45 and 345.
    Preferences::SetFloat(CUMULATIVE_SESSION_TIME_KEY, _cumulativeSessionTime);
    Preferences::Save();
    onSessionEnd.Invoke(length, _cumulativeSessionTime);
    Log::Info("[BrondelSessionMonitor]  On Session End");
  }

  void HandleAppPaused() {
    if (_isSessionActive) _pauseRealtime = Time::RealSinceStartup();
  }

  void HandleAppQuitting() { EndInternalSession(); }

  void HandleAppResumed() {
    // Paused at 500 and resumed at 560, the session continues. Resumed at 640 instead, 140 seconds
    // have passed, so it ends here and the next line begins another.
    if (Time::RealSinceStartup() - _pauseRealtime > SESSION_RESUME_THRESHOLD_SECONDS) EndInternalSession();
    if (!_isSessionActive) BeginInternalSession();
  }
};

}  // namespace

void BrondelSessionMonitor::Init() {
  auto& sessions = AppLocal<Sessions>();
  // A stored text that does not parse as a date counts as a first launch too, and is overwritten
  // with the present time.
  if (const auto stored = Dates::ParseRoundTrip(Preferences::GetString(INSTALL_DATE_KEY))) {
    sessions._installDateUtc = *stored;
  } else {
    sessions.FirstLaunch();
  }
  sessions._sessionId = NewGuid();
  // Must be read before a session can end, since the end adds to this value and stores the sum.
  sessions._cumulativeSessionTime = Preferences::GetFloat(CUMULATIVE_SESSION_TIME_KEY);

  AppLifecycleHandler::OnAppPaused().Add(&sessions, &Sessions::HandleAppPaused);
  AppLifecycleHandler::OnAppResumed().Add(&sessions, &Sessions::HandleAppResumed);
  AppLifecycleHandler::OnAppQuit().Add(&sessions, &Sessions::HandleAppQuitting);
  sessions.BeginInternalSession();
  // Set last, so handlers of the first session's begin still find IsInitialized false.
  sessions.isInitialized = true;
}

bool BrondelSessionMonitor::IsInitialized() { return AppLocal<Sessions>().isInitialized; }
bool BrondelSessionMonitor::IsfirstLaunch() { return AppLocal<Sessions>()._isfirstLaunch; }
UtcTime BrondelSessionMonitor::InstallDateUtc() { return AppLocal<Sessions>()._installDateUtc; }
const std::string& BrondelSessionMonitor::SessionId() { return AppLocal<Sessions>()._sessionId; }
float BrondelSessionMonitor::SessionTime() { return AppLocal<Sessions>().SessionTime(); }

float BrondelSessionMonitor::CumulativeSessionTime() {
  const float total = AppLocal<Sessions>()._cumulativeSessionTime;
  // A total of zero means that no ended session has been counted yet.
  return total > 0 ? total : SessionTime();
}

Event<UtcTime>& BrondelSessionMonitor::OnFirstLaunch() { return AppLocal<Sessions>().onFirstLaunch; }
Event<>& BrondelSessionMonitor::OnSessionBegin() { return AppLocal<Sessions>().onSessionBegin; }
Event<float, float>& BrondelSessionMonitor::OnSessionEnd() { return AppLocal<Sessions>().onSessionEnd; }

}  // namespace BrondelEngine
