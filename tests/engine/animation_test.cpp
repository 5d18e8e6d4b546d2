/*
 * Runs tweens, curves, clips, the animator's states and the camera rig inside a simulated app and
 * compares the scene with numbers worked out by hand. Most tests build a small scene, advance it
 * with RunFor or Step in frames of 1/60 s, then read the driven values back. Animators and Cameras
 * are fixtures that load their scene while their members are initialised, so app has to stay
 * declared before the members that use it.
 */
#include "engine/animation/animation.h"

#include "engine/animation/animator.h"
#include "engine/animation/camera_rig.h"
#include "engine/animation/timeline.h"
#include "engine/animation/tween.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "support/test_app.h"

namespace Testing {
namespace {

// Joins the names of its events in the order they arrive, so that one comparison of text checks
// both their order and their number.
struct Dial : Component, AnimationEventReceiver {
  float value = 0;
  std::string heard;
  bool OnAnimationEvent(std::string_view name) override {
    heard += name;
    return true;
  }
};

TEST(Ease, EveryShapeButStepRunsFromStartToEndWithoutAJump) {
  for (const Ease ease : EnumValues<Ease>()) {
    // Samples a thousandth apart may differ by 0.02 at most, which a jump would exceed. For Step
    // the condition is false at once, so it is not sampled.
    for (int i = 0; i < 1000 && ease != Ease::Step; ++i) {
      ASSERT_NEAR(Eased(ease, i / 1000.0f), Eased(ease, (i + 1) / 1000.0f), 0.02) << EnumName(ease) << " at " << i;
    }
  }
}

TEST(Tweens, StartFromTheValueAfterTheDelayAndCompleteOnce) {
  TestApp app;
  Dial& dial = Make<Dial>();
  int completions = 0;
  Tweens::To(dial, dial.value, 20, 1).SetEase(Ease::Linear).Delay(0.5f).OnComplete(&dial, [&] { ++completions; });
  app.RunFor(0.25);
  // Written 0.25 s into the 0.5 s delay, so the tween must take 10 as its start. After 1 s in all
  // it is halfway, at 10 + (20 - 10) / 2 = 15; a start of 0, read at creation, would give 10.
  dial.value = 10;
  app.RunFor(0.75);
  EXPECT_NEAR(dial.value, 15, 0.2);
  app.RunFor(1);
  EXPECT_EQ(dial.value, 20);
  EXPECT_EQ(completions, 1);
}

TEST(Tweens, BackAndForthEndsWhereItsCountSaysAndOnlyUnscaledOnesRunInAPause) {
  TestApp app;
  Dial &odd = Make<Dial>(), &even = Make<Dial>(), &scaled = Make<Dial>();
  Time::SetScale(0);
  // An odd count ends on a forward pass, at 1, and an even one on a backward pass, at 0. Five
  // passes of 0.1 s end well within the 1 s run, though scaled time stands still.
  Tweens::To(odd, odd.value, 1, 0.1f).Loops(5, LoopStyle::BackAndForth).Unscaled();
  const Tween back = Tweens::To(even, even.value, 1, 0.1f).Loops(4, LoopStyle::BackAndForth).Unscaled();
  Tweens::To(scaled, scaled.value, 1, 0.1f);
  app.RunFor(1);
  EXPECT_FALSE(back.Running());
  EXPECT_EQ(Vec3(odd.value, even.value, scaled.value), Vec3(1, 0, 0));
}

TEST(Tweens, KilledOrOrphanedOnesNeverComplete) {
  TestApp app;
  SceneObject &killed = SceneObject::Create("a"), &gone = SceneObject::Create("b"), &kept = SceneObject::Create("c");
  Tweens::Scale(killed, Vec3(2), 1).Id(1).OnComplete(nullptr, [] { FAIL(); });
  Tweens::Move(gone, kUp, 1).OnComplete(nullptr, [] { FAIL(); });
  Tweens::MoveLocal(kept, kUp, 1).Id(2);
  app.RunFor(0.5);
  Tweens::Kill(1);
  gone.Destroy();
  app.RunFor(1);
  // The default ease runs ahead of a linear one: at half time it has covered 0.75 of the way from
  // 1 to 2. Kill leaves the scale there instead of finishing or undoing it.
  EXPECT_NEAR(killed.LocalScale().x, 1.75, 0.03);
  EXPECT_EQ(kept.LocalPosition(), kUp);
}

TEST(Curve, SmoothKeysStayBetweenTheirNeighbours) {
  const auto curve = ReadAs<Curve>(Data::Parse(R"({"0": 0, "0.1": 9, "1": 10, "2 Linear": 0})", "curve"));
  // The steep rise to 9 followed by the slow one to 10 would tempt a smooth curve to overshoot and
  // come back. The loop ends before 1, after which the curve is meant to fall.
  for (float t = 0; t < 0.99f; t += 0.01f) ASSERT_LE(curve.Evaluate(t), curve.Evaluate(t + 0.01f));
  // The word in a key's name shapes the stretch that leads to that key: a quarter of the way from
  // 10 to 0 is 7.5.
  EXPECT_FLOAT_EQ(curve.Evaluate(1.25f), 7.5f);
  EXPECT_EQ(curve.Evaluate(5), 0);
}

TEST(Clips, DriveDescendantsAndFieldsAndLeaveTheOtherAxesAlone) {
  TestApp app;
  SceneObject& root = app.Load(R"([{"name": "Root", "BoxCollider": {}, "Animation": {"clips": {"show": {
      "length": 1, "events": {"0": "a", "1": "b"},
      "tracks": {"Lid:offset.y": [0, 2], "Lid:active": {"0": true, "0.9": false}, "BoxCollider.size.z": [1, 5]}}}},
      "children": [{"name": "Lid", "position": [0, 3, 0]}]}])");
  const Dial& dial = root.Add<Dial>();
  SceneObject& lid = root.Child(0);
  for (int playing = 0; playing < 2; ++playing) {
    root.Get<Animation>()->Play("show");
    // Neither this y of 0 nor the 5 left by the first playing becomes a new rest position. The
    // offset is added to the loaded 3, giving 3 + 2 = 5 both times, while x has no track and keeps
    // its 7.
    lid.SetLocalPosition({7, 0, 0});
    app.RunFor(0.8);
    EXPECT_TRUE(lid.ActiveSelf());
    app.RunFor(0.5);
    EXPECT_EQ(lid.LocalPosition(), Vec3(7, 5, 0));
    EXPECT_FALSE(lid.ActiveSelf());
  }
  EXPECT_EQ(root.Get<BoxCollider>()->size, Vec3(1, 1, 5));
  // Events at the very start and the very end are each sent once in a playing.
  EXPECT_EQ(dial.heard, "abab");
  EXPECT_FALSE(root.Get<Animation>()->IsPlaying());
  EXPECT_THROW(root.Get<Animation>()->Play("hide"), ContentError);
}

