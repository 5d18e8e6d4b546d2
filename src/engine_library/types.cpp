/*
 * Hands the library's types listed here to the engine's Register template. The calls take no
 * arguments, so the type itself is all that is passed, and a type added to the list also needs the
 * header that declares it included here.
 */
#include "engine_library/types.h"

#include "engine/core/fields.h"
#include "engine_library/app_lifecycle_handler.h"
#include "engine_library/debug/debug_menu.h"
#include "engine_library/device/app_quality_control.h"
#include "engine_library/objects/object_pools.h"
#include "engine_library/objects/singletons.h"
#include "engine_library/privacy/app_tracking.h"
#include "engine_library/project_settings.h"
#include "engine_library/save_data/save_data.h"
#include "engine_library/systems.h"

namespace BrondelEngine {

// One type a line, in the order of the alphabet.
void RegisterLibraryTypes() {
  using Engine::Types::Register;
  Register<AppLifecycleHandler>();
  Register<AppQualityControl>();
  Register<AssetRegistry>();
  Register<BrondelObjectPool>();
  Register<BrondelSystems>();
  Register<DebugMenu>();
  Register<GeneralSettingsExtension>();
  Register<InitializationQueue>();
  Register<KeepAcrossScenes>();
  Register<PooledObject>();
  Register<Privacy::PrivacySettingsExtension>();
  Register<ProjectSettings>();
  Register<SaveData::SaveDataSettingsExtension>();
}

}  // namespace BrondelEngine
