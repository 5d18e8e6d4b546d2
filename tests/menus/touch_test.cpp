/*
 * Feeds scripted touches to a swipe detector and plays an animation clip while game time stands
 * still. The detector is polled once after each event and frame, since its result describes that
 * moment. The animation test counts clip events and completions separately, because looping and
 * restarting affect them differently.
 */
#include "menus/widgets/touch.h"

#include "menus/widgets/animate_even_when_paused.h"
#include "support/test_app.h"

namespace Testing {
namespace {

using namespace Uvro;
using enum InputEvent::Type;

TEST(SwipeDetector, FollowsOneFingerInScreenWidths) {
  TestApp app([](AppOptions&, Backends& backends) { backends.window = MakeNullWindow({1000, 2000}); });
  // Moves count from where the finger went down, and both axes are divided by the screen width:
  // 200 pixels along y give 0.2. The first touch strays only 5 pixels, so it never begins and its
  // lift ends nothing. Lifting at y 900 still reports the last move of 0.2.
  const struct {
    InputEvent::Type type;
    int finger;
    Vec2 position;
    SwipeResult result;
    Vec2 move;
  } steps[] = {{FingerDown, 0, {0, 0}, SwipeResult::NONE, {}},
               {FingerMove, 0, {5, 0}, SwipeResult::NONE, {0.005f, 0}},
               {FingerUp, 0, {5, 0}, SwipeResult::NONE, {}},
               {FingerDown, 0, {100, 100}, SwipeResult::NONE, {}},
               {FingerMove, 0, {120, 100}, SwipeResult::BEGAN, {0.02f, 0}},
               {FingerDown, 1, {900, 900}, SwipeResult::MOVED, {0.02f, 0}},
               {FingerMove, 0, {100, 300}, SwipeResult::MOVED, {0, 0.2f}},
               {FingerUp, 0, {100, 900}, SwipeResult::ENDED, {0, 0.2f}},
               {FingerMove, 1, {100, 900}, SwipeResult::NONE, {}}};
  SwipeDetector detector;
  for (const auto& step : steps) {
    Input::Send({step.type, Key::None, step.finger, step.position});
    app.Step();
    Vec2 move;
    EXPECT_EQ(detector.Update(move), step.result) << &step - steps;
    EXPECT_EQ(move, step.move) << &step - steps;
  }
}

class EventCounter : public Component, public AnimationEventReceiver {
 public:
  int count = 0;
  bool OnAnimationEvent(std::string_view) override { return ++count; }
};

TEST(AnimateEvenWhenPaused, PlaysInRealTimeAndCompletesOnce) {
  TestApp app;
  SceneObject& object = app.Load(R"([{"AnimateEvenWhenPaused": {"clip": {
    "tracks": {"position.x": {"0": 0, "1 Linear": 10}}, "events": {"0.5": "Half"}}}}])");
  const EventCounter& events = object.Add<EventCounter>();
  auto& player = *object.Get<AnimateEvenWhenPaused>();
  int completions = 0;
  Time::SetScale(0);
  player.setPlaybackSpeed(2);
  // The second call replaces the first before a frame has run, so one completion and one event
  // follow.
  for (int i = 0; i < 2; ++i) player.Play(&player, [&] { ++completions; });
  app.RunFor(0.25);
  EXPECT_NEAR(object.LocalPosition().x, 5, 0.5);
  app.RunFor(0.35);
  // After 0.6 s at speed 2 the 1 s clip is already over, so this must not complete it again.
  player.ToLastFrame_thenComplete(false);
  EXPECT_EQ(object.LocalPosition().x, 10);
  EXPECT_EQ(completions, 1);
  EXPECT_FALSE(player.isPlaying());

  player.clip->loop = true;
  player.Play();
  // At double speed this covers the clip four times, yet its event is counted once more only.
  app.RunFor(2);
  EXPECT_TRUE(player.isPlaying());
  EXPECT_EQ(events.count, 2) << "once for each playing, however often it loops";
}

}  // namespace
}  // namespace Testing