TEST(Clips, ALoopSendsItsEventsOnceInEachPass) {
  TestApp app;
  const Dial& dial = app.Load(R"([{"Animation": {"clip": {"length": 0.25, "loop": true,
                                                          "events": {"0": "a", "0.24": "b"}}}}])")
                         .Add<Dial>();
  // Two whole passes and 0.1 s of a third give "ab", "ab" and "a". The frame from 14/60 to 15/60 s
  // passes "b" at 0.24 and also ends the pass, so "b" must not be lost there.
  app.RunFor(0.6);
  EXPECT_EQ(dial.heard, "ababa");
}

TEST(Clips, MistakesAreRefused) {
  TestApp app;
  for (const char* tracks : {R"("Nobody:scale": 1)", R"("colour": 1)", R"("BoxCollider.depth": 1)",
                             R"("scale": [[1, 2]])", R"("scale.w": 1)", R"("scale": {"1": 0, "0.5": 1})",
                             R"("scale": {"0 Wobbly": 0})", R"("scale": {"soon": 0})", R"("scale": [])"}) {
    // Reading and sampling share one call because a name such as Nobody can only be looked up once
    // there is an object. Which of the two refuses is left open.
    const auto play = [&] {
      AnimationClip clip;
      clip.Read(Data::Parse(fmt::format(R"({{"length": 1, "tracks": {{{}}}}})", tracks), "clip"));
      ClipSampler().Sample(Make<BoxCollider>().Object(), clip, 0);
    };
    EXPECT_THROW(play(), ContentError) << tracks;
  }
}

