#include "engine/types.h"

#include "engine/core/fields.h"

namespace Engine {

// One type a line, in the order of the alphabet.
void RegisterEngineTypes() { using Types::Register; }

}  // namespace Engine
