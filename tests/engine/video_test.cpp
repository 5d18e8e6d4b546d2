/*
 * Plays a short film on a scene object that has an Image beside its VideoPlayer, and reads the
 * frames from the image's live texture. Prepare opens the file and shows the first frame, Play
 * starts the clock, and the app's simulated time moves the film on. Broken files must each stop
 * playback with a single error.
 */
#include <gtest/gtest.h>

#include "engine/assets/assets.h"
#include "engine/ui/image.h"
#include "engine/video/video_player.h"
#include "support/test_app.h"

namespace Testing {
namespace {

constexpr char kFilm[] = "streaming/insta_share.mp4";  // 540 x 960, five seconds

struct Video : testing::Test {
  TestApp app;
  // The order of these members matters: the player is loaded through app, and the image is found
  // through the player.
  VideoPlayer& player = *app.Load(R"([{"Image": {}, "VideoPlayer": {}}])").Get<VideoPlayer>();
  Image& image = *player.Get<Image>();

  // What has been written to the texture since the last call; no GPU takes it, as the image is on no canvas.
  std::vector<uint8_t> NewPixels() {
    // Taking the patches empties the list, so a second call without a new frame returns nothing.
    // The last patch is the newest.
    auto patches = image.sprite->LiveTexture()->TakePending();
    return patches.empty() ? std::vector<uint8_t>() : patches.back().bitmap.pixels;
  }
};

TEST_F(Video, PlaysAtItsOwnPaceThenEndsOrLoops) {
  player.file = Assets::FileOf(kFilm);
  ASSERT_TRUE(player.Prepare());
  EXPECT_EQ(image.sprite->Size(), Vec2(540, 960));
  const auto first = NewPixels();
  ASSERT_EQ(first.size(), 540u * 960 * 4);
  EXPECT_EQ(first.back(), 255) << "opaque";
  app.RunFor(0.5);
  EXPECT_TRUE(NewPixels().empty()) << "it waits for Play";

  player.Play();
  app.RunFor(4.8);
  const auto late = NewPixels();
  // Compared inside EXPECT_TRUE, so that a failure does not print two million bytes.
  EXPECT_TRUE(!late.empty() && late != first);
  EXPECT_TRUE(player.IsPlaying());
  // 4.8 + 0.3 seconds pass the film's five.
  app.RunFor(0.3);
  EXPECT_FALSE(player.IsPlaying());

  player.loop = true;
  player.Play();
  app.Step();
  // Playing again after the end starts from the first frame.
  EXPECT_TRUE(NewPixels() == first);
  player.SetActive(false);
  EXPECT_FALSE(player.IsPrepared());
  EXPECT_FALSE(image.Enabled());
}

TEST_F(Video, ABadFileIsOneErrorAndPlaysNoFurther) {
  const std::string film = Assets::ReadBytes(kFilm);
  std::string scrambled = film;
  // The middle third becomes 0xff bytes. The length, the start and the end stay as they were.
  scrambled.replace(film.size() / 3, film.size() / 3, film.size() / 3, '\xff');
  app.WriteContent("empty.mp4", "");
  app.WriteContent("playlist.mp4", "ffconcat version 1.0\nfile scrambled.mp4\n");
  app.WriteContent("stump.mp4", film.substr(0, 300));
  app.WriteContent("scrambled.mp4", scrambled);
  app.log.ExpectError("Cannot play the video");

  for (const std::string name : {"missing.mp4", "empty.mp4", "playlist.mp4", "stump.mp4", "scrambled.mp4"}) {
    player.file = Assets::FileOf(name);
    player.loop = true;
    player.Prepare();
    player.Play();
    // Longer than the whole film and with loop on, so an attempt to start over would log a second
    // error.
    app.RunFor(6);
    EXPECT_FALSE(player.IsPlaying()) << name;
    EXPECT_EQ(app.log.Count(name), 1) << name;
  }
}

}  // namespace
}  // namespace Testing
