// The endless picker, a page over the location map. The choice lasts from one visit to the next.
#pragma once

#include <array>

#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "framework/blackboard.h"
#include "menus/popups/popup_state.h"

namespace Uvro {

// In capitals, a member names its environment in texts, statistics and run parameters.
NAMED_ENUM(EndlessModeScreen, Forest, Coastline, City, Dock, None)

struct SelectMessage {};

// One environment's card.
class EnvironmentContainer : public Component {
 public:
  EndlessModeScreen environmentScreen = EndlessModeScreen::None;
  std::string environmentZoneName;  // its endless zone's name, which keys the stored distances
  Ref<Text> environmentName, bestDistance, lastDistance;
  Ref<Toggle> environmentToggle;
  Ref<Button> lockedOverlayButton;

  void SetupContainer(std::function<void(bool, EndlessModeScreen)> onToggled, EndlessModeScreen environment);
  void LoadTimes();  // the stored distances now, and the cloud's best when it comes and is better
  void SetBestTimes();
  void SetToggleText(bool shown);
  void RemoveListeners() { environmentToggle->onValueChanged.Clear(); }
  Ref<Toggle> GetEnvironmentToggle() const { return environmentToggle; }

  void Describe(Fields& f) override;

 private:
  std::string BestKey() const { return "BEST_DISTANCE_" + environmentZoneName; }
  std::string LastKey() const { return "LAST_DISTANCE_" + environmentZoneName; }

  Ref<Image> _buttonImage;
};

// The picker's background.
class EnvironmentButtonHandler : public Component, public PointerHandler {
 public:
  void OnPointerDown(const PointerEvent& event) override;
};

class EndlessPlayButton : public Component {
 public:
  struct PlaySelectedMessage {};

  void OnCreated() override;
};

class EndlessModeMenuScreen : public MenuScreen {
 public:
  Ref<EnvironmentContainer> forestContainer, coastlineContainer, cityContainer, dockContainer;
  Ref<ToggleGroup> toggleGroup;
  Ref<Text> featherCount, rimuCount;
  Ref<Button> playButton, rankButton, closeButton;
  Ref<SceneObject> wholeMenuContainer;  // the leaderboards hide it while they show

  void Describe(Fields& f) override;
};

class EndlessModeMenuState : public PopupState {
 public:
  static Blackboard& EndlessBlackboard();
  static bool StageAvailable(EndlessModeScreen stage);  // the quest has reached the level map of Coastline or City

  void Initialize() override { _endlessSc = LoadScreen<EndlessModeMenuScreen>(); }
  void OnEnter() override;
  void OnExecute() override;
  void OnExit() override;

 protected:
  void OnBackButtonPressed() override { OnCloseButton(); }

 private:
  static bool GameCompleted();
  static bool AllUvroStars();
  bool IsOpen(EndlessModeScreen environment) const;
  std::array<Ref<EnvironmentContainer>, 4> Containers() const;  // in the order of EndlessModeScreen

  void SetupButtonBehaviour(bool open, EnvironmentContainer& container, EndlessModeScreen environment);
  void SetDefaultStage();
  void SetEndlessMode(bool isOn, EndlessModeScreen environment);
  bool HasOpenChoice() const;
  void ResetText();
  void SetFeatherAndRimuCount();

  void ShowLockedPopup(EndlessModeScreen environment);
  void PlayEndlessMode();
  void ShowRank();
  void OnCloseButton() { Close(); }

  Ref<EndlessModeMenuScreen> _endlessSc;
  std::string _sceneName;
  std::shared_ptr<ZoneData> _zoneData;
  Ref<SceneObject> _topContainer;
  bool _playSelected = false;
  EndlessModeScreen _selectedScreen = EndlessModeScreen::Forest;
};

}  // namespace Uvro
