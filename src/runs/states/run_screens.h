// The displays of the two kinds of run, and of their pause overlays.
#pragma once

#include <vector>

#include "framework/menus.h"
#include "runner/run_context.h"

namespace Engine {
class Image;
class Text;
}  // namespace Engine

namespace Uvro {

class DurationDisc;
class LadderController;
class LoadingInfoPanel;
class MissionProgressItem;
class MissionProgressPopup;
class SeedCounterUI;
class TrackManager;
class UIUvroLetters;

std::string DistanceText(const TrackManager& track);  // "123m"

class RunScreen : public MenuScreen {
 public:
  Ref<LoadingInfoPanel> loadingScreen;
  Ref<Text> coinText, distanceText, countdownText, powerupCountdownText;
  Ref<SceneObject> lifeRectTransform;  // its children are the hearts
  Ref<SceneObject> wholeUI, topUIContainer;
  Ref<Button> pauseButton;
  Ref<SeedCounterUI> seedCounter;
  Ref<Button> specialRimuButton, specialPoroporoButton, specialOneUpButton;
  Ref<Text> specialRimuCounter, specialPoroporoCounter, specialOneUpCounter;  // their parents show with the buttons
  Ref<DurationDisc> durationDisc;

  void Describe(Fields& f) override;
};

class InGameScreen : public RunScreen, public QuestHud {
 public:
  Ref<MissionProgressPopup> missionProgressPopup;
  Ref<UIUvroLetters> letters;

  void HideTopUI() override { topUIContainer->SetActive(false); }
  void HidePauseButton() override { pauseButton->SetActive(false); }
  void Describe(Fields& f) override;
};

class EndlessGameScreen : public RunScreen {
 public:
  Ref<Text> torrikText;
  Ref<LadderController> ladderController;

  void Describe(Fields& f) override;
};

// The letters and missions of a quest run, as its pause overlay and its score card list them.
struct QuestSummary {
  std::vector<Ref<Image>> uvroLetters;
  Ref<MissionProgressItem> mission1, mission2, mission3;

  void ShowQuest(const TrackManager& track) const;
  void DescribeQuest(Fields& f);
};

class PauseScreen : public MenuScreen {
 public:
  Ref<Text> distance;
  Ref<Button> ResumeButton, RestartButton, HomeButton;

  void Describe(Fields& f) override;
};

class InGamePauseScreen : public PauseScreen, public QuestSummary {
 public:
  void Describe(Fields& f) override;
};

class EndlessGamePauseScreen : public PauseScreen {
 public:
  Ref<Text> feathers, torriks;

  void Describe(Fields& f) override;
};

}  // namespace Uvro
