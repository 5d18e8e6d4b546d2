// The game's speed and memory, measured on the real content at 540 x 960 with the self-playing runner at the keys.
// A frame's time runs from its start until it is really drawn; the runner's own thinking is left out. Beside it, the
// processor time of the game's own thread shows how much of the frame goes to working it out and sending it, as against
// waiting for a software renderer's drawing threads; that of the whole process is the work of all its threads together,
// which a busy machine disturbs less than the time.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <map>
#include <numeric>

#include "app/command_line.h"
#include "bench/scratch.h"
#include "data/config/zone_list.h"
#include "data/constants.h"
#include "data/save/player_data.h"
#include "data/save/save_load_manager.h"
#include "drive/autoplay.h"
#include "drive/way_home.h"
#include "engine/core/app_local.h"
#include "engine/storage/preferences.h"
#include "engine/ui/picture_cache.h"
#include "framework/menus.h"
#include "runner/track/track_manager.h"

namespace {

using namespace Engine;
using Steady = std::chrono::steady_clock;

constexpr int kFramesPerMinute = 3600;
constexpr std::string_view kFirstFrameOnly = "--first-frame-only";
constexpr std::string_view kWriteWonSave = "--write-won-save", kWalkMenuRoad = "--walk-menu-road";
constexpr std::string_view kTimeWalk = "--time-walk", kOnePiece = "one-piece";

double MillisecondsSince(Steady::time_point start) {
  return std::chrono::duration<double, std::milli>(Steady::now() - start).count();
}

double ResidentMegabytes() {
  double size = 0, resident = 0;
  std::ifstream("/proc/self/statm") >> size >> resident;
  return resident * static_cast<double>(getpagesize()) / 1e6;
}

double ThreadMilliseconds() {
  timespec time{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &time);
  return static_cast<double>(time.tv_sec) * 1e3 + static_cast<double>(time.tv_nsec) / 1e6;
}

// The processor time of all the process's threads, the software renderer's drawing threads among them.
double ProcessMilliseconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  const auto ms = [](timeval time) {
    return static_cast<double>(time.tv_sec) * 1e3 + static_cast<double>(time.tv_usec) / 1e3;
  };
  return ms(usage.ru_utime) + ms(usage.ru_stime);
}

double PeakMegabytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) * 1024 / 1e6;
}

// The resident peak since the last call: each environment's own, also when several run in one process.
double ResidentPeakMegabytesSinceLastCall() {
  double peak = 0;
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.starts_with("VmHWM:")) peak = std::stod(line.substr(6)) * 1024 / 1e6;
  }
  std::ofstream("/proc/self/clear_refs") << "5";  // starts the peak afresh from what is resident now
  return peak;
}

double Percentile(std::vector<double> values, double share) {
  std::ranges::sort(values);
  return values.at(static_cast<size_t>(share * static_cast<double>(values.size() - 1)));
}

class StampingClock : public VirtualClock {
 public:
  Steady::time_point frameStart;
  double threadStart = 0;
  std::function<void(double)> onFrameEnd;  // given the main thread's processor time of the frame that ended

  void AwaitFrame(int rate) override {
    if (onFrameEnd && threadStart > 0) onFrameEnd(ThreadMilliseconds() - threadStart);
    VirtualClock::AwaitFrame(rate);
    frameStart = Steady::now();
    threadStart = ThreadMilliseconds();
  }
};

class Game {
 public:
  explicit Game(bool drawn) : application_(Options(), MakeBackends(drawn)) { application_.Start(); }

  // Plays that many frames of the run and gives the time of each, and, when asked, the main thread's processor time.
  std::vector<double> Play(int frames, std::vector<double>* threadTimes = nullptr) {
    Backends& backends = application_.GetBackends();
    std::vector<double> times;
    for (int frame = 0; frame < frames; ++frame) {
      runner_.Step();
      const auto& clock = static_cast<StampingClock&>(*backends.clock);
      times.push_back(MillisecondsSince(clock.frameStart));
      if (threadTimes) threadTimes->push_back(ThreadMilliseconds() - clock.threadStart);
      if (Drive::Driver::State() == "GAME_OVER") throw Drive::DriveError("the run ended early");
    }
    return times;
  }

  Drive::Driver player;

