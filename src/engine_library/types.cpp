#include "engine_library/types.h"

#include "engine/core/fields.h"
#include "engine_library/app_lifecycle_handler.h"
#include "engine_library/project_settings.h"
#include "engine_library/systems.h"

namespace BrondelEngine {

// One type a line, in the order of the alphabet.
void RegisterLibraryTypes() {
  using Engine::Types::Register;
  Register<AppLifecycleHandler>();
  Register<BrondelSystems>();
  Register<GeneralSettingsExtension>();
  Register<InitializationQueue>();
  Register<ProjectSettings>();
}

}  // namespace BrondelEngine