// A pose has one value for each thing driven, whichever clips and axes drive it, so that clips can be blended.
TEST(Clips, TracksOfOneThingShareItsPlaceInThePoseAcrossClips) {
  TestApp app;
  SceneObject& object = Make<BoxCollider>().Object();
  AnimationClip a, b;
  a.Read(Data::Parse(R"({"length": 1, "tracks": {"position.y": 4, "scale": 2, "BoxCollider.size.x": 3}})", "a"));
  b.Read(Data::Parse(R"({"length": 1, "tracks": {"position.x": 1, "offset.z": 2, "BoxCollider.size.z": 5,
                                                  "BoxCollider.enabled": false}})",
                     "b"));
  ClipSampler sampler;
  EXPECT_EQ(sampler.Bind(object, a), (std::vector<size_t>{0, 1, 2}));
  // position.x and offset.z both drive the position, place 0, and size.z joins size.x in place 2.
  // Only enabled is new and takes 3; with the scale of the first clip that makes four.
  EXPECT_EQ(sampler.Bind(object, b), (std::vector<size_t>{0, 0, 2, 3}));
  EXPECT_EQ(sampler.Rest().size(), 4u);
}

struct Animators : testing::Test {
  TestApp app;
  SceneObject& bird = app.Load(R"([{"name": "Bird", "Animator": {"controller": {
      "parameters": {"Jump": "Trigger", "UpSpeed": "Float", "Ducking": "Bool"}, "fade": 0.5,
      "states": {"run": {"clip": {"length": 2, "loop": true, "tracks": {"scale": 2}}},
                 "jump": {"clip": {"length": 1, "tracks": {"position.y": 4}},
                          "transitions": [{"to": "run", "if": "UpSpeed < -1", "after": 1, "fade": 0}]},
                 "duck": {"transitions": [{"to": "run", "if": "!Ducking"}]}},
      "any": [{"to": "jump", "if": "Jump"}, {"to": "duck", "if": "Ducking"}]}}}])");
  Animator& animator = *bird.Get<Animator>();
  bool In(AnimatorId state) { return animator.CurrentState().shortNameHash == state; }
};

TEST_F(Animators, ATriggerFadesIntoItsStateOnceAndConditionsLeadOut) {
  app.Step();
  animator.SetTrigger("Jump");
  app.RunFor(0.25);
  // Halfway through the 0.5 s fade a linear blend from 0 to 4 would stand at 2, so the fade runs
  // ahead of that.
  EXPECT_NEAR(bird.LocalPosition().y, 2.8, 0.2);
  app.RunFor(1);
  EXPECT_TRUE(In("jump"));
  EXPECT_EQ(bird.LocalScale(), Vec3(1)) << "what the state does not animate is at rest";
  // The state has already lasted longer than its "after" of 1, and the fade is 0, so a single step
  // completes the change.
  animator.SetFloat("UpSpeed", -2);
  app.Step();
  EXPECT_TRUE(In("run"));
  EXPECT_EQ(bird.LocalPosition().y, 0);
}

TEST_F(Animators, AHeldFlagDoesNotRestartItsState) {
  animator.SetBool("Ducking", true);
  app.RunFor(0.5);
  // Had the held flag entered the state anew each frame, its time would have stayed near 0.
  EXPECT_NEAR(animator.CurrentState().normalizedTime, 0.5, 0.03);
}

TEST_F(Animators, OneThatIsToldItsStateEachFrameShowsItWhateverItsOwnParameters) {
  for (int frame = 0; frame < 3; ++frame) {
    // Ducking is false, so the state's own transition to run is open from the start and must not
    // win over Play.
    animator.Play("duck", 0.5f);
    app.Step();
    EXPECT_TRUE(In("duck"));
  }
}

TEST_F(Animators, SwitchingOffResetsButWhatIsAskedMeanwhileHolds) {
  animator.SetBool("Ducking", true);
  app.Step();
  bird.SetActive(false);
  EXPECT_TRUE(In("run"));
  animator.SetTrigger("Jump");
  animator.Play("run", 0.25f);
  bird.SetActive(true);
  app.RunFor(0.5);
  EXPECT_TRUE(In("run"));
  // A pass of run lasts 2 s, so 0.25 + 0.5 / 2 = 0.5. Neither the flag set before the reset nor
  // the trigger set before Play has led out of the state.
  EXPECT_NEAR(animator.CurrentState().normalizedTime, 0.5, 0.02);

  app.log.ExpectError("has no state");
  animator.Play("swim");
}

