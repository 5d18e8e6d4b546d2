// What a level scene needs of the game around it.
#pragma once

#include "engine/engine.h"
#include "shell/common/audio_ids.h"

namespace Uvro {

struct DebugSettings;

// The quest run's screen derives from this, so that the tutorial and the ending can clear the view.
class QuestHud {
 public:
  virtual ~QuestHud() = default;
  virtual void HideTopUI() = 0;  // its topUIContainer
  virtual void HidePauseButton() = 0;
};

const DebugSettings& DeveloperSwitches();
bool InTutorialZone();

void PlaySound(AudioClips sound);
void LoopSound(AudioClips sound);
void StopSound(AudioClips sound);

// These two do nothing without the object or the template.
void Show(const Ref<SceneObject>& object, bool shown);
void SpawnEffect(const std::shared_ptr<Template>& effect, SceneObject* parent, Vec3 position, Quat rotation);

}  // namespace Uvro
