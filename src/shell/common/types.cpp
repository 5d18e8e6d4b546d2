/*
 * Makes the shared sound, touch, loading-bar and flourish types known to the engine's type
 * registry in one call. Register takes the type itself as its template argument, so a new entry
 * also needs the header that defines it.
 */
#include "shell/common/types.h"

#include "engine/core/fields.h"
#include "shell/common/audio_manager.h"
#include "shell/common/detect_touch.h"
#include "shell/common/flourishes.h"
#include "shell/common/loading_bar.h"
#include "shell/common/sound_components.h"

namespace Uvro {

// One type a line, in the order of the alphabet.
void RegisterShellCommonTypes() {
  using Engine::Types::Register;
  Register<AssignOutputChannel>();
  Register<AudioManager>();
  Register<ButtonInteractionSound>();
  Register<ConfettiBurst>();
  Register<CountdownSound>();
  Register<DetectTouch>();
  Register<DetectTouchInteractionSound>();
  Register<LoadingBar>();
  Register<PlaySoundCaller>();
  Register<PopIn>();
  Register<SliderInteractionSound>();
}

}  // namespace Uvro
