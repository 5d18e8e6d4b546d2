// Pictures of the call-to-action popup that come from outside: the main thread's time in the longest frame while one
// is downloaded and kept, and while the popup first shows it, of a picture of 2048 and of 8192 pixels a side; how
// long quitting takes while a picture is being decoded, and while a picture's host says nothing; and what hostile
// pictures cost: the peak memory of a JPEG whose frame header hides behind a fill byte, the time to keep a PNG whose
// zlib stream runs on after its rows and a JPEG of many scans, and the folder's size after two lists of different
// pictures.
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <zlib.h>

#include <atomic>
#include <filesystem>

#include "app/command_line.h"
#include "bench/scratch.h"
#include "data/cta/cta_manager.h"
#include "drive/driver.h"
#include "engine/backends/network.h"
#include "engine/net/web.h"
#include "engine/render/graphics.h"
#include "engine/storage/files.h"
#include "forge/forged_pictures.h"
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

std::string BigEndian(uint32_t value) {
  return {static_cast<char>(value >> 24), static_cast<char>(value >> 16), static_cast<char>(value >> 8),
          static_cast<char>(value)};
}

std::string Chunk(std::string_view type, std::string_view data) {
  const std::string typed = std::string(type) + std::string(data);
  const auto crc = static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(typed.data()), typed.size()));
  return BigEndian(static_cast<uint32_t>(data.size())) + typed + BigEndian(crc);
}

// A grey PNG of that size whose zlib stream goes on with `zeros` bytes after its rows, and never ends.
std::string PngWithTrailingZeros(int side, size_t zeros) {
  z_stream stream{};
  deflateInit(&stream, 9);
  std::string compressed, raw;
  for (int y = 0; y < side; ++y) raw += '\0' + std::string(static_cast<size_t>(side), static_cast<char>(y));
  const auto feed = [&](const std::string& in, int flush) {
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
    stream.avail_in = static_cast<uInt>(in.size());
    do {
      char out[1 << 16];
      stream.next_out = reinterpret_cast<Bytef*>(out);
      stream.avail_out = sizeof out;
      deflate(&stream, flush);
      compressed.append(out, sizeof out - stream.avail_out);
    } while (stream.avail_out == 0);
  };
  feed(raw, Z_NO_FLUSH);
  const std::string block(1 << 20, '\0');
  for (size_t fed = 0; fed < zeros; fed += block.size()) feed(block, Z_NO_FLUSH);
  feed({}, Z_SYNC_FLUSH);  // flushed, but not finished
  deflateEnd(&stream);
  std::string png = "\x89PNG\r\n\x1a\n" + Chunk("IHDR", BigEndian(side) + BigEndian(side) + std::string("\x08\0\0\0\0", 5));
  for (size_t at = 0; at < compressed.size(); at += 1 << 16)
    png += Chunk("IDAT", std::string_view(compressed).substr(at, 1 << 16));
  return png + Chunk("IEND", "");
}

double PeakMegabytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024;
}

uintmax_t FolderBytes(const std::filesystem::path& folder) {
  uintmax_t bytes = 0;
  std::error_code ignored;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ignored)) bytes += entry.file_size(ignored);
  return bytes;
}

// Until the list's pictures are kept or have failed: the batch's last line is said.
double KeepPictures(Game& game, const std::string& list, const std::function<bool()>& done, double seconds = 120) {
  const auto start = Steady::now();
  Uvro::TorrikCTAManager::Instance->RefreshConfig(list, {});
  game.player.WaitFor(done, seconds);
  return std::chrono::duration<double, std::milli>(Steady::now() - start).count();
}

