#include "services/cloud/types.h"

#include "engine/core/fields.h"
#include "services/cloud/internet_manager.h"
#include "services/cloud/playfab_manager.h"

namespace Uvro {

// One type a line, in the order of the alphabet.
void RegisterCloudTypes() {
  using Engine::Types::Register;
  Register<Playfab::InternetManager>();
  Register<PlayFabManager>();
}

}  // namespace Uvro
