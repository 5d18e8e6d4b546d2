// The maker's analytics: adds the default parameters to every event and hands it to each provider. Calls made before
// the start are queued, and replayed in order. Main thread only, except for the hook on the log.
#pragma once

#include "engine_library/project_settings.h"
#include "engine_library/systems.h"
#include "services/analytics/event_parameters.h"

namespace BrondelEngine::Analytics {

class AnalyticsSettingsExtension : public IProjectSettingsExtension {
 public:
  bool enableCrashAnalytics = false;
  bool trackFps = false;
  bool trackErrorLogs = false;
  bool enableEditorEvents = false;

  std::string_view Title() const override { return "Analytics Settings"; }
  void Describe(Fields& f) override;
};

class BrondelAnalytics {
 public:
  NAMED_MEMBER_ENUM(eTrackingProgress, Started, Completed, Failed)
  NAMED_MEMBER_ENUM(eResourceFlowType, Source, Sink)

  static InitializeSystemAttribute AsSystem() { return {"BrondelAnalytics", 325, Initialize}; }
  static void HookCorvaneLogEvents();  // from then on, every error in the log is one error event
  static Task<> Initialize();
  static Event<>& OnInitialised();
  static const AnalyticsSettingsExtension* Settings();  // null without such a page

  static void SendCustomEvent(const std::string& eventID, const EventParameters& eventData = {},
                              std::optional<float> floatValue = {});
  static void SendErrorEvent(const std::string& message, const std::string& stackTrace, const std::string& context);
  // Says whether a provider took it; a queued call gives false.
  static bool TrackProgression(eTrackingProgress progress, const std::string& environment, const std::string& stage,
                               const std::string& strValue, std::optional<float> floatValue = {});
  static void SendResourceEvent(eResourceFlowType flowType, const std::string& currency, float amount,
                                const std::string& itemType, const std::string& itemId);

  static void AddDefaultParam(const std::string& key, const std::string& value);  // a key's first value stays
  static EventParameters GetDefaultParamData();
  static std::string FormatEventData(const EventParameters& eventData);
  static void FlushPendingEvents();
  static void ResetStatics();  // as the application ends: later calls are queued, and never sent
};

class IAnalyticsProvider {
 public:
  using eTrackingProgress = BrondelAnalytics::eTrackingProgress;
  using eResourceFlowType = BrondelAnalytics::eResourceFlowType;

  virtual ~IAnalyticsProvider() = default;
  virtual void Initialize(bool isAuthorized) = 0;
  // The data may be null. All providers get the same data, so the later ones see what an earlier one adds.
  virtual void SendCustomEvent(const std::string& eventID, EventParameters* eventData,
                               std::optional<float> floatValue) = 0;
  virtual bool TrackProgression(eTrackingProgress progress, const std::string& environment, const std::string& stage,
                                const std::string& strValue, std::optional<float> floatValue) = 0;
  // As the custom event "resource_event", unless overridden.
  virtual void SendResourceEvent(eResourceFlowType flowType, const std::string& currency, float amount,
                                 const std::string& itemType, const std::string& itemId);
};

}  // namespace BrondelEngine::Analytics
