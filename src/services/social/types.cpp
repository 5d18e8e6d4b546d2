#include "services/social/types.h"

#include "engine/core/fields.h"

namespace Uvro {

// One type a line, in the order of the alphabet.
void RegisterSocialTypes() { using Engine::Types::Register; }

}  // namespace Uvro
