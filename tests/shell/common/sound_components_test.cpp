/*
 * Taps real controls and scene objects and checks which sounds of the AudioManager start. The
 * fixture owns the app and turns the music off; the tests load small scenes, act on them, and
 * compare either the list of playing ids or the loudness heard.
 */
#include "shell/common/sound_components.h"

#include "engine/ui/controls.h"
#include "engine/ui/ui.h"
#include "shell/common/audio_manager.h"
#include "shell/common/detect_touch.h"
#include "support/test_sound.h"

namespace Testing {
namespace {

using namespace Uvro;
using Sounds = std::vector<AudioClips>;

struct ControlSounds : testing::Test {
  ControlSounds() { AudioManager::Instance()->StopMusic(); }

  // Returns the ids in enum order, so expected lists must follow that order too. The second of
  // running first lets sounds from an earlier tap end, which would otherwise be counted again. Ids
  // without an element are skipped.
  Sounds SoundsOfTapAt(Vec2 pixel) {
    app.RunFor(1);
    app.Tap(pixel);
    Sounds playing;
    for (const AudioClips id : EnumValues<AudioClips>()) {
      const AudioElement* element = AudioManager::Instance()->GetAudioElement(id);
      if (element && element->audioSource->IsPlaying()) playing.push_back(id);
    }
    return playing;
  }

  HeardApp app;
  // Must stay declared after `app`, because members are built in that order and the screen size is
  // read once the app is up.
  const Vec2 middle = Vec2(Screen::Size()) / 2.0f;
};

TEST_F(ControlSounds, EachControlMakesExactlyItsOwnSound) {
  const std::pair<std::string, Sounds> cases[] = {
      {R"("Button": {})", {AudioClips::UIGenericClick}},
      {R"("Toggle": {})", {AudioClips::UIToggle}},
      {R"("Button": {"sound": "UIBack"})", {AudioClips::UIBack}},
      {R"("Button": {"sound": "None"})", {}},
      {R"("Button": {}, "ButtonInteractionSound": {"_soundClip": "UILocked"})", {AudioClips::UILocked}},
      {R"("Slider": {}, "SliderInteractionSound": {"_soundClip": "UISwipe"})", {AudioClips::UISwipe}},
  };
  for (const auto& [components, sounds] : cases) {
    SceneObject& canvas = app.Load(R"([{"Canvas": {}, "children": [{"RectTransform": {}, )" + components + "}]}]");
    EXPECT_EQ(SoundsOfTapAt(middle), sounds) << components;
    // Removed at once, so that this control can't take the tap meant for the next case.
    canvas.DestroyNow();
  }
}

TEST_F(ControlSounds, ShowingAButtonAgainNeitherDoublesNorLosesItsSound) {
  SceneObject& object = app.Load(R"([{"Button": {}, "ButtonInteractionSound": {}}])");
  Event<>& onClick = object.Get<Button>()->onClick;
  const auto loudnessOfAClick = [&] {
    app.Step();
    onClick.Invoke();
    return app.Listen(0.5).peak;
  };
  const float once = loudnessOfAClick();
  EXPECT_GT(once, 0);
  // The first round only hides and shows the button, where a listener added twice would sound
  // louder. The second also clears the listeners, so the sound must be hooked up again when the
  // object is shown.
  for (const bool listenersCleared : {false, true}) {
    if (listenersCleared) onClick.Clear();
    object.SetActive(false);
    object.SetActive(true);
    EXPECT_NEAR(loudnessOfAClick(), once, 0.001);
  }
}

TEST_F(ControlSounds, AnObjectSoundsWhenPressedAndReleasedOnAndNothingCoversIt) {
  app.Load(R"([{"tag": "MainCamera", "Camera": {}},
               {"position": [0, 0, 10], "BoxCollider": {}, "DetectTouch": {"id": "rock"},
                "DetectTouchInteractionSound": {"_soundClip": "Rubber"}}])");
  std::vector<std::string> touched;
  FindComponent<DetectTouch>()->onTouched.Add(nullptr,
                                              [&](const std::string& id, SceneObject&) { touched.push_back(id); });
  EXPECT_EQ(SoundsOfTapAt(middle), Sounds{AudioClips::Rubber});

  const Vec2 corner(5, 5);
  // A press on the object released in the corner, and the reverse, must both count for nothing.
  // That is why `touched` holds a single "rock" at the end, from the full tap above.
  for (const auto& [press, release] : {std::pair{middle, corner}, {corner, middle}}) {
    Input::Send({.type = InputEvent::Type::FingerDown, .position = press});
    app.Step();
    Input::Send({.type = InputEvent::Type::FingerUp, .position = release});
    app.Step();
  }
  app.Load(R"([{"Canvas": {}, "children": [{"RectTransform": {}, "Blocker": {}}]}])", "Cover");
  EXPECT_EQ(SoundsOfTapAt(middle), Sounds{});
  EXPECT_EQ(touched, std::vector<std::string>{"rock"});
}

}  // namespace
}  // namespace Testing
