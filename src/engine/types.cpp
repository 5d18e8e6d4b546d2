#include "engine/types.h"

#include "engine/audio/audio.h"
#include "engine/core/fields.h"
#include "engine/ui/ui.h"

namespace Engine {

// One type a line, in the order of the alphabet.
void RegisterEngineTypes() {
  using Types::Register;
  RegisterWidgetTypes();
  Register<AudioClip>();
  Register<AudioListener>();
  Register<AudioMixer>();
  Register<AudioSource>();
}

}  // namespace Engine
