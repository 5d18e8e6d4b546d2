#include "engine_library/types.h"

#include "engine/core/fields.h"
#include "engine_library/project_settings.h"

namespace BrondelEngine {

// One type a line, in the order of the alphabet.
void RegisterLibraryTypes() {
  using Engine::Types::Register;
  Register<GeneralSettingsExtension>();
  Register<ProjectSettings>();
}

}  // namespace BrondelEngine
