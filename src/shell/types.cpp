#include "shell/types.h"

#include "engine/core/fields.h"
#include "shell/fps.h"
#include "shell/start_states.h"
#include "shell/transitions.h"

namespace Uvro {

// One type a line, in the order of the alphabet.
void RegisterShellTypes() {
  using Engine::Types::Register;
  Register<CharityLogoScreen>();
  Register<CloudTransitionScreen>();
  Register<Fps>();
  Register<LoadingOSXScreen>();
  Register<QuickplayLoader>();
  Register<UvroMenusController>();
  Register<WhiteFadeinTransitionScreen>();
}

}  // namespace Uvro
