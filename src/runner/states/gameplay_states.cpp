/*
 * Turns panel changes into state switches and, while the track moves, the player's input into hero
 * moves. States ask for their camera view on entry, and those that steer differ in how left and
 * right are read. A trigger volume can end a special stretch early by rewriting its panel's state
 * and reporting the change like a new panel's wish.
 */
#include "runner/states/gameplay_states.h"

#include "engine/render/particle_system.h"
#include "runner/camera/camera_manager.h"
#include "runner/hero/character_movement_controller.h"
#include "runner/run_context.h"
#include "runner/track/track_manager.h"
#include "shell/common/audio_manager.h"

namespace Uvro::States {
namespace {

constexpr float kSecondsBeforeMiddleLane = 1;
constexpr float kOutroMusicSeconds = 6;
constexpr float kOutroFadeSeconds = 2;

}  // namespace

void GameplayStateManager::Describe(Fields& f) { f("cameraManager", cameraManager); }

void GameplayStateManager::OnStarted() { movementController = TrackManager::instance()->characterController; }

void GameplayStateManager::HandleStateChange(GameplayState pNewState) {
  // The comparison is with the last wish, not with the current state. It starts as SINGLE_LANE, so
  // a first panel wishing that switches nothing.
  if (std::exchange(_prevState, pNewState) != pNewState) SwitchState(EnumName(pNewState));
}

Routine UvroState::Enter(Ref<AState>) {
  gmanager().cameraManager->StartTransition(_id);
  co_return;
}

// At most one action per tick: a lane change comes before a jump, a jump before a slide, and left
// wins over right. With -1, left gives ChangeLane(1); with 0, left and right are passed over for
// the jump and slide tests.
void UvroState::Steer(int lanesPerRight) const {
  if (!TrackManager::instance()->isMoving()) return;
  const InputFlags input = gmanager().inputReader.ReadInput();
  CharacterMovementController& hero = *gmanager().movementController;
  if (lanesPerRight != 0 && (input.left || input.right)) {
    hero.ChangeLane(input.left ? -lanesPerRight : lanesPerRight);
  } else if (input.up) {
    hero.Jump();
  } else if (input.down) {
    hero.Slide();
  }
}

Routine UvroState::MoveToMiddleLaneSoon() {
  co_await Seconds(kSecondsBeforeMiddleLane);
  gmanager().movementController->ChangeToSpecificLane(CharacterMovementController::k_StartingLane);
}

void Chase::Describe(Fields& f) { f("dustParticles", dustParticles); }

Routine Chase::Enter(Ref<AState> from) {
  for (const auto& dust : dustParticles) dust->Play();
  LoopSound(AudioClips::Stampede);
  co_await UvroState::Enter(from);
}

Routine Chase::Exit(Ref<AState>) {
  for (const auto& dust : dustParticles) dust->Stop();
  if (const auto track = TrackManager::instance()) track->blackboard.Broadcast(PursuitEndedMsg{});
  StopSound(AudioClips::Stampede);
  co_return;
}

Routine ThreeQuarters::Enter(Ref<AState> from) {
  co_await UvroState::Enter(from);
  // Started, not awaited, so entering does not last the extra second.
  StartRoutine(MoveToMiddleLaneSoon());
}

Routine Outro::Enter(Ref<AState> from) {
  co_await UvroState::Enter(from);
  StartRoutine(MoveToMiddleLaneSoon());
  co_await Seconds(kOutroMusicSeconds);
  AudioManager::Instance()->FadeMusic(kOutroFadeSeconds);
}

void ViewEnd::OnTriggerEnter(Collider&) {
  auto* panel = Object().GetInParents<TrackSegment>();
  // The exchange marks the panel before the state is changed, so a second contact with the same
  // panel returns here.
  if (!panel || std::exchange(panel->gameState, GameplayState::SINGLE_LANE) == GameplayState::SINGLE_LANE) return;
  if (auto* gameplay = FindComponent<GameplayStateManager>()) gameplay->HandleStateChange(panel->gameState);
}

}  // namespace Uvro::States
