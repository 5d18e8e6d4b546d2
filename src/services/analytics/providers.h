// The two back ends of BrondelAnalytics.
#pragma once

#include "services/analytics/brondel_analytics.h"

namespace BrondelEngine::Analytics {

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

  std::string projectCode;
  std::string sessionId;
  std::string userId;
  bool isEnabled = false;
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

}  // namespace BrondelEngine::Analytics