 private:
  AppOptions Options() const { return Uvro::CommandLine{.dataFolder = folder_.path.string()}.GameOptions(); }
  static Backends MakeBackends(bool drawn) {
    const Int2 size = Uvro::CommandLine().size;
    Backends backends = drawn ? Backends::Offscreen(size, Uvro::CommandLine::ProgramCache()) : Backends::Null(size);
    backends.clock = std::make_unique<StampingClock>();
    return backends;
  }

  Bench::ScratchFolder folder_;
  Application application_;
  Drive::Autoplayer runner_{player};
};

void Frame(benchmark::State& state, const std::string& environment) {
  for (auto _ : state) {
    ResidentPeakMegabytesSinceLastCall();
    Game game(true);
    game.player.Start("endless " + environment);
    std::vector<double> threadTimes;
    const double processStart = ProcessMilliseconds();
    const auto times = game.Play(kFramesPerMinute, &threadTimes);
    state.counters["process_cpu_ms"] = (ProcessMilliseconds() - processStart) / kFramesPerMinute;
    state.counters["median_ms"] = Percentile(times, 0.5);
    state.counters["p99_ms"] = Percentile(times, 0.99);
    state.counters["worst_ms"] = Percentile(times, 1);
    state.counters["process_peak_MB"] = PeakMegabytes();
    state.counters["resident_peak_MB"] = ResidentPeakMegabytesSinceLastCall();
    state.counters["main_thread_ms"] = Percentile(threadTimes, 0.5);
  }
}

// In a new process, so that loading the program and its libraries counts.
void StartToFirstFrame(benchmark::State& state) {
  for (auto _ : state) {
    Bench::ScratchFolder folder;
    std::string program = "/proc/self/exe", flag(kFirstFrameOnly);
    std::string place = folder.path.string();
    char* arguments[] = {program.data(), flag.data(), place.data(), nullptr};
    const auto start = Steady::now();
    pid_t child = 0;
    int status = 1;
    if (posix_spawn(&child, program.c_str(), nullptr, nullptr, arguments, environ) == 0) waitpid(child, &status, 0);
    state.SetIterationTime(MillisecondsSince(start) / 1000);
    if (status != 0) state.SkipWithError("the game did not start");
  }
}

[[noreturn]] void DrawFirstFrame(const char* dataFolder) {
  const Uvro::CommandLine commandLine{.dataFolder = dataFolder};
  Application application(commandLine.GameOptions(), Backends::Real({.size = commandLine.size, .offscreen = true},
                                                                    Uvro::CommandLine::ProgramCache()));
  application.Start();
  application.RunFrame();
  std::_Exit(0);
}

void RunWithoutDrawing(benchmark::State& state) {
  const auto pooled = [] { return Uvro::TrackManager::instance()->multiPooler->InstancesMade(); };
  for (auto _ : state) {
    Game game(false);
    game.player.Start("endless forest");
    game.Play(10 * kFramesPerMinute);
    const int warm = pooled();
    const auto times = game.Play(5 * kFramesPerMinute);
    state.counters["times_real_time"] = 5 * 60'000 / std::accumulate(times.begin(), times.end(), 0.0);
    state.counters["pooled_at_minute_10"] = warm;
    state.counters["pooled_at_minute_15"] = pooled();
  }
}

// The frame time at a round is the median of that round and the rounds just before it: a short round depends on what
// the track happened to hold, and only a window of them shows what the game itself has gathered.
void ReportGrowth(benchmark::State& state, const std::function<std::vector<double>()>& play, int early, int late,
                  int window = 1) {
  std::vector<double> times;
  for (int round = 1; round <= late; ++round) {
    const auto played = play();
    const bool counted = (round > early - window && round <= early) || round > late - window;
    if (counted) times.insert(times.end(), played.begin(), played.end());
    if (round != early && round != late) continue;
    state.counters[fmt::format("MB_at_{:02}", round)] = ResidentMegabytes();
    state.counters[fmt::format("median_ms_at_{:02}", round)] = Percentile(std::exchange(times, {}), 0.5);
  }
}

void GrowthOverMinutes(benchmark::State& state) {
  for (auto _ : state) {
    Game game(true);
    game.player.Start("endless forest");
    ReportGrowth(
        state, [&] { return game.Play(kFramesPerMinute); }, 5, 30);
  }
}

