/*
 * Plays generated tones and checks both what the sources report and what is heard. Tests on a
 * plain TestApp go by IsPlaying and Time, which advance without a device; those on HeardApp
 * measure the output's peak, pitch, sides and steepest step. The later tests cover mixer groups, a
 * machine without sound and the complaints about faulty content.
 */
#include "engine/audio/audio.h"

#include <gmock/gmock.h>

#include "engine/backends/audio_devices.h"
#include "support/test_sound.h"

namespace Testing {
namespace {

using testing::HasSubstr;
using testing::ThrowsMessage;

constexpr double kTwoFrames = 2.0 / 60;
constexpr double kKept = 0.5, kStreamed = 4.5;  // clip lengths that take the device's two paths

AudioSource& Playing(TestApp& app, double seconds, bool loop = false) {
  auto& source = Make<AudioSource>();
  source.SetClip(Tone(app, seconds));
  source.loop = loop;
  source.Play();
  return source;
}

// Counts on the unscaled clock, so it also works while the time scale is 0. A source that does not
// stop fails the test here.
double SecondsUntilSilent(TestApp& app, const AudioSource& source) {
  const double start = Time::UnscaledNow();
  EXPECT_TRUE(app.RunUntil([&] { return !source.IsPlaying(); }));
  return Time::UnscaledNow() - start;
}

TEST(AudioSource, PlaysOutInUnscaledTimeWithoutADevice) {
  TestApp app;
  Time::SetScale(0);
  AudioSource& source = Playing(app, 1);
  EXPECT_NEAR(SecondsUntilSilent(app, source), 1, kTwoFrames + 0.001);

  source.pitch = 2;
  source.PlayDelayed(1);
  // The pitch shortens the clip but not the delay: 1 + 1 / 2 = 1.5 s.
  EXPECT_NEAR(SecondsUntilSilent(app, source), 1.5, 2 * kTwoFrames);

  source.pitch = 1;
  source.loop = true;
  source.Play();
  app.RunFor(2.25);
  // 2.25 s into a loop of 1 s is a quarter of the way through the third pass.
  EXPECT_NEAR(source.Time(), 0.25, kTwoFrames);
  source.SetTime(0.5);
  source.loop = false;
  EXPECT_NEAR(SecondsUntilSilent(app, source), 0.5, kTwoFrames + 0.001);
}

TEST(AudioSource, IsHeardForItsWholeLengthAndLoopsWithoutAClick) {
  // The greatest change between two samples of a pure tone at 44100 samples a second. A click at a
  // loop's seam or at a stop would show as a steeper step.
  const float steepestOfTone = kToneLevel * 2 * kPi * kToneHertz / 44100;
  for (const double seconds : {kKept, kStreamed}) {
    SCOPED_TRACE(seconds);
    HeardApp app;
    AudioSource& source = Playing(app, seconds);
    // Stops 0.05 s before the end, so the next 0.03 s must still be at full level. The 0.05 s
    // after that cross the end, and then there is silence.
    app.Listen(seconds - 0.05);
    EXPECT_NEAR(app.Listen(0.03).peak, kToneLevel, 0.01);
    app.Listen(0.05);
    EXPECT_EQ(app.Listen(1).peak, 0);

    source.loop = true;
    source.Play();
    // 2.2 lengths take in two seams of the loop.
    const Heard looped = app.Listen(2.2 * seconds);
    EXPECT_NEAR(looped.hertz, kToneHertz, 1.5);
    EXPECT_LT(looped.steepestStep, 1.2f * steepestOfTone);

    source.Stop();
    EXPECT_LT(app.Listen(0.05).steepestStep, 1.2f * steepestOfTone);
    EXPECT_EQ(app.Listen(0.5).peak, 0);
  }
}

TEST(AudioSource, OneShotsOverlapKeepTheirPitchAndEndWithTheSource) {
  HeardApp app;
  const auto tone = Tone(app, 2);
  auto& source = Make<AudioSource>();
  source.pitch = 1.5f;
  source.PlayOneShot(tone);
  source.PlayOneShot(tone, 0.5f);
  // Changed after both shots have begun, and must not reach them. Two equal tones at levels 1 and
  // 0.5 add up to 1.5.
  source.pitch = 1;
  const Heard both = app.Settled();
  EXPECT_NEAR(both.peak, 1.5f * kToneLevel, 0.01);
  EXPECT_NEAR(both.hertz, 1.5f * kToneHertz, 6);

  source.SetActive(false);
  // A shot asked of an inactive source is dropped, not kept for when it is active again.
  source.PlayOneShot(tone);
  source.SetActive(true);
  EXPECT_FALSE(source.IsPlaying());
  EXPECT_EQ(app.Settled().peak, 0);
}

TEST(AudioSource, APausedListenerOrAHiddenWindowHoldsSoundWhereItIs) {
  for (const auto pause : {&Audio::SetListenerPaused, &App::SetPaused}) {
    HeardApp app;
    AudioSource& source = Playing(app, kStreamed);
    app.RunFor(4);
    pause(true);
    app.Listen(0.05);
    // Only 0.5 s of the clip is left, so a source that ran on during these 2 s would have ended.
    EXPECT_EQ(app.Listen(2).peak, 0);
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_NEAR(source.Time(), 4, kTwoFrames);

    pause(false);
    EXPECT_NEAR(app.Settled().peak, kToneLevel, 0.01);
    app.Listen(0.3);
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_EQ(app.Listen(0.1).peak, 0);
  }
}

TEST(AudioSource, ASoundWithAPlaceComesFromItsSideAndFadesWithDistance) {
  HeardApp app;
  Make<AudioListener>();
  AudioSource& source = Playing(app, kKept, true);
  source.spatialBlend = 1;
  source.Object().SetPosition({4, 0, 2});
  const Heard near = app.Settled();
  EXPECT_GT(near.right, 2 * near.left);

  source.Object().SetPosition({0, 0, 30});
  const Heard ahead = app.Settled();
  EXPECT_GT(ahead.peak, 0);
  EXPECT_LT(ahead.peak, kToneLevel / 2);
  source.Object().SetPosition({0, 0, source.maxDistance});
  EXPECT_EQ(app.Settled().peak, 0);

  Audio::PlayClipAtPoint(source.Clip(), {-4, 0, 2});
  const Heard point = app.Settled();
  EXPECT_GT(point.left, 2 * point.right);
  // The clip lasts 0.5 s, after which the source made for the point must be gone, leaving the one
  // made above.
  app.RunFor(1);
  EXPECT_EQ(FindComponents<AudioSource>().size(), 1u);
}

TEST(AudioMixer, AGroupFollowsItsOwnAndItsParentsParameters) {
  HeardApp app;
  // Each -6 dB roughly halves the level, so the group and its parent together leave a quarter.
  app.WriteContent("desk.json", R"({"parameters": {"all": -6, "own": -6, "speed": 2}, "groups": {
      "Top": {"volume": "all"}, "Inner": {"parent": "Top", "volume": "own", "pitch": "speed"}}})");
  // Called for the file it leaves behind, which the scene below names.
  Tone(app, 1);
  app.Load(R"([{"AudioSource": {"clip": "tone1.wav", "loop": true, "playOnEnabled": true, "output": "desk#Inner"}}])");
  const Heard heard = app.Settled();
  EXPECT_NEAR(heard.peak, kToneLevel / 4, 0.005);
  EXPECT_NEAR(heard.hertz, 2 * kToneHertz, 6);

  // This must be the same mixer that the source plays through, since the change made here is
  // heard.
  const auto mixer = Assets::Load<AudioMixer>("desk");
  EXPECT_FALSE(mixer->SetFloat("unknown", 1));
  EXPECT_TRUE(mixer->SetFloat("all", -80));
  EXPECT_EQ(app.Settled().peak, 0);
}

TEST(AudioDeviceDeathTest, AMachineWithoutSoundGetsOneLine) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");  // OpenAL reads its drivers once a process
  const auto openWithoutDrivers = [] {
    setenv("ALSOFT_DRIVERS", "none", 1);
    OpenAudioDevice()->Present({{.id = 1, .file = "any.ogg"}}, 0.1f);
    // Leaves without running destructors or exit handlers, so that they cannot add to the one line
    // expected.
    std::_Exit(0);
  };
  EXPECT_EXIT(openWithoutDrivers(), testing::ExitedWithCode(0), "^warning: [^\n]*without sound.\n$");
}

