// The permission to track the player across apps. This platform has no such prompt.
#pragma once

#include "engine_library/project_settings.h"

namespace BrondelEngine::Privacy {

class BrondelAppTracking {
 public:
  enum class TrackingStatus { NotDetermined = 0, Restricted = 1, Denied = 2, Authorized = 3, Unsupported = -1 };

  static TrackingStatus Status() { return AppLocal<BrondelAppTracking>()._status; }
  static bool HasRequested() { return AppLocal<BrondelAppTracking>()._hasRequested; }
  static Task<TrackingStatus> RequestAsync() {
    auto& self = AppLocal<BrondelAppTracking>();
    self._hasRequested = true;
    co_return self._status = TrackingStatus::Unsupported;
  }

 private:
  TrackingStatus _status = TrackingStatus::NotDetermined;
  bool _hasRequested = false;
};

class PrivacySettingsExtension : public IProjectSettingsExtension {
 public:
  bool enableATT = false;

  std::string_view Title() const override { return "Privacy Settings"; }
  void HandleATTSetup(bool /*enabled*/) {}  // there is no prompt to set up here
  void Describe(Fields& f) override { f("enableATT", enableATT); }
};

}  // namespace BrondelEngine::Privacy
