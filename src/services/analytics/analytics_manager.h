// The older sink for design events, such as "AreaSelect:Donate:Clicked". Screens still call it, but it reports
// nothing: the game's analytics go through FirebaseManager.
#pragma once

#include "engine/engine.h"

namespace Uvro {

class AnalyticsManager : public Component {
 public:
  bool authorizedToRequestConfigs = false;

  static AnalyticsManager& Instance();  // found or made on first use; the first one stays

  void SendEvent(std::string_view /*name*/) {}
  void SendEvent(std::string_view /*name*/, float /*value*/) {}

  // The answers of a platform's tracking-permission prompt.
  void OnTrackingNotDetermined() { Authorize(); }
  void OnTrackingRestricted() { Authorize(); }
  void OnTrackingDenied() { Authorize(); }
  void OnTrackingAuthorized() { Authorize(); }

  void OnCreated() override;
  void OnStarted() override;

 private:
  void Authorize();
};

}  // namespace Uvro
