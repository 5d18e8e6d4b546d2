/*
 * Enters a fixed list of types in the engine's type registry, with one template call for each and
 * no other work or state. The headers above bring in the listed types, so a new entry needs its
 * header included here as well as its line in the list.
 */
#include "runs/types.h"

#include "runs/quiz/quiz_manager.h"
#include "runs/score_card/game_over_screen.h"
#include "runs/score_card/torrik_render_scene.h"
#include "runs/states/run_screens.h"
#include "runs/widgets/feather_animator.h"
#include "runs/widgets/hud_widgets.h"
#include "runs/widgets/ladder_controller.h"
#include "runs/widgets/mission_widgets.h"

namespace Uvro {

// One type a line, in the order of the alphabet.
void RegisterRunsTypes() {
  using Engine::Types::Register;
  Register<EndlessGamePauseScreen>();
  Register<EndlessGameScreen>();
  Register<FeatherAnimation>();
  Register<FeatherAnimatorController>();
  Register<GameOverScreen>();
  Register<InGamePauseScreen>();
  Register<InGameScreen>();
  Register<LadderController>();
  Register<LoadingInfoPanel>();
  Register<MissionProgressItem>();
  Register<MissionProgressPopup>();
  Register<MissionTrackerUI>();
  Register<QuestionPopup>();
  Register<QuizManager>();
  Register<SeedCounterUI>();
  Register<TorrikRenderScene>();
  Register<UIUvroLetters>();
}

}  // namespace Uvro
