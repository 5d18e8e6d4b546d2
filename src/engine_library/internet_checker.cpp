#include "engine_library/internet_checker.h"

#include "clients/service.h"
#include "engine_library/project_settings.h"

namespace BrondelEngine {

namespace {

constexpr double kCheckIntervalSeconds = 10;
constexpr double kProbeTimeoutSeconds = 5;

struct Monitor {
  bool isConnected = false;
  bool isRunning = false;
};

}  // namespace

void BrondelInternetChecker::Init() {
  const auto* general = ProjectSettings::GetExtension<GeneralSettingsExtension>();
  if (!general || !general->enableInternetCheck || std::exchange(AppLocal<Monitor>().isRunning, true)) return;
  Log::Info("[BrondelInternetChecker] Starting internet connection monitoring...");
  Forget(MonitorConnectionAsync(), "BrondelInternetChecker");
}

bool BrondelInternetChecker::IsConnected() { return AppLocal<Monitor>().isConnected; }

Task<> BrondelInternetChecker::MonitorConnectionAsync() {
  for (;;) {
    co_await CheckConnectionAsync();
    co_await Seconds(kCheckIntervalSeconds);
  }
}

Task<bool> BrondelInternetChecker::CheckConnectionAsync() {
  WebRequest probe = WebRequest::Get(Clients::AddressOf("probe.address") + "/generate_204");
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
