// A card with an endless run's score, which takes its own picture for the player to pass on.
#pragma once

#include "services/social/pledge_flows.h"
#include "shell/menus_controller.h"

namespace Uvro {

class ShareScoreUI : public MenuScreen {
 public:
  Ref<Text> distanceText, featherText, torrikText, environmentText;
  Ref<Image> environmentImage;
  std::shared_ptr<Sprite> forestSprite, coastlineSprite, citySprite, docksSprite;
  Ref<Button> shareButton;
  Ref<SceneObject> processingText;
  Ref<Clients::ScreenshotCapture> screenshotManager;

  void Describe(Fields& f) override;
};

class ShareScoreState : public UvroMenuState {
 public:
  void Initialize() override { _shareUI = LoadScreen<ShareScoreUI>(); }
  void OnEnter() override;
  void OnExit() override;

 private:
  void OnBackButtonPressed() override { Machine().PopSubState(Id()); }
  void SetEnvironmentSprite(const std::string& environment);
  Routine CaptureScreenshot();
  void ShowBackButton(Int2 /*resolution*/) { ShowButtons(true); }
  void ShowButtons(bool shown);
  void Share(const std::string& distance);

  Ref<ShareScoreUI> _shareUI;
  ScoreData _scoreData;
};

// Plain screenshots in the data folder. No screen uses them at present.
namespace ScreenshotManager {
void TakeScreenshot(const std::string& fileName);
std::filesystem::path GetScreenshot(const std::string& fileName);  // where it is kept
}  // namespace ScreenshotManager

}  // namespace Uvro
