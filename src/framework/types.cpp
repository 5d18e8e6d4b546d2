#include "framework/types.h"

#include "engine/core/fields.h"

namespace DravelEngine {

// One type a line, in the order of the alphabet.
void RegisterFrameworkTypes() { using Engine::Types::Register; }

}  // namespace DravelEngine
