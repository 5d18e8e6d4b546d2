/*
 * Each late frame sets the offline icon and, if armed and connected, starts a login or fetches
 * missing account details.
 */
#include "services/cloud/internet_manager.h"

#include "engine_library/internet_checker.h"
#include "services/cloud/playfab_manager.h"

namespace Playfab {

using namespace Uvro;

namespace {

void OnReconnected(const LoginResult&) {
  Log::Info("Player successfully logged in to PlayFab (Reconnection).");
  // Must come before the next call, which IsReady refuses while this is false.
  PlayFabManager::Instance->IsLoggedInToPlayFab = true;
  PlayFabManager::Instance->UpdatePlayerDisplayName();
}

}  // namespace

void InternetManager::Describe(Fields& f) {
  SingletonPattern::Describe(f);
  f("noWifiImage", noWifiImage);
}

void InternetManager::OnLateFrame() {
  const bool connected = BrondelEngine::BrondelInternetChecker::IsConnected();
  // The exchange runs only when connected, so an armed check outlasts offline frames and is spent
  // on the first connected one.
  if (connected && std::exchange(canCheckInternet, false)) {
    PlayFabManager& cloud = *PlayFabManager::Instance;
    if (!cloud.IsLoggedInToPlayFab) {
      cloud.Login(OnReconnected);
    } else if (cloud.PlayFabID.empty()) {
      cloud.UpdatePlayerDisplayName();  // the login was answered before the first probe, so this was refused then
    }
  }
  if (noWifiImage) noWifiImage->SetActive(!connected);
}

}  // namespace Playfab
