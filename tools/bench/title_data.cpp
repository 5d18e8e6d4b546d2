// The title data that the location map takes at each entry, at the largest reply of 8 MiB: a call-to-action list and
// power-ups, in a started game as the map hands them on. `peak_MB` is how far the resident set rose above what it was
// before the first entry.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/command_line.h"
#include "bench/scratch.h"
#include "data/cta/cta_manager.h"
#include "data/powerups/powerups.h"
#include "drive/driver.h"
#include "engine/scene/world.h"

namespace {

using namespace Engine;

constexpr size_t kReplyBytes = 8 << 20;

// In kB, from /proc/self/status.
double StatusMegabytes(std::string_view field) {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.starts_with(field)) return std::stod(line.substr(field.size())) * 1024 / 1e6;
  }
  return 0;
}

// Starts the resident peak afresh and gives what is resident now.
double ResidentNow() {
  std::ofstream("/proc/self/clear_refs") << "5";
  return StatusMegabytes("VmRSS:");
}

double PeakAbove(double resident) { return StatusMegabytes("VmHWM:") - resident; }

double MillisecondsOf(const std::function<void()>& work) {
  const auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

std::string ListOf(std::string_view head, std::string_view item, std::string_view tail) {
  std::string text(head);
  while (text.size() + item.size() + tail.size() <= kReplyBytes) text += item;
  text.pop_back();  // the last comma
  return text += tail;
}

// Title data "ctaConfiguration" of empty items (range 0) or of numbers in place of items (range 1), which cannot be
// used, handed to the manager at the first entry to the map and then at three more, as at each entry of a player.
void CallToActionListAtEachMapEntry(benchmark::State& state) {
  const std::string title = ListOf(R"({"version": 7, "ctaItems": [)", state.range(0) ? "0," : "{},", "]}");
  for (auto _ : state) {
    const Bench::GameAtTitle game;
    const auto entry = [&] {
      try {
        Uvro::TorrikCTAManager::Instance->RefreshConfig(title, {});
      } catch (const ContentError&) {
        // as the map takes it: logged, and the list in use stays
      }
    };
    const double before = ResidentNow();
    state.counters["first_entry_ms"] = MillisecondsOf(entry);
    state.counters["peak_MB"] = PeakAbove(before);
    double next = 0;
    for (int again = 0; again < 3; ++again) next = std::max(next, MillisecondsOf(entry));
    state.counters["next_entry_ms"] = next;
    state.counters["items_kept"] = static_cast<double>(Uvro::TorrikCTAManager::Instance->GetCTAItems().size());
  }
  state.counters["title_bytes"] = static_cast<double>(title.size());
}

// Title data "powerupInformation" of as many entries of one type as fit (range 0), or of one entry whose upgrade costs
// fill it (range 1).
void PowerupsOfOneType(benchmark::State& state) {
  const std::string title = state.range(0)
                                ? ListOf(R"({"powerups": [{"powerupType": 1, "levelCostInFeathers": [)", "1,", "]}]}")
                                : ListOf(R"({"powerups": [)", R"({"powerupType":1},)", "]}");
  for (auto _ : state) {
    const Bench::GameAtTitle game;
    const double before = ResidentNow();
    state.counters["entry_ms"] =
        MillisecondsOf([&] { Uvro::TorrikPowerupManager::Instance->DeserializeConfig(title); });
    state.counters["peak_MB"] = PeakAbove(before);
    const auto& kept = Uvro::TorrikPowerupManager::Instance->Config()->powerups;
    state.counters["entries_kept"] = static_cast<double>(kept.size());
    state.counters["costs_kept"] = kept.empty() ? 0 : static_cast<double>(kept[0]->levelCostInFeathers.size());
  }
  state.counters["title_bytes"] = static_cast<double>(title.size());
}

BENCHMARK(CallToActionListAtEachMapEntry)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(PowerupsOfOneType)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
