/*
 * Forwards a level scene's questions and sounds to the menu controller and the audio manager, and
 * wraps object switching and effect spawning in null checks, so that callers need none of their
 * own.
 */
#include "runner/run_context.h"

#include "data/config/in_game_config.h"
#include "shell/common/audio_manager.h"
#include "shell/menus_controller.h"

namespace Uvro {

const DebugSettings& DeveloperSwitches() {
  // A static, because a reference is returned and must outlive the call; it serves when the
  // controller or its config is absent.
  static const DebugSettings allOff;
  const auto controller = UvroMenusController::_instance;
  return controller && controller->config ? *controller->config->debugSettings : allOff;
}

bool InTutorialZone() {
  const auto controller = UvroMenusController::_instance;
  return controller && controller->currentZone == 0;
}

void PlaySound(AudioClips sound) { AudioManager::Instance()->PlayAudio(sound); }
void LoopSound(AudioClips sound) { AudioManager::Instance()->PlayAudio(sound, true); }
void StopSound(AudioClips sound) { AudioManager::Instance()->StopAudio(sound); }

void Show(const Ref<SceneObject>& object, bool shown) {
  if (object) object->SetActive(shown);
}

void SpawnEffect(const std::shared_ptr<Template>& effect, SceneObject* parent, Vec3 position, Quat rotation) {
  if (effect) Instantiate(effect->Root(), parent, position, rotation);
}

}  // namespace Uvro
