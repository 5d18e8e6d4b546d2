/*
 * Checks fades, timed stops, random playback and clip lengths against an app whose time is
 * advanced by hand. The fixture makes two looping sources and a separate component that runs the
 * routines, so a test can destroy a source or the owner independently. Volumes are compared with a
 * tolerance in mid-fade and exactly once a fade has ended.
 */
#include "engine_library/extensions/audio_extensions.h"

#include "support/test_sound.h"

namespace Testing {
namespace {

using namespace BrondelEngine::AudioExtensions;

struct AudioExtensionsTest : testing::Test {
  AudioSource& NewSource() {
    auto& made = Make<AudioSource>();
    made.SetClip(tone);
    // The clip lasts three seconds; looping keeps it from ending by itself, so a source that has
    // stopped was stopped by the code under test.
    made.loop = true;
    return made;
  }

  // Members are initialised in this order, and it matters: the tone needs the app, and NewSource
  // reads the tone.
  TestApp app;
  Clip tone = Tone(app, 3);
  AudioSource& source = NewSource();
  AudioSource& other = NewSource();
  Component& owner = Make<Component>();
};

TEST_F(AudioExtensionsTest, FadesRunInScaledTimeAndLandExactly) {
  owner.StartRoutine(FadeIn(source, 1, 0.8f));
  app.RunFor(0.5);
  // With time scaled to 0 the fade must stand still: half of a one-second fade to 0.8 is 0.4, and
  // it is still 0.4 a second later. The remaining 0.6 seconds overrun the end, where the volume
  // must be exactly 0.8.
  Time::SetScale(0);
  app.RunFor(1);
  EXPECT_NEAR(source.volume, 0.4, 0.03);
  Time::SetScale(1);
  app.RunFor(0.6);
  EXPECT_EQ(source.volume, 0.8f);

  owner.StartRoutine(FadeOut(source, 0.5f, 0.2f, false));
  app.RunFor(0.25);
  EXPECT_NEAR(source.volume, 0.5, 0.03);
  app.RunFor(0.3);
  EXPECT_TRUE(source.IsPlaying());

  // A fade of no length finishes inside StartRoutine: no time is run before the checks. Unlike the
  // call above with false, it also stops the source.
  owner.StartRoutine(FadeOut(source, 0));
  EXPECT_EQ(source.volume, 0);
  EXPECT_FALSE(source.IsPlaying());
}

TEST_F(AudioExtensionsTest, ACrossFadeDoesNotRestartWhatAlreadyPlays) {
  source.Play();
  other.Play();
  app.RunFor(1);
  owner.StartRoutine(CrossFade(source, other, 1, 0.6f));
  app.RunFor(0.5);
  EXPECT_NEAR(source.volume, 0.5, 0.03);
  EXPECT_NEAR(other.volume, 0.3, 0.03);
  app.RunFor(0.6);
  EXPECT_FALSE(source.IsPlaying());
  EXPECT_EQ(other.volume, 0.6f);
  // The clip has played 1 + 0.5 + 0.6 = 2.1 seconds, short of its 3-second loop. Had the
  // cross-fade restarted it, the time would be about 1.1.
  EXPECT_GT(other.Time(), 2);
  RewindAndPlay(other);
  EXPECT_EQ(other.Time(), 0);
}

TEST_F(AudioExtensionsTest, RoutinesEndQuietlyWhenTheirSourceGoes) {
  // The source takes part as the one fading out, the one fading in and the one to be stopped; the
  // last routine has no source from the start. The 5-second fades could not have run out in the
  // 0.3 seconds below.
  const RoutineHandle routines[] = {
      owner.StartRoutine(FadeOut(source, 5)), owner.StartRoutine(CrossFade(other, source, 5)),
      owner.StartRoutine(StopAfterRoutine(source, 0.2f)), owner.StartRoutine(FadeIn(nullptr, 5))};
  source.Object().Destroy();
  app.RunFor(0.3);
  for (const RoutineHandle& routine : routines) EXPECT_FALSE(routine.Running());
}

TEST_F(AudioExtensionsTest, ATimedStopEndsWithItsOwner) {
  source.Play();
  other.Play();
  StopAfter(source, 1, source);
  StopAfter(other, 1, owner);
  app.RunFor(0.9);
  EXPECT_TRUE(IsPlaying(source));
  // Destroyed 0.1 seconds before both stops are due. The stop owned by the source itself still
  // happens, while the one that belonged to this owner is dropped and other plays on.
  owner.Object().Destroy();
  app.RunFor(0.2);
  EXPECT_FALSE(IsPlaying(source));
  EXPECT_TRUE(IsPlaying(other));
}

TEST_F(AudioExtensionsTest, RandomPlaysLeaveTheSourceAsItWas) {
  PlayRandomClip(source, {});
  PlayRandomClip(source, {nullptr, nullptr});
  EXPECT_FALSE(source.IsPlaying());
  EXPECT_EQ(source.Clip(), tone);

  // At a pitch of 2 to 2.5 the one-second tone lasts 0.5 to 0.4 seconds, so it must still sound at
  // 0.35 and be over at 0.55, whatever pitch was drawn. The source's own pitch reads 1 again as
  // soon as the call returns.
  PlayOneShotRandomPitch(source, Tone(app, 1), 2, 2.5f);
  EXPECT_EQ(source.pitch, 1);
  EXPECT_EQ(source.Clip(), tone);
  app.RunFor(0.35);
  EXPECT_TRUE(source.IsPlaying());
  app.RunFor(0.2);
  EXPECT_FALSE(source.IsPlaying());
}

TEST_F(AudioExtensionsTest, LengthsAreWholeMinutesAndSeconds) {
  EXPECT_EQ(LengthToString(nullptr), "--:--");
  // Fractions are cut off, not rounded: 59.99 seconds must not become "01:00".
  EXPECT_EQ(LengthToString(Tone(app, 59.99)), "00:59");
  EXPECT_EQ(LengthToString(Tone(app, 75.9)), "01:15");
  EXPECT_TRUE(IsNullOrEmpty(Tone(app, 0)));
  EXPECT_FALSE(IsNullOrEmpty(tone));
}

}  // namespace
}  // namespace Testing
