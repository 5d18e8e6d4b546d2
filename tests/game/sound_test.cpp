/*
 * Plays real runs with a loopback device in place of the speakers and measures the mix that the
 * game produced. The fixture arrives on the island with the maps' progress made; HearRun and Flip
 * both start there and return there, so they can be called in any order.
 */
#include "engine/backends/audio_devices.h"
#include "game/player.h"

namespace Testing {
namespace {

struct Levels {
  float peak = 0;
  float quietestSecond = 1;  // the lowest of the seconds' peaks
};

class Sound : public testing::Test {
 protected:
  // The game member is built before this body runs, so it can be used here.
  Sound() { ArriveWithProgress(game.player, 33, 0); }

  static std::vector<float> TakeMix() {
    return static_cast<LoopbackAudioDevice&>(*Application::Current().GetBackends().audio).TakeMix();
  }

  static Levels Measure(std::span<const float> mix) {
    constexpr size_t kSecond = 2 * LoopbackAudioDevice::kRate;
    Levels levels;
    // Only whole seconds count; the rest is dropped. Seconds peaking at 0.5, 0.1 and 0.3 give a
    // peak of 0.5 and a quietest second of 0.1.
    for (; mix.size() >= kSecond; mix = mix.subspan(kSecond)) {
      const auto [low, high] = std::ranges::minmax(mix.first(kSecond));
      levels.peak = std::max({levels.peak, -low, high});
      levels.quietestSecond = std::min(levels.quietestSecond, std::max(-low, high));
    }
    return levels;
  }

  // A zone's ninth entry, or with "endless " before it that zone's endless run.
  Levels HearRun(const std::string& zone, int metres) {
    if (zone.starts_with("endless ")) {
      EnterEndless(game.player, zone.substr(8));
    } else {
      TapPastPopups(game.player, zone);
      EnterLevel(game.player, 9);
    }
    game.Play("autoplay 20");
    // Throws away the sound of the way here and of the run's start, so that only what follows is
    // measured.
    TakeMix();
    game.Play(fmt::format("autoplay {}", metres));
    const Levels levels = Measure(TakeMix());
    game.Play("home");
    return levels;
  }

  void Flip(const std::string& toggle) { game.Play("tap openSettingsButton \n tap " + toggle + "\n home"); }

  GameApp game{"{}", [](AppOptions&, Backends& backends) { backends.audio = std::make_unique<LoopbackAudioDevice>(); }};
};

TEST_F(Sound, OfAPlayedRunIsNeitherSilentNorClipped) {
  for (const char* zone : {"forest", "coastline", "city", "endless dock"}) {
    const Levels levels = HearRun(zone, 600);
    fmt::print("{}: peak {:.2f}, quietest second {:.2f}\n", zone, levels.peak, levels.quietestSecond);
    EXPECT_GT(levels.peak, 0.2f) << zone;
    EXPECT_LT(levels.peak, 1) << zone;
    EXPECT_GT(levels.quietestSecond, 0.02f) << zone;
  }
}

TEST_F(Sound, IsSilencedByBothSwitchesAlsoAfterARelaunch) {
  // About 0.00003: what stays below it is less than a 16-bit sample can hold, so an exact zero is
  // not demanded.
  constexpr float kOneStepOf16Bits = 1.0f / 32768;
  Flip("musicSlider");
  EXPECT_GT(HearRun("forest", 100).peak, 0.05f) << "the effects alone";
  Flip("sfxSlider");
  game.Relaunch();
  game.Play("home");
  EXPECT_LT(Measure(TakeMix()).peak, kOneStepOf16Bits) << "from the launch to the island";
  EXPECT_LT(HearRun("city", 400).peak, kOneStepOf16Bits);
  Flip("musicSlider");
  // Music should fill every second, whereas effects come and go, so they were held to a peak only.
  EXPECT_GT(HearRun("forest", 100).quietestSecond, 0.02f) << "the music alone";
}

}  // namespace
}  // namespace Testing
