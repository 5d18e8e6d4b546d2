// The map of one zone. It applies the chain of unlocks, and plays back what the last run changed.
#pragma once

#include "menus/maps/level_icon.h"
#include "menus/maps/map_state.h"

namespace Uvro {

class LevelSelectScreen : public MenuScreen {
 public:
  Ref<Text> zoneName;
  Ref<SceneObject> inputBlocker;

  void Describe(Fields& f) override;
};

class LevelSelectState : public MapState {
 public:
  void Initialize() override { _levelSelectSc = LoadScreen<LevelSelectScreen>(); }
  Routine OnEnterAsync() override;
  void OnExecute() override;

 protected:
  void OnBackButtonPressed() override;

 private:
  void HideLevels();
  void FillZone(int zone, float delay, bool skipAnimations);
  // `skippingInfoPoint`: an unread information point has opened together with the level after it.
  Routine HandleAnimations(int zone, float delay, bool skippingInfoPoint);
  Routine OpenWhatFollows(float delay, bool skippingInfoPoint);
  void RecheckAnimations();

  void LevelSelected(int index);
  void InfoSelected(int index);
  bool Select(int index, int entriesAfter);  // refuses what the zone list lacks
  void CloseInputBlocker() { _levelSelectSc->inputBlocker->SetActive(false); }

  Ref<LevelSelectScreen> _levelSelectSc;
  Ref<LevelSelectZone> _zone;
  bool _endGame = false;
};

}  // namespace Uvro
