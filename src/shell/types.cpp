#include "shell/types.h"

#include "engine/core/fields.h"

namespace Uvro {

// One type a line, in the order of the alphabet.
void RegisterShellTypes() { using Engine::Types::Register; }

}  // namespace Uvro
