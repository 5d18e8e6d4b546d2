// The bar above the maps: feathers, power-ups, and the ways to the outfit and the store. Others refresh it through
// resourcesBlackboard(), data/resources_board.h.
#pragma once

#include "data/resources_board.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "menus/widgets/callout_marker.h"
#include "shell/menus_controller.h"

namespace Uvro {

class ResourcesScreen : public MenuScreen {
 public:
  Ref<Text> featherCount, rimuCount, poroporoCount, oneUpCount;
  Ref<Button> characterButton;
  Ref<Image> characterPortrait;
  Ref<Button> iapStoreButton;
  std::shared_ptr<Sprite> goldCharacterPortrait, silverCharacterPortrait, normalCharacterPortrait;
  Ref<CalloutMarkerUI> outfitCalloutMarker;
  Ref<SceneObject> pointer;  // at the outfit button, after the first purchase

  void Describe(Fields& f) override;
};

class ResourcesState : public UvroMenuState {
 public:
  static Blackboard& resourcesBlackboard() { return Uvro::resourcesBlackboard(); }

  void Initialize() override { _resourcesSc = LoadScreen<ResourcesScreen>(); }
  void OnEnter() override;
  void OnExecute() override;
  void OnExit() override;

 private:
  void UpdateCounts();
  void UpdateOutfitMarker() { _resourcesSc->outfitCalloutMarker->RefreshState(); }
  void UpdatePortrait() {}  // one picture stands for every outfit
  void OpenOutfit();
  void OpenStore() { UvroController().PushSubState(GameStates::IAP_STORE); }

  Ref<ResourcesScreen> _resourcesSc;
};

}  // namespace Uvro
