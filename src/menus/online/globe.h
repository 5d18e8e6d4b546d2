// The globe, with its places and the Trust's news pinned to it. No button leads here: it shows when the controller's
// first state is MAIN_MENU.
#pragma once

#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "menus/widgets/animate_even_when_paused.h"
#include "menus/widgets/touch.h"
#include "runner/input_reader.h"
#include "services/social/twitter.h"
#include "shell/common/detect_touch.h"
#include "shell/menus_controller.h"

namespace Uvro {

// A pin on the globe that is its parent. It faces the camera, and can be seen and touched on the near side only.
class GlobeIcon : public Component {
 public:
  Ref<SceneObject> icon;
  float radius = 1;

  void Describe(Fields& f) override;
  void OnStarted() override { _collider = Get<Collider>(); }

 protected:
  void Place(Vec3 local);
  void Face(float yawDegrees);

 private:
  Ref<Collider> _collider;
};

// Placed by latitude and longitude.
class SphericalCoordinates : public GlobeIcon {
 public:
  float polarAngle = 0;      // degrees above the equator
  float azimuthalAngle = 0;  // degrees eastwards; -70 is the middle of the globe's picture

  void Describe(Fields& f) override;
  void OnFrame() override;
};

// Placed by the direction of its own position.
class HideWhenBehindGlobe : public GlobeIcon {
 public:
  void OnFrame() override;
};

class MainMenuScreen : public MenuScreen {
 public:
  Ref<Button> PlayButton;
  Ref<AnimateEvenWhenPaused> tutorialAnimation;

  void Describe(Fields& f) override;
};

class MainMenuState : public UvroMenuState {
 public:
  void Initialize() override { _menuSc = LoadScreen<MainMenuScreen>(); }
  Routine OnEnterAsync() override;
  void OnFixedUpdate() override;
  void OnExit() override;

 private:
  void OnBackButtonPressed() override;
  void QuickPlay();
  void LocationTouched(const std::string& id, SceneObject& touched);
  void ShowZibblePopup();

  void Zoom();
  void Turn(Vec2 swipe);
  bool IsHintShowing() const { return _menuSc->tutorialAnimation->Object().ActiveSelf(); }

  void SearchNewsLocations(const SceneObject& pins);
  void FetchNews();
  void OnTweetsReady(const TweetsByLocation& tweets);
  void ShowNews(const TweetsByLocation& tweets);

  InputReader _reader;
  Ref<MainMenuScreen> _menuSc;
  std::vector<Ref<DetectTouch>> touchDetectors;
  Ref<SceneObject> _earthGlobe;
  Ref<Camera> _globeCamera;
  SwipeDetector _swipeDetector;
  Quat _startRotation;
  double _lastDrag = 0;
  Vec2 _swipeDiff;                // in screen widths: the turn so far, and the tilt
  bool _fingerIsTurning = false;  // the latest touch has moved too far for a tap
  Ref<TwitterQuery> _query;
  std::optional<TweetsByLocation> _tweets;
  std::map<std::string, Ref<SceneObject>> locations;  // the news pins, by location tag
};

}  // namespace Uvro
