/*
 * Runs menus as states of one machine, each driving a screen that fades through its canvas group.
 * Entering a state points the screen's back button and the Escape key at that state, then starts
 * the fade; at its end the screen's callback tells the state. Leaving only starts the fade out,
 * and the panel is switched off once alpha reaches 0.
 */
#include "framework/menus.h"

#include "engine/input/input.h"
#include "engine/ui/rect_transform.h"

namespace DravelEngine {
namespace {

constexpr std::string_view CONTENT_OBJECT_NAME = "Canvas";
constexpr float ENTER_SPEED = 5;  // alpha per second
constexpr float EXIT_SPEED = 5;

}  // namespace

void MenusController::Describe(Fields& f) { f("_gameFps", _gameFps); }

void MenusController::OnStarted() {
  if (!BackButtonHandler::Instance()) Object().Add<BackButtonHandler>();
  Time::SetTargetFrameRate(_gameFps);
  if (_instance) {
    // A later controller has the standing one initialize its states again, which lets them bind
    // the screens now loaded, and then destroys its own object.
    _instance->RestartMachine();
    _firstUpdate = false;
    Object().DestroyNow();
    return;
  }
  _instance = this;
  InitializeMachine();
  _paused = false;
}

void MenusController::RestartMachine() {
  // Calls Initialize directly, because CallInitialize would skip states that have already been
  // initialized.
  for (const auto& [id, state] : _states) state->Initialize();
}

void MenuScreen::Describe(Fields& f) {
  f("contentPanel", _contentPanel);
  f("backButton", _backButton);
}

SceneObject& MenuScreen::ContentPanel() {
  if (!_contentPanel) _contentPanel = Object().FindChild(CONTENT_OBJECT_NAME);
  if (!_contentPanel) throw ContentError(fmt::format("{} has no child \"{}\"", Object().name, CONTENT_OBJECT_NAME));
  return *_contentPanel;
}

void MenuScreen::Prepare() {
  // The canvas group doubles as the mark that this has run, so a later call cannot hide a panel
  // that is showing.
  if (_canvasGroup) return;
  _canvasGroup = ContentPanel().GetOrAdd<CanvasGroup>();
  _canvasGroup->alpha = 0;
  ContentPanel().SetActive(false);
}

void MenuScreen::EnterScreen(bool pAnimated) {
  _enterCompleted = false;
  Prepare();
  ContentPanel().SetActive(true);
  _canvasGroup->alpha = pAnimated ? 0 : 1;
  _fade = pAnimated ? Fade::Entering : Fade::None;
  if (!pAnimated) OnEnterCompleted();
}

void MenuScreen::ExitScreen() {
  Prepare();
  // An exit starts from full alpha even if the entry was still fading in, and that entry then
  // never reports completion.
  _canvasGroup->alpha = 1;
  _fade = Fade::Exiting;
}

void MenuScreen::OnFrame() {
  if (_fade == Fade::Entering) {
    _canvasGroup->alpha = MoveTowards(_canvasGroup->alpha, 1, ENTER_SPEED * Time::UnscaledDelta());
    // The exact comparison relies on MoveTowards stopping at its target. At 5 per second, a full
    // fade takes 0.2 seconds.
    if (_canvasGroup->alpha == 1) {
      // Cleared before the callback, so that an exit started there is not overwritten. The
      // separate test below then gives that exit its first step in this same frame.
      _fade = Fade::None;
      OnEnterCompleted();
    }
  }
  if (_fade == Fade::Exiting) {
    _canvasGroup->alpha = MoveTowards(_canvasGroup->alpha, 0, EXIT_SPEED * Time::UnscaledDelta());
    if (_canvasGroup->alpha == 0) {
      _fade = Fade::None;
      ContentPanel().SetActive(false);
      OnExitCompleted();
    }
  }
}

void MenuScreen::OnEnterCompleted() {
  _enterCompleted = true;
  if (OnEnterCompletedCallback) OnEnterCompletedCallback();
}

void MenuState::BindScreen(MenuScreen* screen, const TypeInfo& type) {
  if (!screen) throw ContentError(fmt::format("no loaded scene has a {}", type.name));
  _screen = screen;
  screen->ContentPanel().SetActive(false);
  // The screen holds this callback, so it is tied to the life of the state.
  screen->OnEnterCompletedCallback = WhileAlive(this, [this] { OnEnterCompleted(); });
}

void MenuState::OnEnter() {
  _enterCompleted = false;
  if (const Ref<Button> back = _screen->BackButton()) {
    back->onClick.Clear();
    back->onClick.Add(this, &MenuState::OnBackButtonPressed);
    BackButtonHandler::Instance()->AssignCallback(WhileAlive(this, [this] { OnBackButtonPressed(); }), false);
  } else {
    BackButtonHandler::Instance()->ClearCallback();
  }
  _screen->EnterScreen(true);
}

void MenuState::OnExit() {
  _enterCompleted = false;
  if (const Ref<Button> back = _screen->BackButton()) back->onClick.Clear();
  _screen->ExitScreen();
}

void MenuState::OnBackButtonPressed() {
  if (_backState) Machine().ChangeState(_backState->Id());
}

void BackButtonHandler::OnCreated() {
  if (_instance) return Object().Destroy();
  _instance = this;
  Object().KeepAcrossScenes();
}

void BackButtonHandler::AssignCallback(Action pNewCallback, bool pRestoreOld) {
  // Only one older callback is kept: saving again replaces it.
  if (pRestoreOld) _onBackButtonPressedOld = _onBackButtonPressed;
  _onBackButtonPressed = std::move(pNewCallback);
}

void BackButtonHandler::RestoreOldCallback() {
  // The optional tells a saved empty callback, which is put back, from nothing saved, which
  // changes nothing.
  if (auto old = std::exchange(_onBackButtonPressedOld, std::nullopt)) _onBackButtonPressed = std::move(*old);
}

void BackButtonHandler::ClearCallback() {
  _onBackButtonPressed = {};
  _onBackButtonPressedOld.reset();
}

void BackButtonHandler::OnFrame() {
  if (!_onBackButtonPressed || !Input::KeyDown(Key::Escape)) return;
  const Action callback = _onBackButtonPressed;  // it routinely binds another
  callback();
  RestoreOldCallback();
}

void SafeArea::OnCreated() {
  Object().GetOrAdd<RectTransform>().SetOffsetMax(-Screen::SafeArea().min * safeAreaInfluence);
}

}  // namespace DravelEngine
