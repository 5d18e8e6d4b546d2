#include "shell/common/types.h"

#include "engine/core/fields.h"
#include "shell/common/audio_manager.h"
#include "shell/common/sound_components.h"

namespace Uvro {

// One type a line, in the order of the alphabet.
void RegisterShellCommonTypes() {
  using Engine::Types::Register;
  Register<AssignOutputChannel>();
  Register<AudioManager>();
  Register<CountdownSound>();
  Register<PlaySoundCaller>();
}

}  // namespace Uvro
