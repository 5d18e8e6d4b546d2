/*
 * Puts the game together on top of the engine. ConfigureGame registers the types, then fills in
 * the caller's options and finally appends the start-up hooks. Because the hooks are appended,
 * configuring the same options twice would run them twice.
 */
#include "app/game.h"

#include "app/start_up.h"
#include "app/states.h"
#include "clients/service.h"
#include "data/types.h"
#include "engine/types.h"
#include "engine_library/types.h"
#include "framework/types.h"
#include "menus/types.h"
#include "runner/types.h"
#include "runs/types.h"
#include "services/analytics/types.h"
#include "services/cloud/types.h"
#include "services/social/types.h"
#include "shell/common/types.h"
#include "shell/menus_controller.h"
#include "shell/types.h"

namespace Uvro {

std::string_view GameVersion() { return PELLOWIN_VERSION; }

void RegisterGameTypes() {
  Engine::RegisterEngineTypes();
  DravelEngine::RegisterFrameworkTypes();
  BrondelEngine::RegisterLibraryTypes();
  RegisterShellCommonTypes();
  RegisterCloudTypes();
  RegisterDataTypes();
  RegisterAnalyticsTypes();
  RegisterShellTypes();
  RegisterRunnerTypes();
  RegisterRunsTypes();
  RegisterSocialTypes();
  RegisterMenusTypes();
  // Hands over the function itself instead of calling it, since there is no controller here to add
  // states to.
  UvroMenusController::SetStateTable(AddGameStates);
}

void ConfigureGame(Engine::AppOptions& options) {
  RegisterGameTypes();
  options.name = "Pellowin";
  options.version = GameVersion();
  options.firstScene = "main";
  const auto secure = Clients::SecureAddressSettings();
  // Replaces any list that the caller had already put here.
  options.secureAddresses.assign(secure.begin(), secure.end());
  AddStartUpHooks(options);
}

}  // namespace Uvro
