// The machine that hosts the menus, and the state and screen that each menu is made of.
#pragma once

#include "engine/ui/canvas.h"
#include "engine/ui/controls.h"
#include "framework/state_machine.h"

namespace DravelEngine {

class MenusController : public PCFsm {
 public:
  static Ref<MenusController> Instance() { return _instance; }  // none before its start
  void RestartMachine();

  void Describe(Fields& f) override;
  void OnStarted() override;

 protected:
  void InitializeMachine() override {}

 private:
  static inline Ref<MenusController> _instance;
  int _gameFps = 30;
};

// A view that fades its content panel in and out, in real time. Its own object stays active.
class MenuScreen : public Component {
 public:
  Action OnEnterCompletedCallback;

  SceneObject& ContentPanel();  // the child "Canvas" unless set
  Ref<Button> BackButton() const { return _backButton; }
  bool EnterCompleted() const { return _enterCompleted; }

  virtual void EnterScreen(bool pAnimated);
  virtual void ExitScreen();
  virtual void OnExitCompleted() {}
  virtual void OnEnterCompleted();

  void Describe(Fields& f) override;  // "contentPanel" and "backButton"
  void OnCreated() override { Prepare(); }
  void OnFrame() override;

 private:
  enum class Fade { None, Entering, Exiting };
  void Prepare();

  Ref<SceneObject> _contentPanel;
  Ref<Button> _backButton;
  Ref<CanvasGroup> _canvasGroup;
  Fade _fade = Fade::None;
  bool _enterCompleted = false;
};

// A state bound to one screen. Its entry takes the back key, and nothing gives the key back when it is left.
class MenuState : public PCState {
 public:
  void SetBackState(PCState* pBackState) { _backState = pBackState; }
  MenusController& Controller() const { return dynamic_cast<MenusController&>(Machine()); }
  Ref<MenuScreen> BoundScreen() const { return _screen; }
  bool EnterCompleted() const { return _enterCompleted; }

  void OnEnter() override;
  void OnExit() override;
  void SetBacktracking(PCState* pOldState) override { _backState = pOldState; }
  virtual void OnEnterCompleted() { _enterCompleted = true; }
  virtual void ReloadEnter() {}

 protected:
  virtual void OnBackButtonPressed();

  // Finds the loaded screen of that type and binds it. Call it from Initialize.
  template <class T>
  Ref<T> LoadScreen() {
    T* screen = FindComponent<T>();
    BindScreen(screen, TypeOf<T>());
    return screen;
  }

  Ref<MenuScreen> _screen;
  Ref<PCState> _backState;
  bool _enterCompleted = false;

 private:
  void BindScreen(MenuScreen* screen, const TypeInfo& type);
};

// Turns the back key (Escape) into one callback.
class BackButtonHandler : public Component {
 public:
  static Ref<BackButtonHandler> Instance() { return _instance; }

  void AssignCallback(Action pNewCallback, bool pRestoreOld);
  void RestoreOldCallback();
  void ClearCallback();

  void OnCreated() override;
  void OnFrame() override;

 private:
  static inline Ref<BackButtonHandler> _instance;
  Action _onBackButtonPressed;
  std::optional<Action> _onBackButtonPressedOld;
};

// Keeps its rectangle clear of the display's cut-outs.
class SafeArea : public Component {
 public:
  float safeAreaInfluence = 1;

  void Describe(Fields& f) override { f("safeAreaInfluence", safeAreaInfluence); }
  void OnCreated() override;
};

}  // namespace DravelEngine
