/*
 * Answers from values held in memory, with the keyring behind them. Write changes the memory at
 * once and stores in the background; Read goes to the keyring only for a name that is not in
 * memory and has a mark in the preferences.
 */
#include "engine/net/credentials.h"

#include "engine/app/app.h"
#include "engine/app/application.h"
#include "engine/core/app_local.h"
#include "engine/core/log.h"
#include "engine/storage/preferences.h"

namespace Engine::Credentials {

namespace {

struct Known {
  std::map<std::string, std::string> values;
  bool warned = false;
};

Keyring& TheKeyring() { return *Application::Current().GetBackends().keyring; }
std::string Profile() { return std::filesystem::weakly_canonical(App::DataFolder()).string(); }

// A preference notes that an item exists, so that a player who has none is never asked to unlock the keyring.
std::string MarkOf(const std::string& name) { return "InKeyring." + name; }

void WarnOnce() {
  if (std::exchange(AppLocal<Known>().warned, true)) return;
  Log::Warning("No keyring can be used: a sign-in lasts only until the game ends.");
}

Task<> Store(std::string name, std::string value) {
  if (!co_await TheKeyring().Write(Profile(), std::move(name), std::move(value))) WarnOnce();
}

}  // namespace

Task<std::string> Read(std::string name) {
  if (!AppLocal<Known>().values.contains(name)) {
    if (!Preferences::HasKey(MarkOf(name))) co_return std::string();
    const auto stored = co_await TheKeyring().Read(Profile(), name);
    if (!stored) WarnOnce();
    // A failed read is remembered as empty too, so later reads do not ask the keyring again.
    AppLocal<Known>().values.try_emplace(name, stored.value_or(""));  // what was written meanwhile is newer
  }
  co_return AppLocal<Known>().values.at(name);
}

void Write(const std::string& name, std::string value) {
  // Set before the store begins, so that a Read gets the new value without waiting.
  AppLocal<Known>().values[name] = value;
  if (!value.empty()) {
    Preferences::SetInt(MarkOf(name), 1);
  } else if (Preferences::HasKey(MarkOf(name))) {
    Preferences::DeleteKey(MarkOf(name));
  } else {
    // Without a mark there is nothing to remove, so the keyring is left alone.
    return;
  }
  Forget(Store(name, std::move(value)), "storing a credential");
}

}  // namespace Engine::Credentials
