// The two back ends of BrondelAnalytics.
#pragma once

#include "services/analytics/brondel_analytics.h"

namespace BrondelEngine {

// Where the maker's hosted functions are: the settings "functions.address" and "functions.apiKey".
struct BrondelGlobalDefines {
  static std::string SUPABASE_URL();
  static std::string SUPABASE_API_KEY();  // never log it
};

namespace Analytics {

// Posts each event to the maker's hosted functions, once those have said that the project collects events. Until then,
// and for good after any other answer, events are dropped.
class InternalAnalytics : public IAnalyticsProvider, public Tracked {
 public:
  ~InternalAnalytics() override { starting_.Stop(); }

  void Initialize(bool isAuthorized) override;
  void SendCustomEvent(const std::string& eventID, EventParameters* eventData,
                       std::optional<float> floatValue) override;
  bool TrackProgression(eTrackingProgress progress, const std::string& environment, const std::string& stage,
                        const std::string& strValue, std::optional<float> floatValue) override;

 private:
  Routine AskWhetherEnabled();

  std::string projectCode_;
  std::string sessionId_;
  std::string userId_;
  bool isEnabled_ = false;
  RoutineHandle starting_;
};

class ByteBrewAnalytics : public IAnalyticsProvider {
 public:
  void Initialize(bool isAuthorized) override;
  void SendCustomEvent(const std::string& eventID, EventParameters* eventData,
                       std::optional<float> floatValue) override;
  bool TrackProgression(eTrackingProgress progress, const std::string& environment, const std::string& stage,
                        const std::string& strValue, std::optional<float> floatValue) override;
};

}  // namespace Analytics
}  // namespace BrondelEngine