void GrowthOverLevelLoads(benchmark::State& state) {
  for (auto _ : state) {
    Game game(true);
    game.player.Start("forest 0");
    const auto playAndRestart = [&] {
      const auto times = game.Play(300);
      game.player.Run("key P \n until INGAME_PAUSED \n tap RestartButton \n until YES_NO_POPUP \n tap yes \n wait 9");
      return times;
    };
    ReportGrowth(state, playAndRestart, 5, 50, 5);
  }
}

// Roads through the menus that a player who has won every level takes, from the launch. Each adds to the one before.
const std::map<std::string, std::string, std::less<>> kMenuRoads = {
    {"island", "wait 5"},
    {"outfit", "wait 5 \n tap characterButton \n until CUSTOMIZE \n wait 3"},
    {"menus", R"(wait 5
      tap characterButton
      until CUSTOMIZE
      wait 3
      home
      tap shopButton
      until NEW_SHOP
      wait 2
      home
      tap iapStoreButton
      until IAP_STORE
      wait 2
      home
      tap endlessButton
      until ENDLESS_MENU
      wait 1
      tap rankButton
      until LEADERBOARDS
      wait 2
      home
      tap city
      wait 2
      tap level0
      until LEVEL_DETAILS
      wait 0.5
      tap playButton3
      until INGAME
      autoplay
      until GAME_OVER 90
      wait 3
      home
      wait 5)"},
};

std::string Spawn(std::vector<std::string> arguments, rusage* usage) {
  std::string program = "/proc/self/exe";
  arguments.insert(arguments.begin(), program);
  std::vector<char*> pointers;
  for (std::string& argument : arguments) pointers.push_back(argument.data());
  pointers.push_back(nullptr);
  pid_t child = 0;
  int status = 1;
  if (posix_spawn(&child, program.c_str(), nullptr, nullptr, pointers.data(), environ) != 0) return "cannot start";
  wait4(child, &status, 0, usage);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? "" : fmt::format("{} failed", arguments.at(1));
}

// As one who has won every level with all its letters, and has feathers to spend. The progress is written while the
// title's bar fills, and the game then quits, as a player's would.
void WriteWonSave(const char* dataFolder) {
  Application application(Uvro::CommandLine{.dataFolder = dataFolder}.GameOptions(), Backends::Null({540, 960}));
  Drive::Driver player;
  application.Start();
  player.Until("TITLE_SCREEN");
  const auto list = Assets::Load<Uvro::ZoneList>(Assets::PathOfAddress("zoneList"));
  Uvro::PlayerData& record = Uvro::PlayerData::instance();
  record.tutorialDone = true;
  for (int zone = 0; zone < std::ssize(list->zones); ++zone) {
    if (zone > 0) Preferences::SetInt(Uvro::Constants::SceneNames[zone], 1);
    for (int level = 0; level < std::ssize(list->zones[zone]->levels); ++level) {
      record.SetLevelProgress(zone, level, {true, true, true}, false);
    }
  }
  record.Save();
  Preferences::SetInt(Uvro::Constants::GameComplete, 1);
  Uvro::SaveLoadManager::Instance->SetFeatherAmount(60000);
  Drive::GoHome(player);
}

// Drawn as a player's game draws, from the launch to the island, and on from there. Large pictures are handed to the
// GPU in one piece when asked, rather than a band at a time.
void WalkFromTheIsland(const char* dataFolder, const std::function<void(Drive::Driver&, StampingClock&)>& road,
                       bool onePiece = false) {
  const Uvro::CommandLine commandLine{.dataFolder = dataFolder};
  Backends backends = Backends::Offscreen(commandLine.size, Uvro::CommandLine::ProgramCache());
  auto clock = std::make_unique<StampingClock>();
  StampingClock& stamps = *clock;
  backends.clock = std::move(clock);
  Application application(commandLine.GameOptions(), std::move(backends));
  if (onePiece) AppLocal<PictureCache>().SetBandPixels(std::numeric_limits<int>::max());
  Drive::Driver player;
  application.Start();
  Drive::GoHome(player);
  road(player, stamps);
}

