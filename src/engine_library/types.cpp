#include "engine_library/types.h"

#include "engine/core/fields.h"

namespace BrondelEngine {

// One type a line, in the order of the alphabet.
void RegisterLibraryTypes() { using Engine::Types::Register; }

}  // namespace BrondelEngine
