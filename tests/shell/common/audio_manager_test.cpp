/*
 * Plays music and effects through the shared AudioManager and judges them by the peak of what the
 * app hears, or by the time, volume and playing state of the sources behind them. Each test
 * creates its own app first, and the manager is then reached through its static Instance(). Time
 * moves only when a test runs, steps or listens, so the order of those calls decides which sounds
 * overlap in a measurement.
 */
#include "shell/common/audio_manager.h"

#include "engine/storage/preferences.h"
#include "shell/common/sound_components.h"
#include "support/test_sound.h"

namespace Testing {
namespace {

using namespace Uvro;

// Needs an id that the manager has an element for, since the lookup result is dereferenced
// unchecked. It looks the source up anew on each call, so it also works after a relaunch.
AudioSource& SourceOf(AudioClips id) { return *AudioManager::Instance()->GetAudioElement(id)->audioSource; }

AudioSource& MusicPlayer() { return *AudioManager::Instance()->Object().FindChild("Music")->Get<AudioSource>(); }

TEST(AudioManager, EverySoundAndTrackIsHeardWithRoomToSpare) {
  HeardApp app;
  const auto audio = AudioManager::Instance();
  for (const MusicTracks track : EnumValues<MusicTracks>()) {
    audio->PlayMusic(track);
    EXPECT_GT(app.Settled().peak, 0.05) << EnumName(track);
  }
  // The music has to be off here, or its peak would hide an effect that is silent.
  audio->StopMusic();
  for (const AudioClips id : EnumValues<AudioClips>()) {
    app.Listen(0.05);
    audio->PlayAudio(id);
    const float peak = app.Listen(1).peak;
    // One comparison covers both directions: every real id must be heard, and None must stay
    // silent.
    EXPECT_EQ(peak > 0.005, id != AudioClips::None) << EnumName(id);
    EXPECT_LT(peak, 0.6) << EnumName(id);
    audio->StopAudio(id);
  }
  EXPECT_EQ(app.log.Count("not included"), 0);
}

TEST(AudioManager, TheBusiestRunDoesNotClipAndTheSwitchesSilenceIt) {
  using enum AudioClips;
  HeardApp app;
  const auto audio = AudioManager::Instance();
  audio->PlayMusic(MusicTracks::InGameCity);
  for (const AudioClips id : {CityAmbience, TorrikRun, Stampede, BoomingPowerup, PoroporoPowerup})
    audio->PlayAudio(id, true);
  audio->PlayAudio(TrainSound, true, false, 1, 1, &Make<AudioSource>());
  for (const AudioClips id : {TorrikJump, ObstacleSmash1, CollecteAllLetters, StoatKO, TorrikHit, MajorFanfare}) {
    audio->PlayAudio(id);
    for (int feather = 0; feather < 4; ++feather) {
      audio->PlayAudio(CoinSound);
      // Each step adds to the pitch just read, so the 24 coins ask for a climb of 1.2 in all.
      audio->ChangeMixerPitch(audio->GetMixerPitch() + 0.05f);
      app.RunFor(0.08);
    }
  }
  const float peak = app.Listen(3).peak;
  // The lower bound keeps the clipping check below from passing on a run that is nearly silent.
  EXPECT_GT(peak, 0.3);
  EXPECT_LT(peak, 1);

  const auto mixer = Assets::Load<AudioMixer>("audio/mixer");
  const auto heardWith = [&](float music, float effects) {
    mixer->SetFloat("MusicVolume", music);
    mixer->SetFloat("MasterSFXVolume", effects);
    return app.Settled().peak;
  };
  EXPECT_GT(heardWith(-80, 0), 0.05);
  EXPECT_GT(heardWith(-9, -80), 0.05);
  // Everything is started again, along with a clip handed over directly, so the zero below shows
  // that no way of playing gets round the two volumes.
  for (const AudioClips id : EnumValues<AudioClips>()) audio->PlayAudio(id);
  audio->PlayAudio(Tone(app, 1));
  EXPECT_EQ(heardWith(-80, -80), 0);
}

TEST(AudioManager, LoopsRestartSinglesDoNotAndOneShotsOverlap) {
  HeardApp app;
  const auto audio = AudioManager::Instance();
  audio->StopMusic();
  const AudioSource& source = SourceOf(AudioClips::Stampede);
  audio->PlayAudio(AudioClips::Stampede, true);
  app.RunFor(1);
  // The third argument lets a running loop go on and only changes its volume, hence a time still
  // near 1. The call after it leaves that out and starts from 0.
  audio->PlayAudio(AudioClips::Stampede, true, true, 0.4f);
  EXPECT_GT(source.Time(), 0.9);
  EXPECT_EQ(source.volume, 0.4f);
  audio->PlayAudio(AudioClips::Stampede, true);
  EXPECT_EQ(source.Time(), 0);
  audio->StopAudio(AudioClips::Stampede);
  app.Listen(0.1);

  audio->PlayAudio(AudioClips::Countdown);
  const float one = app.Listen(1).peak;
  audio->PlayAudio(AudioClips::Countdown);
  // Due at 0.8 s, so it misses the first window of 0.7 s, where the two direct plays add up, and
  // sounds alone in the second, from 0.7 to 1.4 s.
  audio->PlayWithDelayAudio(0.8f, AudioClips::Countdown);
  audio->PlayAudio(AudioClips::Countdown);
  EXPECT_NEAR(app.Listen(0.7).peak, 2 * one, 0.01);
  EXPECT_NEAR(app.Listen(0.7).peak, one, 0.01);
}

TEST(AudioManager, AFadeStopsOnlyTheMusicItBeganWith) {
  TestApp app;
  const auto audio = AudioManager::Instance();
  // With game time stopped, the fade can only advance on real time: halfway through 2 s, 0.9 has
  // sunk to 0.45.
  Time::SetScale(0);
  app.Step();
  audio->FadeMusic(2);
  app.RunFor(1);
  EXPECT_NEAR(MusicPlayer().volume, 0.45, 0.02);
  app.RunFor(1.1);
  EXPECT_FALSE(MusicPlayer().IsPlaying());
  EXPECT_EQ(MusicPlayer().volume, 0.9f);

  audio->PlayMusic();
  audio->FadeMusic(2);
  app.RunFor(1);
  // New music starts halfway through the fade. When the old fade's 2 s are over, it must neither
  // stop this track nor leave it quieter.
  audio->PlayMusic(MusicTracks::InGameCoast);
  app.RunFor(1.1);
  EXPECT_TRUE(MusicPlayer().IsPlaying());
  EXPECT_EQ(MusicPlayer().volume, 0.9f);

  audio->FadeMusic(0);
  EXPECT_FALSE(MusicPlayer().IsPlaying());
}

TEST(AudioManager, TheFirstOneOutlastsScenesAndRivalsAndKeepsItsVolumes) {
  TestApp app;
  const char* scene = R"([{"template": "resources/Utils/AudioManager"}])";
  Scenes::LoadNow("First", Data::Parse(fmt::format(R"({{"objects": {}}})", scene), "first"));
  const auto first = AudioManager::Instance();
  EXPECT_EQ(Preferences::GetFloat("Music_Volume"), 0.9f);
  EXPECT_EQ(Preferences::GetFloat("Sfx_Volume"), 0.7f);
  app.RunFor(1);

  Scenes::LoadNow("Second", Data::Parse(fmt::format(R"({{"objects": {}}})", scene), "second"), LoadMode::Single);
  app.Step();
  EXPECT_EQ(FindComponents<AudioManager>(), std::vector{first.Get()});
  EXPECT_GT(MusicPlayer().Time(), 0.9);

  first->SetMusicVolume(0.3f);
  first->SetSFXVolume(0.2f);
  first->Mute(true);
  EXPECT_EQ(MusicPlayer().volume + SourceOf(AudioClips::Clouds).volume, 0);
  // The two set volumes survive the relaunch, but the mute does not.
  app.Relaunch();
  EXPECT_EQ(MusicPlayer().volume, 0.3f);
  EXPECT_EQ(SourceOf(AudioClips::Clouds).volume, 0.2f);
}

TEST(AudioManager, AnIdWithoutAClipIsReportedAndPlaysNothing) {
  TestApp app;
  app.log.ExpectError("Can't find music MainMenu.");
  app.Load(R"([{"AudioSource": {}, "AudioManager": {"_musicPlayer": ".",
      "_audioElements": [{"audioType": "Rubber", "audioSource": "."}]}}])");
  // Rubber has an element whose source has no clip, while Clouds has no element at all; both must
  // end in the same report, once each.
  for (const AudioClips id : {AudioClips::Rubber, AudioClips::Clouds}) {
    AudioManager::Instance()->PlayAudio(id);
    EXPECT_EQ(app.log.Count("The selected audio: " + EnumName(id) + " is not included on the audio manager"), 1);
  }
  EXPECT_FALSE(SourceOf(AudioClips::Rubber).IsPlaying());
}

TEST(CountdownSound, PlaysLateAndHidesItsObjectAfterTheClipsLength) {
  HeardApp app;
  Tone(app, 1);
  const SceneObject& object = app.Load(R"([{"AudioSource": {"clip": "tone1.wav"}, "CountdownSound": {}}])");
  EXPECT_EQ(app.Listen(0.45).peak, 0);
  EXPECT_GT(app.Listen(0.5).peak, 0.2);
  // Still active at 0.95 s and hidden by 1.05 s, so the time is counted from loading and not from
  // the late start of the sound.
  EXPECT_TRUE(object.ActiveSelf());
  app.RunFor(0.1);
  EXPECT_FALSE(object.ActiveSelf());
}

}  // namespace
}  // namespace Testing
