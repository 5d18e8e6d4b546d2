// From the start scene to the title screen: INIT, then the splash that the controller's firstState names.
#pragma once

#include "shell/menus_controller.h"

namespace Engine {
class Text;
}

namespace Uvro {

// Loads the scene of all screens and the player record.
class InitState : public PCState {
 public:
  Routine OnEnterAsync() override;
};

// Shows its screen for two seconds, then asks for the title screen. The screen has no back button.
class SplashState : public UvroMenuState {
 public:
  void OnEnter() override;

 private:
  Routine Wait();
};

class CharityLogoScreen : public MenuScreen {};

class CharityLogoState : public SplashState {
 public:
  void Initialize() override;
};

class LoadingOSXScreen : public MenuScreen {
 public:
  Ref<Text> versionText;

  void Describe(Fields& f) override;
};

class LoadingOSXState : public SplashState {
 public:
  void Initialize() override;
  void OnEnter() override;

 private:
  Ref<LoadingOSXScreen> _loadingSc;
};

// For a scene that a developer opens on its own: without a controller, it makes way for "QuickPlayScene".
class QuickplayLoader : public Component {
 public:
  static constexpr char SCENE[] = "QuickPlayScene";

  void OnCreated() override;
};

}  // namespace Uvro