struct Cameras : testing::Test {
  TestApp app;
  // Behind is live at first with its priority of 15. Side is reached by a linear blend of 2 s,
  // which makes the halfway values easy to work out.
  SceneObject& eye = app.Load(R"([
      {"name": "Eye", "Camera": {}, "CameraRig": {"blendEase": "Linear", "blends": [{"to": "Side", "seconds": 2}]}},
      {"name": "Hero"},
      {"name": "Behind", "VirtualCamera": {"priority": 15, "follow": "Hero", "followOffset": [0, 0, -4], "lookAt": "Hero"}},
      {"name": "Side", "position": [8, 0, -4], "VirtualCamera": {"fieldOfView": 40}},
      {"name": "Scene", "children": [{"name": "End", "active": false}], "Director": {"timeline": {"duration": 2, "tracks": [
        {"type": "CameraTrack", "streamName": "Shots", "shots": [{"camera": "Side"}, {"start": 1, "blend": 0.5}]},
        {"type": "ClipTrack", "target": "Hero", "start": 1, "clip": {"length": 0.5, "tracks": {"position.y": [1, 3]}}},
        {"type": "ActivationTrack", "target": "End", "spans": [[1.9, 2]]}]}}}])");
};

TEST_F(Cameras, FollowAFixedStepTargetEvenlyAndOrbitIt) {
  struct Runner : Component {
    void OnFixedStep() override { Object().SetPosition(Object().Position() + kForward * 12.0f * Time::Delta()); }
  };
  FindObject("Hero")->Add<Runner>();
  app.Step(5);
  for (int frame = 0; frame < 20; ++frame) {
    // The target moves only in fixed steps, yet the camera must advance by 12 / 60 = 0.2 in every
    // frame.
    const float before = eye.Position().z;
    app.Step();
    ASSERT_NEAR(eye.Position().z - before, 0.2, 1e-3);
  }
  // Half a turn puts the camera in front of Hero, and as it still looks at Hero it now faces
  // backwards.
  FindObject("Behind")->Get<VirtualCamera>()->headingBias = 180;
  app.Step();
  EXPECT_NEAR(eye.Forward().z, -1, 1e-4);
}

TEST_F(Cameras, BlendToTheHighestPriorityAndTurnBackWithoutAJump) {
  app.Step();
  auto& side = *FindObject("Side")->Get<VirtualCamera>();
  side.priority = 20;
  app.RunFor(1);
  EXPECT_NEAR(eye.Position().x, 4, 0.1);
  EXPECT_NEAR(eye.Get<Camera>()->fieldOfView, 50, 0.3);
  // 9 is below the 15 of Behind, so the blend turns round halfway. It must go on from where it is
  // and be back within about the second it has spent.
  side.priority = 9;
  app.Step();
  EXPECT_NEAR(eye.Position().x, 4, 0.2);
  app.RunFor(1.1);
  EXPECT_EQ(eye.Position(), Vec3(0, 0, -4));
}

TEST_F(Cameras, ATimelineTakesTheBoundRigAndGivesItBack) {
  Director& director = *FindComponent<Director>();
  // The camera track names no target in the scene, only a stream, so the rig has to be bound to it
  // before Play.
  director.Bind(*director.timeline->FindOutput("Shots"), &eye);
  director.Play();
  app.RunFor(0.5);
  EXPECT_EQ(eye.Position().x, 8);
  EXPECT_EQ(FindObject("Hero")->Position().y, 0);
  EXPECT_FALSE(FindObject("End"));
  app.RunFor(2);
  // The clip has left Hero at a height of 3, and the rig, given back, follows Hero through Behind
  // again.
  EXPECT_EQ(eye.Position(), Vec3(0, 3, -4));
  EXPECT_TRUE(FindObject("End"));
  EXPECT_FALSE(director.IsPlaying());
}

}  // namespace
}  // namespace Testing