void WalkMenuRoad(const std::string& road, const char* dataFolder) {
  WalkFromTheIsland(dataFolder, [&](Drive::Driver& player, StampingClock&) { player.Run(kMenuRoads.at(road)); });
}

// Figures of a walk, one "name value" a line, in a file that the walking process writes for the one that measures.
using Figures = std::map<std::string, double, std::less<>>;

void WriteFigures(const Figures& figures, const std::string& file) {
  std::ofstream out(file);
  for (const auto& [name, value] : figures) out << name << ' ' << value << '\n';
}

Figures ReadFigures(const std::string& file) {
  Figures figures;
  std::ifstream in(file);
  std::string name;
  for (double value = 0; in >> name >> value;) figures[name] = value;
  return figures;
}

// Of each screen, the main thread's time in the longest frame from the tap that opens it until it is shown, faded in,
// and a moment after: the frame in which its pictures are made. The location map is timed as it comes back from the
// forest's.
Figures TimeScreens(Drive::Driver& player, StampingClock& clock) {
  Figures figures;
  const auto open = [&](const std::string& name, const std::string& button, const std::string& state) {
    player.Wait(2);
    double longest = 0;
    clock.onFrameEnd = [&](double ms) { longest = std::max(longest, ms); };
    player.Tap(button);
    player.Until(state);
    player.Wait(0.5);
    clock.onFrameEnd = {};
    figures[name + "_ms"] = longest;
    figures["sum_ms"] += longest;
  };
  open("forest", "forest", "LEVEL_SELECT");
  open("location_map", "backButton", "LOCATION_VIEW");
  open("coastline", "coastline", "LEVEL_SELECT");
  player.Run("tap backButton \n until LOCATION_VIEW");
  open("city", "city", "LEVEL_SELECT");
  player.Run("tap backButton \n until LOCATION_VIEW");
  open("shop", "shopButton", "NEW_SHOP");
  return figures;
}

// The road through the menus as far as a level's score card, which comes under a loot egg: the main thread's time in
// the longest frame while the egg's popup comes in over the card, and in that from the tap that closes it until two
// seconds after, as it fades out and the card shows again.
Figures TimePopup(Drive::Driver& player, StampingClock& clock) {
  const std::string& road = kMenuRoads.at("menus");
  player.Run(road.substr(0, road.find("until GAME_OVER")));
  Figures figures;
  const auto longestWhile = [&](const std::string& name, const std::function<bool()>& counts, std::string_view script) {
    clock.onFrameEnd = [&](double ms) {
      if (counts()) figures[name] = std::max(figures[name], ms);
    };
    player.Run(script);
    clock.onFrameEnd = {};
  };
  const auto coming = [] {
    const auto menus = DravelEngine::MenusController::Instance();
    return menus && menus->IsSubstateActive("LOOT_BOX") && !Drive::Driver::IsIn("LOOT_BOX");
  };
  longestWhile("popup_opens_ms", coming, "until LOOT_BOX 90");
  player.Run("wait 1 \n tap openButton \n wait 3 \n until LOOT_BOX");
  longestWhile(
      "popup_closes_ms", [] { return Drive::Driver::State() == "GAME_OVER"; }, "tap continueButton \n wait 2");
  if (!figures.contains("popup_opens_ms") || Drive::Driver::IsIn("LOOT_BOX")) {
    throw Drive::DriveError("the popup was not seen to come and go");
  }
  return figures;
}

// Writes a save with every level won into a new folder, and walks from it in a process of its own, so that what the
// walk measures is its own: the failure, if there is one.
std::string WalkFromAWonSave(const Bench::ScratchFolder& folder, std::vector<std::string> walk, rusage& usage) {
  if (std::string failure = Spawn({std::string(kWriteWonSave), folder.path.string()}, &usage); !failure.empty())
    return failure;
  walk.push_back(folder.path.string());
  return Spawn(std::move(walk), &usage);
}

// The resident peak of a road through the menus, in a process of its own, so that the peak is the road's alone.
void MenuRoad(benchmark::State& state, const std::string& road) {
  for (auto _ : state) {
    Bench::ScratchFolder folder;
    rusage usage{};
    const std::string failure = WalkFromAWonSave(folder, {std::string(kWalkMenuRoad), road}, usage);
    if (!failure.empty()) state.SkipWithError(failure.c_str());
    state.counters["process_peak_MB"] = static_cast<double>(usage.ru_maxrss) * 1024 / 1e6;
  }
}

