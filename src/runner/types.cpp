#include "runner/types.h"

#include "engine/core/fields.h"

namespace Uvro {

// One type a line, in the order of the alphabet.
void RegisterRunnerTypes() { using Engine::Types::Register; }

}  // namespace Uvro