TEST(AudioContent, MistakesAreNamed) {
  TestApp app;
  const std::pair<const char*, const char*> mixers[] = {
      {R"({"groups": {"A": {"volume": "loud"}}})", "no parameter \"loud\""},
      {R"({"groups": {"A": {"parent": "B"}}})", "no group \"B\""},
      {R"({"groups": {"A": {"parent": "B"}, "B": {"parent": "A"}}})", "circle"},
  };
  // Each round writes the same file anew, so a failed load must not be remembered.
  for (const auto& [text, complaint] : mixers) {
    app.WriteContent("desk.json", text);
    EXPECT_THAT([] { Assets::Load<AudioMixer>("desk"); }, ThrowsMessage<ContentError>(HasSubstr(complaint)));
  }
  EXPECT_THAT([&] { app.Load(R"([{"AudioSource": {"output": "audio/mixer#Choir"}}])"); },
              ThrowsMessage<ContentError>(HasSubstr("Choir")));
  EXPECT_THAT([] { Assets::Load<AudioClip>("gone.ogg"); }, ThrowsMessage<ContentError>(HasSubstr("gone.ogg")));

  app.WriteContent("broken.ogg", "no sound at all");
  app.log.ExpectError("broken.ogg");
  auto& source = Make<AudioSource>();
  source.SetClip(Assets::Load<AudioClip>("broken.ogg"));
  source.Play();
  // Contents that cannot be played are logged instead of thrown, and a second Play must not repeat
  // the complaint.
  source.Play();
  EXPECT_FALSE(source.IsPlaying());
  EXPECT_EQ(app.log.Count("broken.ogg"), 1);
}

}  // namespace
}  // namespace Testing
