#include "engine_library/internet_checker.h"

#include "clients/service.h"
#include "engine_library/project_settings.h"

namespace BrondelEngine {

namespace {

constexpr double _checkIntervalSeconds = 10;
constexpr double kProbeTimeoutSeconds = 5;

std::string TEST_URL() { return Clients::AddressOf("probe.address") + "/generate_204"; }

struct Monitor {
  bool isConnected = false;
  bool _isRunning = false;
};

}  // namespace

void BrondelInternetChecker::Init() {
  const auto* general = ProjectSettings::GetExtension<GeneralSettingsExtension>();
  if (!general || !general->enableInternetCheck || std::exchange(AppLocal<Monitor>()._isRunning, true)) return;
  Log::Info("[BrondelInternetChecker] Starting internet connection monitoring...");
  Forget(MonitorConnectionAsync(), "BrondelInternetChecker");
}

bool BrondelInternetChecker::IsConnected() { return AppLocal<Monitor>().isConnected; }

Task<> BrondelInternetChecker::MonitorConnectionAsync() {
  for (;;) {
    co_await CheckConnectionAsync();
    co_await Seconds(_checkIntervalSeconds);
  }
}

Task<bool> BrondelInternetChecker::CheckConnectionAsync() {
  WebRequest probe = WebRequest::Get(TEST_URL());
  probe.timeoutSeconds = kProbeTimeoutSeconds;
  const WebReply reply = co_await Web::Fetch(std::move(probe));

  const bool connected = reply.Succeeded();
  if (std::exchange(AppLocal<Monitor>().isConnected, connected) == connected) co_return connected;
  if (connected) {
    Log::Info("[BrondelInternetChecker] Internet connection restored.");
  } else if (reply.IsError()) {
    Log::Warning("[BrondelInternetChecker] Internet check failed: {}", reply.Error());
  } else {
    Log::Warning("[BrondelInternetChecker] Internet connection lost.");
  }
  co_return connected;
}

}  // namespace BrondelEngine
