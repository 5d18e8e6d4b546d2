#include "engine/types.h"

#include "engine/audio/audio.h"
#include "engine/core/fields.h"
#include "engine/render/atmosphere.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/ui/ui.h"

namespace Engine {

// One type a line, in the order of the alphabet.
void RegisterEngineTypes() {
  using Types::Register;
  RegisterWidgetTypes();
  Register<Atmosphere>();
  Register<AudioClip>();
  Register<AudioListener>();
  Register<AudioMixer>();
  Register<AudioSource>();
  Register<Camera>();
  Register<Material>();
  Register<MeshRenderer>();
  Register<Model>();
  Register<ParticleSystem>();
}

}  // namespace Engine
