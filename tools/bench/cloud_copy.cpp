// A cloud copy of the worst shapes, handed over as a download hands it: the game thread's time of taking it or turning
// it down, and how large it leaves the preferences file.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>

#include "app/command_line.h"
#include "bench/scratch.h"
#include "data/save/save_load_manager.h"
#include "data/save/save_slot.h"
#include "drive/driver.h"
#include "engine/storage/preferences.h"

namespace {

using namespace Engine;
using Clock = std::chrono::steady_clock;

// Joins the copies with commas and adds no brackets, so the caller wraps the result: "{}" three
// times gives "{},{},{}", and a count of 0 gives an empty text.
std::string Repeated(std::string_view item, size_t count) {
  std::string text;
  text.reserve((item.size() + 1) * count);
  for (size_t i = 0; i < count; ++i) text.append(i ? "," : "").append(item);
  return text;
}

// A new shape needs a case in CopyOf and an entry among the benchmarks at the end, or it is not
// measured.
enum class Shape { kManyItems, kManyLevels, kManyHighscores, kLongSkinId, kEmptyLevelsToTheCap, kAtEveryLimit };

// As this game would write it, with every list at its limit and ids as long as the content's.
std::string SlotAtEveryLimit() {
  using Limits = Uvro::CopyLimits;
  // Padding to eleven digits keeps the ids at 16 characters: 7 becomes ITEM_00000000007.
  const auto id = [](size_t number) { return fmt::format("ITEM_{:011}", number); };
  Uvro::SaveSlotStructure slot;
  slot.currentlyEquippedSkin = std::string(Limits::kTextBytes, 's');
  for (size_t i = 0; i < Limits::kItems; ++i) slot.inventorySaves[id(i)] = true;
  // The pair of numbers differs for each i, so no key overwrites another: 250 gives "2_50".
  for (size_t i = 0; i < Limits::kRedeems; ++i) slot.infoRedeems[fmt::format("{}_{}", i / 100, i % 100)] = true;
  // Counts from the marks that a new slot already holds, so that those and the added ones together
  // come to the limit.
  for (size_t i = slot.calloutMarks.size(); i < Limits::kCalloutMarks; ++i) slot.calloutMarks[id(i)] = true;
  Uvro::PlayerDataStructure& record = *slot.playerData;
  for (auto* names : {&record.characters, &record.characterAccessories, &record.themes}) {
    for (size_t i = 0; i < Limits::kItems; ++i) names->push_back(id(i));
  }
  // Replaces whatever a new record holds, so the count is exactly the limit; so does the line for
  // the levels.
  record.highscores.assign(Limits::kHighscores, {std::string(25, 'n'), 5});
  record.levelsProgress.assign(Limits::kZones, Uvro::LevelTable::value_type(Limits::kLevelsPerZone, {true, true}));
  return slot.ToJson();
}

std::string CopyOf(Shape shape) {
  switch (shape) {
    case Shape::kManyItems: {
      std::string items;
      // The keys are all different, so a reader cannot fold them into fewer entries.
      for (int i = 0; i < 100'000; ++i) items += fmt::format("{}\"ITEM_{}\":true", i ? "," : "", i);
      return R"({"inventorySaves":{)" + items + "}}";
    }
    case Shape::kManyLevels: {
      const std::string level = R"({"missionCompleted":true,"uvroLettersCompleted":true,"infoRead":true})";
      // 90 zones of 1000 levels, at 69 bytes a level and a comma: about 6.3 MB.
      return R"({"playerData":{"levelsProgress":[)" + Repeated("[" + Repeated(level, 1000) + "]", 90) + "]}}";
    }
    case Shape::kManyHighscores:
      return R"({"playerData":{"highscores":[)" + Repeated(R"({"name":"Torrik","score":5})", 100'000) + "]}}";
    case Shape::kLongSkinId: return R"({"currentlyEquippedSkin":")" + std::string(3'000'000, 's') + R"("})";
    case Shape::kEmptyLevelsToTheCap:  // turned down only once it is read
      // An empty level and its comma take 3 bytes, and the text around them 38, for which 40 are
      // set aside. The copy thus ends 3 to 5 bytes under kBytes, and its size alone does not
      // exceed the cap.
      return R"({"playerData":{"levelsProgress":[[)" + Repeated("{}", (Uvro::CopyLimits::kBytes - 40) / 3) + "]]}}";
    case Shape::kAtEveryLimit: return SlotAtEveryLimit();
  }
  return "{}";
}

// The copy is built once, before the loop, and each iteration hands it to a newly made game.
// Neither building the text nor bringing the game to its title counts in the time.
void CloudCopyOfTheWorstShape(benchmark::State& state, Shape shape) {
  const std::string copy = CopyOf(shape);
  double takeSeconds = 0, preferencesBytes = 0;
  for (auto _ : state) {
    const Bench::GameAtTitle game;
    if (!game.ready) {
      state.SkipWithError("the title did not finish loading");
      break;
    }
    const auto start = Clock::now();
    // Only this call lies between the two clock readings. Its result is kept from being optimised
    // away but not looked at, so a refusal is timed just as an acceptance is.
    benchmark::DoNotOptimize(Uvro::SaveLoadManager::Instance->SetUpToDateSave(copy));
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    state.SetIterationTime(seconds);
    takeSeconds += seconds;
    // Saved after the timing has ended, and before the size is read, since that is taken from the
    // file on disk.
    if (!Preferences::Save()) state.SkipWithError("the preferences were not saved");
    preferencesBytes += static_cast<double>(std::filesystem::file_size(game.folder.path / "preferences.json"));
  }
  const auto iterations = static_cast<double>(state.iterations());
  state.counters["copy_KB"] = static_cast<double>(copy.size()) / 1024;
  // The mean over the iterations, from seconds to milliseconds: 0.024 s over two iterations gives
  // 12.
  state.counters["take_ms"] = takeSeconds * 1e3 / iterations;
  state.counters["preferences_KB"] = preferencesBytes / 1024 / iterations;
}

// Manual time makes the benchmark report what SetIterationTime was given, not the whole loop with
// its game start and save.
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
BENCHMARK_CAPTURE(CloudCopyOfTheWorstShape, EmptyLevelsToTheCap, Shape::kEmptyLevelsToTheCap)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(CloudCopyOfTheWorstShape, AtEveryLimit, Shape::kAtEveryLimit)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
