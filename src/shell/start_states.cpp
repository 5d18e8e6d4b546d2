/*
 * Takes the game from its first scene to the title screen. INIT loads the scene "UI" before it
 * asks for the next state, since the screens and transition views have to be there by then.
 */
#include "shell/start_states.h"

#include "data/save/player_data.h"
#include "engine/ui/text.h"

namespace Uvro {
namespace {

constexpr double kSplashSeconds = 2;

}  // namespace

Routine InitState::OnEnterAsync() {
  co_await Scenes::Load("UI");
  // A disk that takes no save file is no reason to stop at a blank screen.
  Guarded("the player record's creation", PlayerData::Create);
  // This state derives from PCState and so has no UvroController(); it goes through the static
  // instance.
  UvroMenusController& controller = *UvroMenusController::_instance;
  controller.ChangeState(controller.firstState);
}

void SplashState::OnEnter() {
  StartRoutine(Wait());
  UvroMenuState::OnEnter();
}

Routine SplashState::Wait() {
  co_await Seconds(kSplashSeconds);
  UvroController().ChangeState(GameStates::TITLE_SCREEN);
}

void CharityLogoState::Initialize() { LoadScreen<CharityLogoScreen>(); }

void LoadingOSXScreen::Describe(Fields& f) {
  MenuScreen::Describe(f);
  f("versionText", versionText);
}

void LoadingOSXState::Initialize() { _loadingSc = LoadScreen<LoadingOSXScreen>(); }

void LoadingOSXState::OnEnter() {
  // Version 1.2 shows as "VERSION 1.2.305".
  _loadingSc->versionText->text = fmt::format("VERSION {}.305", App::Version());
  SplashState::OnEnter();
}

void QuickplayLoader::OnCreated() {
  if (!FindComponent<UvroMenusController>()) Scenes::Load(SCENE, LoadMode::Single);
}

}  // namespace Uvro
