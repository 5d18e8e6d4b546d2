// The island: the hub of the quest. It opens zones, keeps prices and the save in step with the cloud, and leads to
// the endless picker and the shop.
#pragma once

#include "engine/animation/animator.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "menus/maps/map_state.h"
#include "menus/widgets/callout_marker.h"

namespace Clients::PlayFab {
struct GetTitleDataResult;
struct GetUserDataResult;
struct PlayFabError;
}  // namespace Clients::PlayFab

namespace Uvro {

class DetectTouchButton;

class LocationButton : public Component {
 public:
  enum class LocationState { None, Locked, Unlocked };

  Ref<SceneObject> current;  // marks the zone that the player is working on

  bool ChangeStatus(LocationState oldState, LocationState newState);  // true when the zone opens before our eyes
  void Describe(Fields& f) override;

 private:
  Routine PlayUnlockedAnimation();

  Ref<Animator> _controller;
};

class LocationViewScreen : public MenuScreen {
 public:
  Ref<SceneObject> topContainer, inputBlocker, endlessLock;
  Ref<Button> endlessButton, shopButton;
  Ref<Image> endlessGlow, endlessButtonImage;
  std::vector<Ref<CalloutMarkerUI>> calloutMarkers;

  void Describe(Fields& f) override;
};

class LocationViewState : public MapState {
 public:
  void Initialize() override { _locationSc = LoadScreen<LocationViewScreen>(); }
  Routine OnEnterAsync() override;
  void OnExit() override;

 protected:
  void OnBackButtonPressed() override {}  // there is nothing behind the hub

 private:
  using LocationState = LocationButton::LocationState;
  struct ButtonStatePair {
    Ref<LocationButton> button;
    LocationState state = LocationState::None;
  };

  void SetUpZones();
  void SetUpEndlessButton();
  Routine CelebrateEndOfGame();
  void CheckAllUvroStars();
  void RefreshCalloutMarkers();
  static int GetZoneIndex(const std::string& id);

  void LocationTouched(const std::string& id, DetectTouchButton& button);
  void InfoTouched(const std::string& id, DetectTouchButton& button);
  Routine AutoMoveToLevel(std::string id);
  void EnterZone(const std::string& id, bool disableInput);
  void EnterEndlessMode();
  void ShowEndlessError();
  void EnterShop();
  void OnReturnFromShop() { RefreshCalloutMarkers(); }
  void CloseInputBlocker() { _locationSc->inputBlocker->SetActive(false); }
  void CloseInputBlockerAndContinue();

  void SyncWithCloud();
  void SetPricesFromPlayFab(const Clients::PlayFab::GetTitleDataResult& result);
  void OnFailedSetPrices(const Clients::PlayFab::PlayFabError& error);
  void OnCTAConfigRefreshFinished();
  void OnFailedGetPlayerTitleData(const Clients::PlayFab::PlayFabError& error);

  Ref<LocationViewScreen> _locationSc;
  std::vector<Ref<DetectTouchButton>> _touchDetectors;
  std::vector<LocationState> _locationStates;  // of each touch button of the map, at the previous entry
  std::string _autoLocation;                   // the zone that has just opened, if any
  bool _comesFromEndgame = false;
  bool _continueFromEndgame = false;
  bool _showCTAAsync = false;
};

class LocationInfoScreen : public MenuScreen {
 public:
  Ref<Text> locationInfoText;

  void Describe(Fields& f) override;
};

class LocationInfoState : public UvroMenuState {
 public:
  void Initialize() override { _infoSc = LoadScreen<LocationInfoScreen>(); }
  void OnEnter() override;
  void OnExit() override;

 protected:
  void OnBackButtonPressed() override { UvroController().PopSubState(GameStates::LOCATION_INFO); }

 private:
  Ref<LocationInfoScreen> _infoSc;
};

}  // namespace Uvro
