// The level card: the chosen level's missions, and the way into its run.
#pragma once

#include "menus/popups/popup_state.h"
#include "menus/widgets/small_widgets.h"
#include "runs/widgets/mission_widgets.h"
#include "shell/state_parameters.h"

namespace Uvro {

// The views that end in 2 are for up to two missions, the others for three.
class LevelDetailsScreen : public MenuScreen {
 public:
  Ref<Text> title;
  Ref<SceneObject> MissionLayout2, MissionLayout3, extraContainer;
  std::vector<Ref<MissionProgressItem>> missions2, missions3;
  Ref<MissionProgressItem> uvroMission2, uvroMission3;
  Ref<Button> playButton2, playButton3, backButton2, backButton3;

  // Decoration
  Ref<AlternateImages> zonePicture;
  Ref<Text> levelCaption;
  std::map<MissionType, std::shared_ptr<Sprite>> missionIcons;  // for the image "icon" of a row

  void Describe(Fields& f) override;
};

class LevelDetailsState : public PopupState {
 public:
  void Initialize() override { _detailsSc = LoadScreen<LevelDetailsScreen>(); }
  void OnEnter() override;
  void OnExecute() override { KeepBackKey(); }

 protected:
  void OnBackButtonPressed() override { Close(); }

 private:
  void ShowWhichLevel();
  bool IsGameLastLevel() const { return UvroController().IsOnFinalLevel(); }
  void Play();
  void OnPledgeComplete(bool success, PledgeSocialTarget target);
  void ContinueAfterPledge();

  Ref<LevelDetailsScreen> _detailsSc;
};

}  // namespace Uvro
