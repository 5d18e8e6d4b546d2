/*
 * Registers the runner's types with the engine, one call for each. Every type is named as a
 * template argument, which is why headers from all over the runner meet here. The function takes
 * nothing, returns nothing and keeps no state of its own. TrackSegment is not in the list: the
 * track code adds that component directly by its C++ type.
 */
#include "runner/types.h"

#include "runner/camera/camera_components.h"
#include "runner/camera/camera_manager.h"
#include "runner/duration_disc.h"
#include "runner/hero/character_collider.h"
#include "runner/hero/character_movement_controller.h"
#include "runner/missions/missions.h"
#include "runner/missions/tutorials.h"
#include "runner/objects/collectable_spawner.h"
#include "runner/objects/collectables.h"
#include "runner/objects/obstacles.h"
#include "runner/scenery/debug_views.h"
#include "runner/scenery/decoration.h"
#include "runner/scenery/ending.h"
#include "runner/states/gameplay_states.h"
#include "runner/track/track_manager.h"

namespace Uvro {

// One type a line, in the order of the alphabet.
void RegisterRunnerTypes() {
  using Engine::Types::Register;
  // The order goes by character code, with capitals ahead of small letters: PoolSize stands before
  // PooledVariations, and StaticBatchRoot before StaticBatching. A new type also needs its header
  // among the includes above.
  Register<AnimatorSynchronizer>();
  Register<AnimatorSynchronizerSource>();
  Register<CameraRigAdvTrack>();
  Register<Character>();
  Register<CharacterCollider>();
  Register<CharacterMovementController>();
  Register<Clouds>();
  Register<Coin>();
  Register<CoinZone>();
  Register<CollectableSpawner>();
  Register<ConstantRotation>();
  Register<DampedTracker>();
  Register<DisablePrevCamera>();
  Register<DuckDetector>();
  Register<DurationDisc>();
  Register<EndOfOutroHack>();
  Register<FeatherArc>();
  Register<FixedObstacle>();
  Register<IntroSequence>();
  Register<JumpDetector>();
  Register<LaneAligned>();
  Register<LayerDistanceCulling>();
  Register<LockCameraAxis>();
  Register<LootEggCollectable>();
  Register<MissionResult>();
  Register<MovingObstacle>();
  Register<OutroTriggerStart>();
  Register<PoolSize>();
  Register<PooledVariations>();
  Register<PositionShadow>();
  Register<Predator>();
  Register<PredatorJumpDetector>();
  Register<ProceduralPlane>();
  Register<RandomAnimation>();
  Register<RandomMaterial>();
  Register<RandomSpawn>();
  Register<RunningTorrik>();
  Register<Seed>();
  Register<SelfDestroy>();
  Register<SmoothFollow>();
  // Types in a nested namespace are sorted by their qualified name, so this group stands together
  // under S, and the one from UI comes under U, ahead of UvroLetter.
  Register<States::CameraManager>();
  Register<States::Chase>();
  Register<States::GameOver>();
  Register<States::GameplayStateManager>();
  Register<States::Intro>();
  Register<States::Outro>();
  Register<States::SingleLane>();
  Register<States::ThreeQuarters>();
  Register<States::ViewEnd>();
  Register<StaticBatchRoot>();
  Register<StaticBatching>();
  Register<Torrik>();
  Register<TorrikBase>();
  Register<TrackManager>();
  Register<TutorialCanvas>();
  Register<TutorialMagnetActivator>();
  Register<TutorialTrigger>();
  Register<UI::DebugPanelNameController>();
  Register<UvroLetter>();
  Register<WorldCurver>();
  Register<ZoneDependentObject>();
}

}  // namespace Uvro