// Timed walks from a save with every level won. `screens` opens each map and the shop; with `one-piece` their
// pictures go to the GPU whole. `popup` is the score card under the loot egg.
void TimedWalk(benchmark::State& state, const std::string& walk, bool onePiece) {
  for (auto _ : state) {
    Bench::ScratchFolder folder;
    rusage usage{};
    const std::string pieces(onePiece ? kOnePiece : "banded");
    const std::string failure = WalkFromAWonSave(folder, {std::string(kTimeWalk), walk, pieces}, usage);
    if (!failure.empty()) state.SkipWithError(failure.c_str());
    for (const auto& [name, value] : ReadFigures((folder.path / "figures").string())) state.counters[name] = value;
  }
}

void TimeWalk(const std::string& walk, bool onePiece, const char* dataFolder) {
  Figures figures;
  WalkFromTheIsland(
      dataFolder,
      [&](Drive::Driver& player, StampingClock& clock) {
        figures = walk == "popup" ? TimePopup(player, clock) : TimeScreens(player, clock);
      },
      onePiece);
  WriteFigures(figures, std::string(dataFolder) + "/figures");
}

// The forest's map, the largest picture, made at the size at which its screen first drew it at 540 x 960: a band at a
// time, or whole.
void MapPicture(benchmark::State& state, bool onePiece) {
  Bench::ScratchFolder folder;
  const Uvro::CommandLine commandLine{.dataFolder = folder.path.string()};
  Application application(commandLine.GameOptions(), Backends::Null(commandLine.size));
  const auto map = Assets::Load<Sprite>("art/maps/forest.svg");
  for (auto _ : state) {
    PictureCache cache;
    if (onePiece) cache.SetBandPixels(std::numeric_limits<int>::max());
    benchmark::DoNotOptimize(cache.Picture(*map, {1112, 780}));
  }
}

void Once(benchmark::internal::Benchmark* entry) { entry->Iterations(1)->Unit(benchmark::kSecond); }

BENCHMARK_CAPTURE(MapPicture, in_bands, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(MapPicture, in_one_piece, true)->Unit(benchmark::kMillisecond);
BENCHMARK(StartToFirstFrame)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Frame, forest, "forest")->Apply(Once);
BENCHMARK_CAPTURE(Frame, coastline, "coastline")->Apply(Once);
BENCHMARK_CAPTURE(Frame, city, "city")->Apply(Once);
BENCHMARK_CAPTURE(Frame, docks, "dock")->Apply(Once);
BENCHMARK(RunWithoutDrawing)->Apply(Once);
BENCHMARK(GrowthOverLevelLoads)->Apply(Once);
BENCHMARK(GrowthOverMinutes)->Apply(Once);
BENCHMARK_CAPTURE(MenuRoad, island, "island")->Apply(Once);
BENCHMARK_CAPTURE(MenuRoad, outfit, "outfit")->Apply(Once);
BENCHMARK_CAPTURE(MenuRoad, menus, "menus")->Apply(Once);
BENCHMARK_CAPTURE(TimedWalk, screens, "screens", false)->Apply(Once);
BENCHMARK_CAPTURE(TimedWalk, screens_in_one_piece, "screens", true)->Apply(Once);
BENCHMARK_CAPTURE(TimedWalk, popup, "popup", false)->Apply(Once);

}  // namespace

int main(int argc, char** argv) {
  try {
    if (argc == 3 && argv[1] == kFirstFrameOnly) DrawFirstFrame(argv[2]);
    if (argc == 3 && argv[1] == kWriteWonSave) return WriteWonSave(argv[2]), 0;
    if (argc == 4 && argv[1] == kWalkMenuRoad && kMenuRoads.contains(argv[2])) return WalkMenuRoad(argv[2], argv[3]), 0;
    if (argc == 5 && argv[1] == kTimeWalk) return TimeWalk(argv[2], argv[3] == kOnePiece, argv[4]), 0;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 2;
    benchmark::RunSpecifiedBenchmarks();
    return 0;
  } catch (const std::exception& failure) {
    fmt::print(stderr, "pellowin_bench: {}\n", failure.what());
    return 1;
  }
}
