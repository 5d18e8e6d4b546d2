/*
 * Runs the globe menu, from loading its scene to leaving it. MainMenuState finds the camera and
 * globe by name, listens to the touch detectors and then, on fixed updates, zooms the camera and
 * turns the globe by swipe or, after a pause, by itself. A tap on a place changes state or opens a
 * popup, unless the same touch has turned the globe. Posts are matched to pins by location tag and
 * kept for later visits. The pin components place themselves each frame and hide on the far side.
 */
#include "menus/online/globe.h"

#include "engine/storage/preferences.h"
#include "shell/common/audio_manager.h"

namespace Uvro {
namespace {

constexpr char kScene[] = "UI_MainMenu";
constexpr char kTutorialComplete[] = "globe_tutorial_complete";

constexpr float kFarthest = -5, kNearest = -2;  // the camera's z
constexpr float kZoomSpeed = 4;
// A swipe over half the screen's width turns the globe by 100 degrees.
constexpr float kDegreesPerWidth = 200;
// At 200 degrees a width these are 50 and 45 degrees: a held finger can tilt a little further than
// the tilt that is kept once it lifts.
constexpr float kMostTiltHeld = 0.25f, kMostTiltKept = 0.225f;  // in screen widths
constexpr float kLongestTap = 0.03f;
constexpr double kIdleSeconds = 10;

// Looks at the scene's roots only, not at their children. A scene that is not loaded ends in the
// same ContentError as a missing name.
SceneObject& RootNamed(std::string_view name) {
  if (const Scene* scene = Scenes::Find(kScene)) {
    for (SceneObject* root : scene->Roots()) {
      if (root->name == name) return *root;
    }
  }
  throw ContentError(fmt::format("the scene {} has no \"{}\"", kScene, name));
}

}  // namespace

void GlobeIcon::Describe(Fields& f) {
  f("icon", icon);
  f("radius", radius);
}

// The position is set first because the depth test reads the world position that follows from it.
// With the globe's middle at z 0, a pin at z -0.6 shows and one at -0.4 does not. Icon and
// collider switch together, so a hidden pin takes no touch.
void GlobeIcon::Place(Vec3 local) {
  constexpr float kLeastDepth = 0.5f;  // towards the camera from the globe's middle
  Object().SetLocalPosition(local);
  const bool inFront = Object().Position().z <= Object().Parent()->Position().z - kLeastDepth;
  icon->SetActive(inFront);
  if (_collider) _collider->SetEnabled(inFront);
}

// Callers pass radians for degrees, which makes a slight sway out of what would be a full turn.
void GlobeIcon::Face(float yawDegrees) { Object().SetRotation(AngleAxis(yawDegrees, kUp)); }

void SphericalCoordinates::Describe(Fields& f) {
  GlobeIcon::Describe(f);
  f("polarAngle", polarAngle);
  f("azimuthalAngle", azimuthalAngle);
}

// Turns latitude into the angle from the upward axis and longitude into an angle around it.
// Latitude 0 and longitude -70 give p = 90 and a = -90 degrees, hence (0, 0, -radius), the point
// nearest to the camera.
void SphericalCoordinates::OnFrame() {
  const float p = glm::radians(90 - polarAngle), a = glm::radians(azimuthalAngle - 20);
  const Vec3 local = radius * Vec3(std::sin(p) * std::cos(a), std::cos(p), std::sin(p) * std::sin(a));
  Place(local);
  Face(std::atan2(local.y, local.x));
}

void HideWhenBehindGlobe::OnFrame() {
  const Vec3 local = Object().LocalPosition();
  // A zero vector has no direction and cannot be normalized, so such a pin stays in the middle.
  Place(local == Vec3() ? local : glm::normalize(local) * radius);
  Face(std::atan2(Object().Position().y, Object().Position().x));
}

void MainMenuScreen::Describe(Fields& f) {
  MenuScreen::Describe(f);
  f("PlayButton", PlayButton);
  f("tutorialAnimation", tutorialAnimation);
}

Routine MainMenuState::OnEnterAsync() {
  // Puts the last drag endlessly far back, so the globe may turn by itself at once instead of
  // after ten seconds.
  _lastDrag = std::numeric_limits<float>::lowest();
  co_await UvroController().LoadZoneList();  // for the maps: the title screen, which loads it, may have been skipped
  co_await Scenes::Load(kScene);
  _globeCamera = RootNamed("GlobeCamera").Get<Camera>();
  _globeCamera->Object().SetPosition({0, 0, kFarthest});
  // OnFixedUpdate starts working once this is set. The camera is therefore found before it, and
  // nothing from here to the storing of the start rotation may wait for a frame.
  _earthGlobe = RootNamed("Globe");
  for (DetectTouch* detector : _earthGlobe->GetAllInChildren<DetectTouch>()) {
    detector->onTouched.Add(this, &MainMenuState::LocationTouched);
    touchDetectors.emplace_back(detector);
  }
  const Ref<SceneObject> pins = _earthGlobe->FindDescendant("TweetLocations");
  SearchNewsLocations(*pins);
  _menuSc->PlayButton->onClick.Add(this, &MainMenuState::QuickPlay);
  _startRotation = _earthGlobe->Rotation();
  _swipeDiff = {};

  pins->SetActive(false);
  co_await NextFrame();
  pins->SetActive(true);
  UvroController().PushSubState(GameStates::SETTINGS);
  // Needs the pins that SearchNewsLocations has put in `locations`, as news that came on an
  // earlier visit is shown within this call.
  FetchNews();
  if (!Preferences::HasKey(kTutorialComplete)) {
    _menuSc->tutorialAnimation->SetActive(true);
    _menuSc->tutorialAnimation->Play();
  }
}

void MainMenuState::OnExit() {
  _menuSc->PlayButton->onClick.Clear();
  for (const Ref<DetectTouch>& detector : std::exchange(touchDetectors, {})) detector->onTouched.Remove(this);
  // The camera is still null when the state is left before the scene has loaded.
  if (_globeCamera) _globeCamera->Object().SetPosition({0, 0, kFarthest});
  // Stops OnFixedUpdate, which would otherwise go on using the globe of an unloaded scene.
  _earthGlobe = nullptr;
  locations.clear();  // the news may arrive after the pins have gone
  Scenes::Unload(kScene);
  UvroMenuState::OnExit();
}

void MainMenuState::OnFixedUpdate() {
  if (!_earthGlobe) return;
  Zoom();

  const double now = Time::RealSinceStartup();
  Vec2 move;
  const SwipeResult swipe = _swipeDetector.Update(move);
  // A new touch counts as a tap until it has moved more than 0.03 widths. The flag is cleared
  // before the test below, and the exchange there lets the sound play once for each such touch.
  if (std::ranges::count(InputHelper::GetTouches(), TouchPhase::Began, &Touch::phase) > 0) _fingerIsTurning = false;
  if (glm::length(move) > kLongestTap && !std::exchange(_fingerIsTurning, true)) {
    AudioManager::Instance()->PlayAudio(AudioClips::GlobeSwipe);
  }
  switch (swipe) {
    case SwipeResult::BEGAN:
      if (IsHintShowing()) {
        _menuSc->tutorialAnimation->SetActive(false);
        Preferences::SetInt(kTutorialComplete, 1);
      }
      _lastDrag = now;
      break;
    case SwipeResult::MOVED:
      // `move` is the whole way since the swipe began, so it is added to the kept turn here
      // without being stored. With 0.1 kept and 0.2 moved, the globe stands at 0.3 widths, or 60
      // degrees.
      Turn(_swipeDiff + move);
      _lastDrag = now;
      break;
    case SwipeResult::ENDED:
      _swipeDiff += move;
      // The sideways turn has no limit and may go round and round; only the tilt is held in.
      _swipeDiff.y = std::clamp(_swipeDiff.y, -kMostTiltKept, kMostTiltKept);
      break;
    case SwipeResult::NONE:
      if (now - _lastDrag <= kIdleSeconds || IsHintShowing()) break;
      // Brings a speed in degrees to screen widths, the unit of `_swipeDiff`: 10 becomes 0.05
      // widths. Division by the time scale takes that scale out of the step.
      _swipeDiff.x +=
          UvroController().config->globeAutoRotationSpeed / kDegreesPerWidth * Time::Delta() / Time::Scale();
      Turn(_swipeDiff);
      break;
  }
}

// Up wins when both keys are held. The whole range of 3 units takes 0.75 seconds.
void MainMenuState::Zoom() {
  const InputFlags keys = _reader.ReadInput();
  const float direction = keys.holdUp ? 1 : keys.holdDown ? -1 : 0;
  Vec3 position = _globeCamera->Object().Position();
  position.z = std::clamp(position.z + direction * kZoomSpeed * Time::Delta(), kFarthest, kNearest);
  _globeCamera->Object().SetPosition(position);
}

// Works from the start rotation and the total swipe, not from the last rotation, so repeated calls
// add up no error. The tilt is applied in the globe's own space, hence the inverse that brings the
// camera's sideways axis into it. A tilt of 0.3 is cut to 0.25, which is 50 degrees.
void MainMenuState::Turn(Vec2 swipe) {
  const Quat turned = _startRotation * AngleAxis(swipe.x * -kDegreesPerWidth, kUp);
  const Vec3 tiltAxis = glm::inverse(turned) * glm::cross(_globeCamera->Object().Forward(), kUp);
  const float tilt = std::clamp(swipe.y, -kMostTiltHeld, kMostTiltHeld) * -kDegreesPerWidth;
  _earthGlobe->SetRotation(turned * AngleAxis(tilt, tiltAxis));
}

void MainMenuState::OnBackButtonPressed() {
  if (Machine().CurrentState() == this) UvroController().ChangeState(GameStates::TITLE_SCREEN);
}

// Zone and level go back to the first before the change of state; the "newzealand" pin opens the
// same view and leaves both as they are.
void MainMenuState::QuickPlay() {
  UvroController().currentZone = 0;
  UvroController().currentLevel = 0;
  UvroController().ChangeState(GameStates::LOCATION_VIEW);
}

void MainMenuState::LocationTouched(const std::string& id, SceneObject& touched) {
  if (_fingerIsTurning) return;  // the pin has followed the finger, and was not meant
  if (id == "newzealand") {
    UvroController().ChangeState(GameStates::LOCATION_VIEW);
  } else if (id == "news") {
    // Relies on ShowNews, which puts the TweetText on a pin before it shows the pin.
    const Ref<TweetText> post = touched.Get<TweetText>();
    UvroController().PushSubState(GameStates::NEWS_POPUP, NewsPopupStateParameters{post->tweet, post->id_str});
  } else if (id == "india") {
    ShowZibblePopup();
  } else if (id == "coming_soon") {
    UvroController().PushSubState(GameStates::COMING_SOON_POPUP);
  }
}

void MainMenuState::ShowZibblePopup() {
  if (!UvroController().IsSubstateActive(GameStates::ZIBBLE_POPUP)) {
    UvroController().PushSubState(GameStates::ZIBBLE_POPUP);
  }
}

// Every pin starts hidden and waits for a post. Of two pins with the same name the later one is
// kept, and the earlier stays hidden.
void MainMenuState::SearchNewsLocations(const SceneObject& pins) {
  for (SceneObject* pin : pins.Children()) {
    pin->SetActive(false);
    locations[pin->name] = pin;
  }
}

// The timeline is asked for once in a launch.
void MainMenuState::FetchNews() {
  if (_tweets) return ShowNews(*_tweets);
  // A query is still on its way, and its answer will reach whichever pins are listed by then.
  if (_query) return;
  _query = _menuSc->Object().Add<TwitterQuery>();
  _query->onQueryReady.Add(this, &MainMenuState::OnTweetsReady);
  _query->StartQuery();
}

// Stored before it is shown: when the menu has been left, `locations` is empty and nothing shows,
// but the next visit finds the posts here.
void MainMenuState::OnTweetsReady(const TweetsByLocation& tweets) {
  _tweets = tweets;
  ShowNews(tweets);
}

// A post whose tag has no pin is passed over, and a pin without a post stays hidden.
void MainMenuState::ShowNews(const TweetsByLocation& tweets) {
  for (const auto& [tag, post] : tweets) {
    const auto pin = locations.find(tag);
    if (pin == locations.end()) continue;
    TweetText& text = pin->second->GetOrAdd<TweetText>();
    text.tweet = post.full_text;
    text.id_str = post.id_str;
    pin->second->SetActive(true);
  }
}

}  // namespace Uvro
