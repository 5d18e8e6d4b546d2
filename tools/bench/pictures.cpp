// Pictures of the call-to-action popup that come from outside: the main thread's time in the longest frame while one
// is downloaded and kept, and while the popup first shows it, of a picture of 2048 and of 8192 pixels a side; and how
// long quitting takes while a picture is being decoded, and while a picture's host says nothing.
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <filesystem>

#include "app/command_line.h"
#include "bench/scratch.h"
#include "data/cta/cta_manager.h"
#include "drive/driver.h"
#include "engine/backends/network.h"
#include "engine/net/web.h"
#include "engine/render/graphics.h"
#include "engine/storage/files.h"
#include "shell/menus_controller.h"

namespace {

using namespace Engine;
using Steady = std::chrono::steady_clock;

double ThreadMilliseconds() {
  timespec time{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &time);
  return static_cast<double>(time.tv_sec) * 1e3 + static_cast<double>(time.tv_nsec) / 1e6;
}

// Virtual time, and the main thread's processor time of the longest frame since it was last cleared.
class TimingClock : public VirtualClock {
 public:
  double longest = 0;
  void AwaitFrame(int rate) override {
    if (started_ > 0) longest = std::max(longest, ThreadMilliseconds() - started_);
    VirtualClock::AwaitFrame(rate);
    started_ = ThreadMilliseconds();
  }

 private:
  double started_ = 0;
};

// A picture of stripes, which packs small, as a picture of flat colours from a web site does.
std::string StripedPng(int width, int height) {
  Bitmap bitmap(width, height);
  for (size_t i = 0; i < bitmap.pixels.size(); i += 4) {
    const bool dark = (i / 4 % static_cast<size_t>(width)) / 64 % 2;
    bitmap.pixels[i] = dark ? 40 : 250;
    bitmap.pixels[i + 1] = 120;
    bitmap.pixels[i + 2] = dark ? 200 : 30;
    bitmap.pixels[i + 3] = 255;
  }
  return Graphics::EncodePng(bitmap);
}

// The width that a PNG file declares; 0 for none.
int DeclaredWidth(const std::optional<std::string>& png) {
  if (!png || png->size() < 24) return 0;
  int width = 0;
  for (int i = 16; i < 20; ++i) width = width * 256 + static_cast<uint8_t>((*png)[i]);
  return width;
}

constexpr char kAddress[] = "https://pictures.example/picture.png";
const std::string kList = fmt::format(
    R"({{"version": 1, "ctaItems": [{{"usingSpriteURL": true, "ctaSpriteURL": "{}", "ctaLink": "https://example.org"}}]}})",
    kAddress);

class Game {
 public:
  explicit Game(std::unique_ptr<Network> network = {}) {
    Backends backends = Backends::Offscreen(Uvro::CommandLine().size, Uvro::CommandLine::ProgramCache());
    backends.clock = std::make_unique<TimingClock>();
    if (network) backends.network = std::move(network);
    application_.emplace(Uvro::CommandLine{.dataFolder = folder_.path.string()}.GameOptions(), std::move(backends));
    application_->Start();
    Bench::UntilTitleReady(player);
    player.Wait(3);  // until the title is at rest
  }

  TimingClock& Clock() { return static_cast<TimingClock&>(*application_->GetBackends().clock); }
  std::filesystem::path Kept() const {
    return Uvro::TorrikCTAManager::GetDownloadedSpriteFilePath(Uvro::TorrikCTAManager::GetSpriteFilename(kAddress));
  }
  // Milliseconds of real time.
  double Quit() {
    const auto start = Steady::now();
    application_.reset();
    return std::chrono::duration<double, std::milli>(Steady::now() - start).count();
  }

  Drive::Driver player;

 private:
  Bench::ScratchFolder folder_;
  std::optional<Application> application_;
};

// From the list's arrival until the picture is kept or refused; then the popup, from its push until it has faded in
// and a moment after. `kept_px` is the width of the kept picture, 0 when it was refused, and `kept_after_ms` the real
// time from the list's arrival until it was kept.
void CallToActionPicture(benchmark::State& state) {
  const int side = static_cast<int>(state.range(0));
  const std::string png = StripedPng(side, side);
  for (auto _ : state) {
    Game game;
    Web::Route("https://pictures.example/", [&png](const WebRequest&) { return WebReply{.status = 200, .body = png}; });
    bool finished = false;
    game.Clock().longest = 0;
    const auto start = Steady::now();
    Uvro::TorrikCTAManager::Instance->RefreshConfig(kList, [&] { finished = true; });
    game.player.WaitFor([&] { return finished; }, 60);
    const bool kept = game.player.WaitFor([&] { return std::filesystem::exists(game.Kept()); }, 5);
    game.player.Step();  // a frame's time is taken as the next begins
    state.counters["download_ms"] = game.Clock().longest;
    if (kept)
      state.counters["kept_after_ms"] = std::chrono::duration<double, std::milli>(Steady::now() - start).count();
    state.counters["kept_px"] = DeclaredWidth(Files::Read(game.Kept(), kMaxReplyBytes));

    game.Clock().longest = 0;
    Uvro::UvroMenusController::_instance->PushSubState(Uvro::GameStates::CTA_POPUP);
    game.player.Wait(2.5);
    game.player.Step();
    state.counters["popup_ms"] = game.Clock().longest;
    if (!Uvro::UvroMenusController::_instance->IsSubstateActive(Uvro::GameStates::CTA_POPUP)) {
      state.SkipWithError("the popup did not open");
    }
  }
}

// Quitting a moment after a picture of the largest size that is taken has come, while it is being decoded.
void QuitWhileAPictureIsDecoded(benchmark::State& state) {
  const std::string png = StripedPng(4096, 3072);
  for (auto _ : state) {
    Game game;
    bool answered = false;
    Web::Route("https://pictures.example/", [&](const WebRequest&) {
      answered = true;
      return WebReply{.status = 200, .body = png};
    });
    Uvro::TorrikCTAManager::Instance->RefreshConfig(kList, {});
    game.player.WaitFor([&] { return answered; }, 5);
    game.player.Step(3);
    state.counters["kept_before_quit"] = std::filesystem::exists(game.Kept());
    state.counters["quit_ms"] = game.Quit();
  }
}

// Quitting while the picture's host has taken the connection and says nothing: a loopback port that listens and never
// accepts, with the real network.
void QuitWhileAPictureHostIsSilent(benchmark::State& state) {
  const int listener = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{.sin_family = AF_INET, .sin_port = 0, .sin_addr = {htonl(INADDR_LOOPBACK)}};
  socklen_t length = sizeof address;
  if (bind(listener, reinterpret_cast<sockaddr*>(&address), length) != 0 || listen(listener, 16) != 0 ||
      getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    state.SkipWithError("no loopback port");
    return;
  }
  const std::string list = fmt::format(
      R"({{"version": 1, "ctaItems": [{{"usingSpriteURL": true, "ctaSpriteURL": "http://127.0.0.1:{}/p.png"}}]}})",
      ntohs(address.sin_port));
  for (auto _ : state) {
    Game game(OpenNetwork());
    Web::AssumeReachable(true);
    Uvro::TorrikCTAManager::Instance->RefreshConfig(list, {});
    const auto start = Steady::now();
    while (Steady::now() - start < std::chrono::milliseconds(500)) game.player.Step();
    state.counters["quit_ms"] = game.Quit();
  }
  close(listener);
}

BENCHMARK(CallToActionPicture)->Arg(2048)->Arg(8192)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(QuitWhileAPictureIsDecoded)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(QuitWhileAPictureHostIsSilent)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
