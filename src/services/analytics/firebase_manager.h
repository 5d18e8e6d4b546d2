// Starts Firebase on its first frame, and sends the game's events to it and to the maker's analytics.
#pragma once

#include "clients/firebase.h"
#include "services/analytics/event_parameters.h"
#include "shell/common/singleton.h"

namespace Uvro {

// The remote switches: RemoteConfig::GetBoolean(FirebaseManager::kShortTutorial).
namespace RemoteConfig = Clients::Firebase::RemoteConfig;

// Events leave in two copies. The Firebase copy gets the time, session and user fields from
// SendGlobalEvent, and the other goes to BrondelAnalytics, which adds its own defaults. Most
// events pass the same parameters to both through Send; init and client_init make the two calls
// themselves because their copies differ.
class FirebaseManager : public SingletonPattern<FirebaseManager> {
 public:
  // The enumerator names are themselves the event names sent, by way of EnumName, so renaming one
  // changes what is reported.
  NAMED_MEMBER_ENUM(FirebaseEventID, init, client_init, session, client_init_extended, virtual_currency_purchase, match,
                    ftue, cta, impactpoint)
  NAMED_MEMBER_ENUM(CTA_EVENT, cta_shown, cta_closed, cta_link_opened, cta_donation, cta_rating_review_shown,
                    cta_rating_review_love, cta_rating_review_dislike, cta_rating_review_close_pressed)
  NAMED_MEMBER_ENUM(SCREEN_LOCATION, results_screen, startup_screen, location_view_screen, donate_button_main_menu)
  NAMED_MEMBER_ENUM(IMPACT_POINT_EVENT, ip_shown, ip_closed, ip_reward_collected)

  static constexpr const char* kAutoSplashScreen = "auto_splash_screen";
  // Both keys have the default true, set by SetupDefaultRemoteConfigValues before the first fetch.
  static constexpr const char* kShortTutorial = "short_tutorial";

  std::string firebaseVersion = "10.6.0";
  // Copied from CurrentSessionId at each event, so it becomes -1 if an event goes out before the
  // id has arrived.
  int64_t lastSessionId = 0;      // the one that the last event carried
  int64_t CurrentSessionId = -1;  // until the first has arrived
  bool FirebaseInitialized = false;
  std::string FirebaseTokenId;  // a secret: never log it

  void Describe(Fields& f) override;
  void OnStarted() override;
  void OnApplicationFocus(bool focused) override;

  void InitializeFirebase();
  RoutineHandle GetSessionInstanceIdAsync();  // may be awaited: it ends once CurrentSessionId is stored
  void FetchFirebaseTokenId();
  void SetupDefaultRemoteConfigValues();
  // The expiry is the age up to which values fetched earlier will do; zero, as used at the start,
  // asks the server again.
  RoutineHandle FetchRemoteConfigDataAsync(std::chrono::seconds cacheExpiry);
  void FetchComplete(const Future<>& fetch);

  void ResetAnalyticsData();
  void DisplayAnalyticsInstanceId();
  bool AreAnalyticsEnabled() const { return true; }
  void CheckAtt() {}
  void RequestTrackingPermission() {}

  // Also records the moment from which SendSessionEvent measures, so a second call restarts that
  // measurement.
  void SendInitEvent(int feathersHeld);
  void SendClientInitEvent();
  void SendSessionEvent(int feathersHeld);
  void SendVirtualCurrencyPurchaseEvent(const std::string& purchaseEventId, const std::string& productId,
                                        const std::string& productFamily, const std::string& currencyName,
                                        double currencyAmount);
  void SendMatchEvent(const std::string& matchId, const std::string& gameTier, const std::string& gameLevel,
                      int feathers, int torriks, int distance, const std::string& endReason, int feathersHeld,
                      const std::string& loadout);
  void SendImpactPointEvent(const std::string& pointId, IMPACT_POINT_EVENT event);
  void SendFTUEEvent(const std::string& version, int step, const std::string& stepDescription);
  void SendCTAEvent(const std::string& ctaId, CTA_EVENT event, const std::string& link, SCREEN_LOCATION location);

  static std::string GetDeviceId();

 private:
  using EventParameters = BrondelEngine::Analytics::EventParameters;

  Routine CheckDependencies();
  Routine StoreSessionId();
  Routine StoreToken();
  Routine FetchRemoteConfig(std::chrono::seconds cacheExpiry);
  // Sends the same parameters to Firebase and to BrondelAnalytics.
  void Send(FirebaseEventID event, const EventParameters& parameters);
  // Sends to Firebase alone, with the shared fields put in front.
  void SendGlobalEvent(FirebaseEventID event, const EventParameters& parameters);

  // Starts as unavailable, so a check that has not ended cannot be taken for a success.
  Clients::Firebase::DependencyStatus dependencyStatus_ = Clients::Firebase::DependencyStatus::UnavailableOther;
  // Empty until SendInitEvent; until then the session length counts from the start of the
  // application.
  std::optional<UtcTime> initTimeStamp_;
};

}  // namespace Uvro
