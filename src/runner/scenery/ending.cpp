/*
 * Hands the run over to the cut-scene: the hero is stopped, its collider and powerups are switched
 * off, the HUD is cleared, and the timeline plays. A routine then drags the hero's object along
 * for a while. Completion is recorded as the cut-scene starts, whereas the missions are reported
 * complete when the closing component is enabled.
 */
#include "runner/scenery/ending.h"

#include "data/constants.h"
#include "engine/storage/preferences.h"
#include "runner/camera/camera_components.h"
#include "runner/hero/character_collider.h"
#include "runner/hero/character_movement_controller.h"
#include "runner/run_context.h"
#include "runner/track/track_manager.h"

namespace Uvro {

void OutroTriggerStart::Describe(Fields& f) {
  f("timeline", timeline);
  f("torrikContainer", torrikContainer);
  f("torrik", torrik);
}

void OutroTriggerStart::OnTriggerEnter(Collider&) {
  CharacterMovementController& hero = *TrackManager::instance()->characterController;
  torrikContainer->SetPosition(hero.character->Object().Position());
  torrikContainer->SkipInterpolation();
  hero.characterCollider->SetActive(false);
  hero.StopMoving();
  hero.characterCollider->DeactivateAllPowerups();
  if (auto* hud = FindComponent<QuestHud>()) {
    hud->HideTopUI();
    hud->HidePauseButton();
  }

  if (const auto* cameraTrack = timeline->timeline->FindOutput("CameraTrack"))
    BindToMainCamera(*timeline, *cameraTrack);
  timeline->Play();
  StartRoutine(FollowTheBird(hero.Object()));
  Preferences::SetInt(Constants::GameComplete, 1);
}

// Whatever follows the hero goes on with the cut-scene's bird.
Routine OutroTriggerStart::FollowTheBird(Ref<SceneObject> hero) {
  constexpr float kSeconds = 7;
  for (const double end = Time::Now() + kSeconds; Time::Now() < end; co_await NextFrame()) {
    // Only x and z are taken; the height is set to 0, however high the bird flies.
    hero->SetPosition(torrik->Position() * Vec3(1, 0, 1));
  }
}

void EndOfOutroHack::OnEnabled() {
  if (const auto track = TrackManager::instance()) track->InvokeMissionsComplete();
}

}  // namespace Uvro
