// A cloud copy of the worst shapes, handed over as a download hands it: the game thread's time of taking it or turning
// it down, and how large it leaves the preferences file.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>

#include "app/command_line.h"
#include "data/save/save_load_manager.h"
#include "drive/driver.h"
#include "engine/storage/preferences.h"

namespace {

using namespace Engine;
using Clock = std::chrono::steady_clock;

std::string Repeated(std::string_view item, size_t count) {
  std::string text;
  text.reserve((item.size() + 1) * count);
  for (size_t i = 0; i < count; ++i) text.append(i ? "," : "").append(item);
  return text;
}

enum class Shape { kManyItems, kManyLevels, kManyHighscores, kLongSkinId };

std::string CopyOf(Shape shape) {
  switch (shape) {
    case Shape::kManyItems: {
      std::string items;
      for (int i = 0; i < 100'000; ++i) items += fmt::format("{}\"ITEM_{}\":true", i ? "," : "", i);
      return R"({"inventorySaves":{)" + items + "}}";
    }
    case Shape::kManyLevels: {
      const std::string level = R"({"missionCompleted":true,"uvroLettersCompleted":true,"infoRead":true})";
      return R"({"playerData":{"levelsProgress":[)" + Repeated("[" + Repeated(level, 1000) + "]", 90) + "]}}";
    }
    case Shape::kManyHighscores:
      return R"({"playerData":{"highscores":[)" + Repeated(R"({"name":"Torrik","score":5})", 100'000) + "]}}";
    case Shape::kLongSkinId: return R"({"currentlyEquippedSkin":")" + std::string(3'000'000, 's') + R"("})";
  }
  return "{}";
}

struct ScratchFolder {
  const std::filesystem::path path =
      std::filesystem::temp_directory_path() / fmt::format("pellowin-bench-{}-cloud-copy", getpid());
  ScratchFolder() { std::filesystem::create_directories(path); }
  ~ScratchFolder() { std::filesystem::remove_all(path); }
};

void CloudCopyOfTheWorstShape(benchmark::State& state, Shape shape) {
  const std::string copy = CopyOf(shape);
  double takeSeconds = 0, preferencesBytes = 0;
  for (auto _ : state) {
    const ScratchFolder folder;
    Application application(Uvro::CommandLine{.dataFolder = folder.path.string()}.GameOptions(),
                            Backends::Null(Uvro::CommandLine().size));
    application.Start();
    Drive::Driver player;
    player.Until("TITLE_SCREEN");
    const auto ready = [] { return Drive::Driver::CanTap("startButton") || Drive::Driver::State() != "TITLE_SCREEN"; };
    if (!player.WaitFor(ready, 30)) {
      state.SkipWithError("the title did not finish loading");
      break;
    }
    const auto start = Clock::now();
    benchmark::DoNotOptimize(Uvro::SaveLoadManager::Instance->SetUpToDateSave(copy));
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    state.SetIterationTime(seconds);
    takeSeconds += seconds;
    if (!Preferences::Save()) state.SkipWithError("the preferences were not saved");
    preferencesBytes += static_cast<double>(std::filesystem::file_size(folder.path / "preferences.json"));
  }
  const auto iterations = static_cast<double>(state.iterations());
  state.counters["copy_KB"] = static_cast<double>(copy.size()) / 1024;
  state.counters["take_ms"] = takeSeconds * 1e3 / iterations;
  state.counters["preferences_KB"] = preferencesBytes / 1024 / iterations;
}

BENCHMARK_CAPTURE(CloudCopyOfTheWorstShape, ManyItems, Shape::kManyItems)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(CloudCopyOfTheWorstShape, ManyLevels, Shape::kManyLevels)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(CloudCopyOfTheWorstShape, ManyHighscores, Shape::kManyHighscores)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(CloudCopyOfTheWorstShape, LongSkinId, Shape::kLongSkinId)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
