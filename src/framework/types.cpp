#include "framework/types.h"

#include "engine/core/fields.h"
#include "framework/loading_controller.h"
#include "framework/localization_manager.h"
#include "framework/menus.h"
#include "framework/messenger.h"

namespace DravelEngine {

// One type a line, in the order of the alphabet.
void RegisterFrameworkTypes() {
  using Engine::Types::Register;
  Register<BackButtonHandler>();
  Register<LoadingController>();
  Register<LocalizationManager>();
  Register<MenuScreen>();
  Register<MessengerHelper>();
  Register<SafeArea>();
}

}  // namespace DravelEngine
