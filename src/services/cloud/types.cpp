#include "services/cloud/types.h"

#include "engine/core/fields.h"

namespace Uvro {

// One type a line, in the order of the alphabet.
void RegisterCloudTypes() { using Engine::Types::Register; }

}  // namespace Uvro