// Run each in a process of its own (--benchmark_filter) for a peak of its own.
void HostileJpeg(benchmark::State& state) {
  const std::string jpeg = Testing::JpegHidingItsSize({16384, 16384}, "\xff");
  for (auto _ : state) {
    Game game;
    Web::Route("https://pictures.example/", [&](const WebRequest&) { return WebReply{.status = 200, .body = jpeg}; });
    const double before = PeakMegabytes();
    const std::string list = fmt::format(
        R"({{"version": 1, "ctaItems": [{{"ctaSpriteURL": "https://pictures.example/p.jpg"}}]}})");
    // Until it is kept, or refused or failed, as the batch's last line says.
    std::atomic<bool> said = false;
    const auto listening = Log::Listen([&](const LogLine& line) {
      if (line.text.find("Call-to-action pictures") != std::string::npos) said = true;
    });
    state.counters["kept_after_ms"] = KeepPictures(game, list, [&] {
      return said || std::filesystem::exists(game.Kept().parent_path() / "p.jpg");
    });
    state.counters["peak_mb_before"] = before;
    state.counters["peak_mb"] = PeakMegabytes();
    state.counters["kept"] = std::filesystem::exists(game.Kept().parent_path() / "p.jpg");
  }
}

// How long the worker is held by a JPEG of many scans, until it is kept or refused.
void JpegOfManyScans(benchmark::State& state) {
  const std::string jpeg = Testing::JpegOfScans({4096, 3072}, static_cast<int>(state.range(0)));
  for (auto _ : state) {
    Game game;
    Web::Route("https://pictures.example/", [&](const WebRequest&) { return WebReply{.status = 200, .body = jpeg}; });
    std::atomic<bool> said = false;
    const auto listening = Log::Listen([&](const LogLine& line) {
      if (line.text.find("Call-to-action pictures") != std::string::npos) said = true;
    });
    const std::string list = R"({"version": 1, "ctaItems": [{"ctaSpriteURL": "https://pictures.example/p.jpg"}]})";
    state.counters["file_kb"] = static_cast<double>(jpeg.size()) / 1024;
    state.counters["kept_or_refused_after_ms"] = KeepPictures(game, list, [&] {
      return said || std::filesystem::exists(game.Kept().parent_path() / "p.jpg");
    });
    state.counters["kept"] = std::filesystem::exists(game.Kept().parent_path() / "p.jpg");
  }
}

void PngRunningOn(benchmark::State& state) {
  const std::string png = PngWithTrailingZeros(512, static_cast<size_t>(state.range(0)) << 20);
  for (auto _ : state) {
    Game game;
    Web::Route("https://pictures.example/", [&](const WebRequest&) { return WebReply{.status = 200, .body = png}; });
    state.counters["file_mb"] = static_cast<double>(png.size()) / (1 << 20);
    state.counters["kept_after_ms"] =
        KeepPictures(game, kList, [&] { return std::filesystem::exists(game.Kept()); });
  }
}

void TwoLists(benchmark::State& state) {
  const int pictures = static_cast<int>(state.range(0));
  const std::string png = StripedPng(1024, 768);
  for (auto _ : state) {
    Game game;
    Web::Route("https://pictures.example/", [&](const WebRequest&) { return WebReply{.status = 200, .body = png}; });
    const auto folder = game.Kept().parent_path();
    for (const int list : {1, 2}) {
      std::string text = fmt::format(R"({{"version": {}, "ctaItems": [)", list);
      for (int i = 0; i < pictures; ++i)
        text += fmt::format(R"({}{{"ctaSpriteURL": "https://pictures.example/{}-{}.png"}})", i ? "," : "", list, i);
      KeepPictures(game, text + "]}", [&] {
        return std::filesystem::exists(folder / fmt::format("{}-{}.png", list, pictures - 1)) &&
               std::filesystem::exists(folder / fmt::format("{}-0.png", list));
      });
      game.player.Wait(1);
      state.counters[fmt::format("folder_mb_after_list_{}", list)] = static_cast<double>(FolderBytes(folder)) / 1e6;
    }
  }
}

BENCHMARK(CallToActionPicture)->Arg(2048)->Arg(8192)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(QuitWhileAPictureIsDecoded)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(QuitWhileAPictureHostIsSilent)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(HostileJpeg)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(JpegOfManyScans)->Arg(10)->Arg(2000)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(PngRunningOn)->Arg(1024)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(TwoLists)->Arg(100)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
