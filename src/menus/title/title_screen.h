// The first screen: it loads the zone list, writes the first-run preferences, and leads to the tutorial or the map.
#pragma once

#include "shell/common/loading_bar.h"
#include "shell/menus_controller.h"

namespace Uvro {

class TitleScreen : public MenuScreen {
 public:
  Ref<SceneObject> loadingInfo;
  Ref<LoadingBar> loadingBar;
  Ref<Button> startButton;

  void Describe(Fields& f) override;
};

class TitleScreenState : public UvroMenuState {
 public:
  void Initialize() override { _titleSc = LoadScreen<TitleScreen>(); }
  void OnEnter() override;
  void OnExit() override;

 private:
  Routine Load();
  void ShowLoading(bool shown);
  void SetDefaultPrefStore();
  void CheckForOldProgress();
  bool StartsByItself() const;
  void SetupStart();
  void StartGame();

  Ref<TitleScreen> _titleSc;
};

}  // namespace Uvro
