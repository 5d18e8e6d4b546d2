#include "data/types.h"

#include "engine/core/fields.h"

namespace Uvro {

// One type a line, in the order of the alphabet.
void RegisterDataTypes() { using Engine::Types::Register; }

}  // namespace Uvro
