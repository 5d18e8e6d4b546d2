/*
 * Passes the engine's types to Types::Register one call at a time, after RegisterWidgetTypes has
 * dealt with the widget types. The function keeps no state and returns nothing, and the list names
 * types from animation, audio, physics, rendering, interface and video. Each type is a template
 * argument, so a new entry also needs the header that declares it among the includes above.
 */
#include "engine/types.h"

#include "engine/animation/animation.h"
#include "engine/animation/animator.h"
#include "engine/animation/camera_rig.h"
#include "engine/animation/timeline.h"
#include "engine/audio/audio.h"
#include "engine/core/fields.h"
#include "engine/physics/physics.h"
#include "engine/render/atmosphere.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/ui/camera_picture.h"
#include "engine/ui/ui.h"
#include "engine/video/video_player.h"

namespace Engine {

// One type a line, in the order of the alphabet.
void RegisterEngineTypes() {
  using Types::Register;
  // Widget types are listed in a function of their own, which runs ahead of the list below.
  RegisterWidgetTypes();
  Register<Atmosphere>();
  Register<ActivationTrack>();
  Register<Animation>();
  Register<AnimationClip>();
  Register<Animator>();
  Register<AnimatorController>();
  Register<AnimatorTrack>();
  Register<AudioClip>();
  Register<AudioListener>();
  Register<AudioMixer>();
  Register<AudioSource>();
  Register<Camera>();
  Register<CameraPicture>();
  Register<Material>();
  Register<MeshRenderer>();
  Register<Model>();
  Register<ParticleSystem>();
  Register<BoxCollider>();
  Register<Camera>();
  Register<CameraPicture>();
  Register<CameraRig>();
  Register<CameraTrack>();
  Register<ClipTrack>();
  Register<ContactBody>();
  Register<Director>();
  Register<Timeline>();
  Register<VideoPlayer>();
  Register<VirtualCamera>();
}

}  // namespace Engine
