// Reading what comes from outside: a save slot of many keys, replies of the shapes that cost a parser most, and the
// texts of replies whose handling once took time by the square of their length. Each is as large as a reply may be,
// so that the figures show how the work grows with the size.
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <limits>

#include "app/command_line.h"
#include "bench/scratch.h"
#include "clients/local/database.h"
#include "clients/local/title.h"
#include "clients/playfab.h"
#include "clients/service.h"
#include "data/cosmetics/appearance_manager.h"
#include "data/cta/cta_manager.h"
#include "data/save/player_data.h"
#include "data/save/save_load_manager.h"
#include "data/save/save_slot.h"
#include "drive/driver.h"
#include "engine/audio/audio.h"
#include "engine/core/settings.h"
#include "engine/scene/world.h"
#include "engine/storage/counted_text.h"
#include "engine/storage/files.h"
#include "engine_library/extensions/json_extensions.h"

namespace {

using namespace Engine;

constexpr size_t kReplyBytes = 8 << 20;  // the largest reply that the game takes
constexpr int kNoTokenLimit = std::numeric_limits<int>::max();

// A stored slot whose owned items make up about `bytes`.
std::string SlotOfManyItems(size_t bytes, int* keys) {
  std::string items;
  int count = 0;
  for (; items.size() < bytes; ++count) items += fmt::format("{}\"i{:07}\":true", count ? "," : "", count);
  *keys = count;
  std::string text = Uvro::SaveSlotStructure().ToJson();
  const std::string_view owned = R"("inventorySaves":{)";
  text.insert(text.find(owned) + owned.size(), items);
  return text;
}

// Read as at launch, then written back as every load ends, as the adoption of a cloud copy does too.
void SlotWithManyItems(benchmark::State& state) {
  int keys = 0;
  const std::string text = SlotOfManyItems(static_cast<size_t>(state.range(0)), &keys);
  double readSeconds = 0, writeSeconds = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    const Uvro::SaveSlotStructure slot = Uvro::SaveSlotStructure::FromJson(text);
    const auto read = std::chrono::steady_clock::now();
    const Uvro::SaveSlotStructure written = slot;
    benchmark::DoNotOptimize(written.ToJson());
    readSeconds += std::chrono::duration<double>(read - start).count();
    writeSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - read).count();
  }
  state.counters["keys"] = keys;
  state.counters["bytes"] = static_cast<double>(text.size());
  state.counters["read_ms"] = readSeconds * 1e3 / static_cast<double>(state.iterations());
  state.counters["write_ms"] = writeSeconds * 1e3 / static_cast<double>(state.iterations());
}

// As a player meets it: a launch whose stored slot is that large, from the start to the title's start button, with
// nothing drawn. The slot is read at the start, and again by each part of the title that asks for it.
void LaunchWithALargeSlot(benchmark::State& state) {
  int keys = 0;
  std::string slot = SlotOfManyItems(static_cast<size_t>(state.range(0)), &keys);
  const std::string_view none = R"("feathers":0)";
  slot.replace(slot.find(none), none.size(), R"("feathers":7)");
  for (auto _ : state) {
    const Bench::ScratchFolder scratch;
    const std::filesystem::path& folder = scratch.path;
    std::ofstream(folder / "preferences.json") << nlohmann::json{{Uvro::SaveLoadManager::kSlotKey, slot}}.dump();
    const auto start = std::chrono::steady_clock::now();
    {
      Application application(Uvro::CommandLine{.dataFolder = folder.string()}.GameOptions(),
                              Backends::Null(Uvro::CommandLine().size));
      application.Start();
      Drive::Driver player;
      if (!Bench::UntilTitleReady(player)) state.SkipWithError("the title did not finish loading");
      state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
      if (Uvro::SaveLoadManager::Instance->GetFeathers() != 7) state.SkipWithError("the slot was not read");
    }
  }
  state.counters["keys"] = keys;
}

std::string ManyEmptyObjects(size_t bytes) {
  std::string text = "[{}";
  while (text.size() + 4 < bytes) text += ",{}";
  return text + "]";
}

std::string OneWideObject(size_t bytes) {
  std::string text = "{";
  for (int i = 0; text.size() + 16 < bytes; ++i) text += fmt::format("{}\"k{:07}\":0", i ? "," : "", i);
  return text + "}";
}

// A list of lists nested as deeply as the reader allows.
std::string DeepNesting(size_t bytes, int depth) {
  const std::string item = std::string(depth, '[') + std::string(depth, ']');
  std::string text = "[" + item;
  while (text.size() + item.size() + 2 < bytes) text += "," + item;
  return text + "]";
}

enum class Shape { kManyEmptyObjects, kOneWideObject, kDeepNesting };
enum class Path { kReply, kFile };

void Parse(benchmark::State& state, Shape shape, Path path) {
  const auto bytes = static_cast<size_t>(state.range(0));
  const int depth = path == Path::kReply ? 64 : 100;  // the deepest container of each lies at the limit
  const std::string text = shape == Shape::kManyEmptyObjects ? ManyEmptyObjects(bytes)
                           : shape == Shape::kOneWideObject  ? OneWideObject(bytes)
                                                             : DeepNesting(bytes, depth);
  for (auto _ : state) {
    if (path == Path::kFile) {
      benchmark::DoNotOptimize(Data::Parse(text, "a file"));
    } else if (shape == Shape::kOneWideObject) {
      benchmark::DoNotOptimize(Clients::ParseRecord(text, "a reply", kNoTokenLimit));
    } else {
      benchmark::DoNotOptimize(Clients::ParseList(text, "a reply", kNoTokenLimit));
    }
  }
  state.counters["bytes"] = static_cast<double>(text.size());
}

void Sizes(benchmark::internal::Benchmark* entry) {
  entry->Arg(600 << 10)->Arg(kReplyBytes)->Iterations(1)->Unit(benchmark::kMillisecond);
}

// An error reply whose message is that many line breaks, read as the client reads it and made the one line that the
// map's warning quotes.
void ErrorReplyOfLineBreaks(benchmark::State& state) {
  const std::string body = nlohmann::json{{"code", 400},
                                          {"status", "BadRequest"},
                                          {"error", "InvalidParams"},
                                          {"errorCode", 1000},
                                          {"errorMessage", std::string(static_cast<size_t>(state.range(0)), '\n')}}
                               .dump();
  size_t lineBytes = 0;
  for (auto _ : state) {
    const Data reply = Clients::ParseRecord(body, "the reply");
    const Clients::PlayFab::PlayFabError error{.Error = Clients::RequiredText(reply["error"]),
                                               .ErrorMessage = Clients::TextOrEmpty(reply["errorMessage"]),
                                               .Endpoint = "/Client/GetUserData"};
    const std::string line = error.OneLineReport();
    lineBytes = line.size();
    benchmark::DoNotOptimize(line);
  }
  state.counters["reply_bytes"] = static_cast<double>(body.size());
  state.counters["line_bytes"] = static_cast<double>(lineBytes);
}

// Title data "ctaConfiguration" with one item whose picture address holds that many "%2F", taken as the cloud's list
// is, and then each item's file name as the download takes it (the file's path needs a running game, and is short).
// `name_ms` is that file name, taken alone when the list refused the item.
void CallToActionAddressOfEscapes(benchmark::State& state) {
  std::string address = "https://example.org/o/";
  for (int64_t i = 0; i < state.range(0); ++i) address += "%2F";
  address += "picture.png?alt=media";
  const std::string title =
      nlohmann::json{{"version", 7}, {"ctaItems", {{{"usingSpriteURL", true}, {"ctaSpriteURL", address}}}}}.dump();
  double nameSeconds = 0;
  size_t kept = 0;
  for (auto _ : state) {
    const Uvro::DownloadedCTAItems list = Uvro::DownloadedCTAItems::FromJson(title);
    kept = list.ctaItems.size();
    const auto start = std::chrono::steady_clock::now();
    for (const Uvro::CTAItem& item : list.ctaItems) {
      benchmark::DoNotOptimize(Uvro::TorrikCTAManager::GetSpriteFilename(item.ctaSpriteURL));
    }
    if (kept == 0) benchmark::DoNotOptimize(Uvro::TorrikCTAManager::GetSpriteFilename(address));
    nameSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  state.counters["title_bytes"] = static_cast<double>(title.size());
  state.counters["items_kept"] = static_cast<double>(kept);
  state.counters["name_ms"] = nameSeconds * 1e3 / static_cast<double>(state.iterations());
}

// Title data "ctaConfiguration" of `bytes`: half of it members that the game does not know, before the list, and half
// an item list, one of whose items has an address too long to keep, so that the list is written again without it.
void CallToActionListOfManyMembers(benchmark::State& state) {
  const auto bytes = static_cast<size_t>(state.range(0));
  std::string title = R"({"version": 7)";
  for (int i = 0; title.size() < bytes / 2; ++i) title += fmt::format(R"(,"m{}":0)", i);
  title += R"(,"ctaItems":[{"ctaSpriteURL":"https://example.org/)" + std::string(4096, 'a') + R"("})";
  while (title.size() < bytes) title += ",{}";
  title += "]}";
  size_t kept = 0;
  for (auto _ : state) kept = Uvro::DownloadedCTAItems::FromJson(title).ctaItems.size();
  state.counters["title_bytes"] = static_cast<double>(title.size());
  state.counters["items_kept"] = static_cast<double>(kept);
}

BENCHMARK(ErrorReplyOfLineBreaks)
    ->Arg(400'000)
    ->Arg(800'000)
    ->Arg(4'190'000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(CallToActionListOfManyMembers)->Apply(Sizes);
BENCHMARK(CallToActionAddressOfEscapes)
    ->Arg(400'000)
    ->Arg(800'000)
    ->Arg(2'800'000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// A folder of its own for the files of one case, gone with it.
// The getters that a player's visit to the outfit and shop screens makes, on a stored slot of that size: which skins,
// accessories and eyewear are owned, and then a row of power-ups with their levels and prices, just after a purchase
// was written. The time is that of the whole visit; `getter_us` is one getter alone, as each pick-up in a run asks it
// after an event has looked at the session's number, and `setter_ms` the purchase.
void ShopVisitWithALargeSlot(benchmark::State& state) {
  int keys = 0;
  const std::string slot = SlotOfManyItems(static_cast<size_t>(state.range(0)), &keys);
  double getterSeconds = 0, setterSeconds = 0;
  size_t skins = 0;
  for (auto _ : state) {
    const Bench::GameAtTitle game([&slot](const std::filesystem::path& folder) {
      std::ofstream(folder / "preferences.json") << nlohmann::json{{Uvro::SaveLoadManager::kSlotKey, slot}}.dump();
    });
    if (!game.ready) {
      state.SkipWithError("the title did not finish loading");
      break;
    }
    Uvro::SaveLoadManager& save = *Uvro::SaveLoadManager::Instance;
    const Uvro::TorrikAppearanceManager& wardrobe = *Uvro::TorrikAppearanceManager::Instance;
    const auto bought = std::chrono::steady_clock::now();
    save.UpdateFeatherAmount(100);
    const auto start = std::chrono::steady_clock::now();
    skins = wardrobe.GetOwnedSkins().size();
    benchmark::DoNotOptimize(wardrobe.GetOwnedAccessories());
    benchmark::DoNotOptimize(wardrobe.GetOwnedEyewear());
    for (const auto type :
         {Uvro::TorrikPowerupType::RimuSeed, Uvro::TorrikPowerupType::OneUp, Uvro::TorrikPowerupType::PoroporoSeed}) {
      benchmark::DoNotOptimize(save.GetPowerUpLevel(type));
      benchmark::DoNotOptimize(save.GetPowerupAmount(type));
      benchmark::DoNotOptimize(save.GetFeathers());
    }
    const auto visited = std::chrono::steady_clock::now();
    constexpr int kPickUps = 100;
    for (int pickUp = 0; pickUp < kPickUps; ++pickUp) {
      benchmark::DoNotOptimize(save.GetCurrentSessionNumber());
      benchmark::DoNotOptimize(save.GetGrabbedPowerup(Uvro::TorrikPowerupType::OneUp));
    }
    const auto ran = std::chrono::steady_clock::now();
    if (save.GetFeathers() != 100) state.SkipWithError("the slot was not read");
    state.SetIterationTime(std::chrono::duration<double>(visited - start).count());
    setterSeconds += std::chrono::duration<double>(start - bought).count();
    getterSeconds += std::chrono::duration<double>(ran - visited).count() / kPickUps;
  }
  state.counters["keys"] = keys;
  state.counters["owned_skins"] = static_cast<double>(skins);
  state.counters["getter_us"] = getterSeconds * 1e6 / static_cast<double>(state.iterations());
  state.counters["setter_ms"] = setterSeconds * 1e3 / static_cast<double>(state.iterations());
}

// A save file of an old version, whose one character has a name of nothing but the misspelt raccoon.
void OldSaveFileOfALongName(benchmark::State& state) {
  const auto bytes = static_cast<size_t>(state.range(0));
  std::string name;
  while (name.size() + 6 <= bytes) name += "Racoon";
  std::string file(4, '\0');
  file[0] = 10;                                                // the version
  file += std::string(4, '\0') + "\1" + std::string(3, '\0');  // feathers, and one character
  CountedText::Append(file, name);
  file += std::string(64, '\0');  // the rest of the record, all empty
  const Bench::ScratchFolder folder;
  Uvro::PlayerData record;
  record.saveFile = folder.path / "save.bin";
  Files::Replace(record.saveFile, file);
  for (auto _ : state) {
    benchmark::DoNotOptimize(record.ReadToSerializable());
    if (record.characters.size() != 1) state.SkipWithError("the file was not read");
  }
  state.counters["bytes"] = static_cast<double>(file.size());
}

// Two objects of `bytes` each, the second replacing every other member of the first and adding as many again.
void MergeOfTwoWideObjects(benchmark::State& state) {
  const auto bytes = static_cast<size_t>(state.range(0));
  std::string a = "{", b = "{";
  for (int i = 0; a.size() + 24 < bytes; ++i) {
    a += fmt::format("{}\"a{:07}\":{}", i ? "," : "", i, i);
    b += fmt::format("{}\"{}{:07}\":{}", i ? "," : "", i % 2 ? "b" : "a", i, i);
  }
  const Json first = Data::Parse(a + "}", "a").Raw(), second = Data::Parse(b + "}", "b").Raw();
  for (auto _ : state) benchmark::DoNotOptimize(BrondelEngine::JsonExtensions::MergeJsonObjects(&first, &second));
  state.counters["members"] = static_cast<double>(first.size() + second.size());
}

// The stand-in's file, found holding many keys for the account whose data the game asks for at the start.
void StandInDataOfManyKeys(benchmark::State& state) {
  const auto bytes = static_cast<size_t>(state.range(0));
  const int64_t keys = static_cast<int64_t>(bytes / 32);  // each is that much of the reply
  const Bench::ScratchFolder folder;
  const std::filesystem::path file = folder.path / "title.sqlite";
  std::string ticket, player;
  const auto ask = [&ticket](Clients::Local::Title& title, const std::string& path, const Json& body) {
    const WebRequest request =
        Clients::JsonPost(std::string(Clients::kStandInAddress) + path, body, {{"X-Authorization", ticket}});
    return title.Answer(path, request).body;
  };
  const Json login = {{"TitleId", "T"}, {"AndroidDeviceId", "a device"}, {"CreateAccount", true}};
  {
    Clients::Local::Title title(file, {});
    player = Data::Parse(ask(title, "/Client/LoginWithAndroidDeviceID", login), "login")["data"]["PlayFabId"].Text();
  }
  {
    Clients::Local::Database database(file, "SELECT 1;");
    database.Run(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
        "INSERT INTO user_data SELECT ?, printf('key%07d', i), printf('value%07d', i) FROM n",
        {keys, player});
  }
  Clients::Local::Title title(file, {});
  ticket = Data::Parse(ask(title, "/Client/LoginWithAndroidDeviceID", login), "login")["data"]["SessionTicket"].Text();
  size_t replied = 0;
  for (auto _ : state) replied = ask(title, "/Client/GetUserData", Json::object()).size();
  state.counters["keys"] = static_cast<double>(keys);
  state.counters["bytes"] = static_cast<double>(replied);
}

enum class SceneShape { kParameters, kComponents, kSets, kReferences, kRoots };

// A scene file of `count` of one thing that its reading once looked for across all the others of it: one object's
// parameters, each used by a child's name; one object's components; entries of "set"; references to an object that
// only the roots hold, each from a child of one object; roots.
std::string SceneOf(SceneShape shape, int count) {
  std::string text = R"({"objects": [)";
  const auto each = [&](const auto& write) {
    for (int i = 0; i < count; ++i) text += (i ? "," : "") + write(i);
  };
  switch (shape) {
    case SceneShape::kParameters:
      text += R"({"params": {)";
      each([](int i) { return fmt::format(R"("p{}": "c{}")", i, i); });
      text += R"(}, "children": [)";
      each([](int i) { return fmt::format(R"({{"name": "$p{}"}})", i); });
      text += "]}";
      break;
    case SceneShape::kComponents:
      text += "{";
      each([](int i) { return fmt::format(R"("BoxCollider#{}": {{}})", i); });
      text += "}";
      break;
    case SceneShape::kSets:
      text += R"({"children": [)";
      each([](int i) { return fmt::format(R"({{"name": "c{}"}})", i); });
      text += R"(], "set": {)";
      each([](int i) { return fmt::format(R"("c{}": {{"tag": "t"}})", i); });
      text += "}}";
      break;
    case SceneShape::kReferences:
      text += R"({"name": "list", "RectTransform": {}, "children": [)";
      each([](int) { return std::string(R"({"RectTransform": {}, "ScrollView": {"content": "target"}})"); });
      text += R"(]}, {"name": "target", "RectTransform": {}})";
      break;
    case SceneShape::kRoots: each([](int i) { return fmt::format(R"({{"name": "r{}"}})", i); }); break;
  }
  return text + "]}";
}

// A scene of that shape, read, built and woken, then unloaded.
void SceneOfMany(benchmark::State& state, SceneShape shape) {
  const Bench::ScratchFolder folder;
  Application application(Uvro::CommandLine{.dataFolder = folder.path.string()}.GameOptions(),
                          Backends::Null(Uvro::CommandLine().size));
  const std::string text = SceneOf(shape, static_cast<int>(state.range(0)));
  double loadSeconds = 0, unloadSeconds = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    Scene& scene = Scenes::LoadNow("Many", Data::Parse(text, "a scene"));
    const auto loaded = std::chrono::steady_clock::now();
    World::Get().RemoveScene(scene);
    World::Get().FinishDestruction();
    loadSeconds += std::chrono::duration<double>(loaded - start).count();
    unloadSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - loaded).count();
  }
  state.counters["bytes"] = static_cast<double>(text.size());
  state.counters["load_ms"] = loadSeconds * 1e3 / static_cast<double>(state.iterations());
  state.counters["unload_ms"] = unloadSeconds * 1e3 / static_cast<double>(state.iterations());
}

void SceneSizes(benchmark::internal::Benchmark* entry) {
  entry->Arg(5'000)->Arg(20'000)->Iterations(1)->Unit(benchmark::kMillisecond);
}

BENCHMARK_CAPTURE(SceneOfMany, Parameters, SceneShape::kParameters)->Apply(SceneSizes);
BENCHMARK_CAPTURE(SceneOfMany, Components, SceneShape::kComponents)->Apply(SceneSizes);
BENCHMARK_CAPTURE(SceneOfMany, SetEntries, SceneShape::kSets)->Apply(SceneSizes);
BENCHMARK_CAPTURE(SceneOfMany, References, SceneShape::kReferences)->Apply(SceneSizes);
BENCHMARK_CAPTURE(SceneOfMany, Roots, SceneShape::kRoots)->Apply(SceneSizes);

// Settings whose defaults are one wide record, and a settings file that removes every other one and sets the rest.
void SettingsOverridingWideDefaults(benchmark::State& state) {
  const auto bytes = static_cast<size_t>(state.range(0));
  std::string defaults = "{", overrides = "{";
  for (int i = 0; defaults.size() + 24 < bytes; ++i) {
    defaults += fmt::format("{}\"s{:07}\":{}", i ? "," : "", i, i);
    overrides += fmt::format("{}\"s{:07}\":{}", i ? "," : "", i, i % 2 ? "null" : "1");
  }
  const Data first = Data::Parse(defaults + "}", "defaults"), second = Data::Parse(overrides + "}", "overrides");
  for (auto _ : state) Settings::Load(first, second);
  state.counters["members"] = static_cast<double>(first.Raw().size());
}

// A mixer of many groups, each the parent of the next, so that the last has all the others above it.
void MixerOfALineOfGroups(benchmark::State& state) {
  const auto bytes = static_cast<size_t>(state.range(0));
  std::string groups = R"({"groups": {"g0000000": {})";
  int count = 1;
  for (; groups.size() + 48 < bytes; ++count) {
    groups += fmt::format(R"(,"g{:07}": {{"parent": "g{:07}"}})", count, count - 1);
  }
  const Data data = Data::Parse(groups + "}}", "mixer");
  for (auto _ : state) {
    AudioMixer mixer;
    mixer.Read(data);
    benchmark::DoNotOptimize(mixer.HasGroup("g0000000"));
  }
  state.counters["groups"] = count;
}

// A map of many keys written out as a described field is.
void MapFieldOfManyKeys(benchmark::State& state) {
  const auto bytes = static_cast<size_t>(state.range(0));
  std::map<std::string, int> map;
  for (int i = 0; map.size() * 16 < bytes; ++i) map.emplace(fmt::format("k{:07}", i), i);
  for (auto _ : state) benchmark::DoNotOptimize(WriteValue(&map, ValueTypeOf<std::map<std::string, int>>()));
  state.counters["keys"] = static_cast<double>(map.size());
}

// A text that opens one comment after another and closes none.
void CleanOfUnclosedComments(benchmark::State& state) {
  const auto bytes = static_cast<size_t>(state.range(0));
  std::string text;
  while (text.size() + 3 <= bytes) text += "/* ";
  for (auto _ : state) benchmark::DoNotOptimize(BrondelEngine::JsonExtensions::Clean(text));
  state.counters["bytes"] = static_cast<double>(text.size());
}

void SmallSizes(benchmark::internal::Benchmark* entry) {
  entry->Arg(60 << 10)->Arg(600 << 10)->Iterations(1)->Unit(benchmark::kMillisecond);
}

BENCHMARK(SlotWithManyItems)->Arg(960'000)->Arg(kReplyBytes)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(LaunchWithALargeSlot)
    ->Arg(0)
    ->Arg(960'000)
    ->Arg(kReplyBytes)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Parse, ReplyOfManyEmptyObjects, Shape::kManyEmptyObjects, Path::kReply)->Apply(Sizes);
BENCHMARK_CAPTURE(Parse, ReplyOfOneWideObject, Shape::kOneWideObject, Path::kReply)->Apply(Sizes);
BENCHMARK_CAPTURE(Parse, ReplyNestedToTheLimit, Shape::kDeepNesting, Path::kReply)->Apply(Sizes);
BENCHMARK_CAPTURE(Parse, FileOfManyEmptyObjects, Shape::kManyEmptyObjects, Path::kFile)->Apply(Sizes);
BENCHMARK_CAPTURE(Parse, FileOfOneWideObject, Shape::kOneWideObject, Path::kFile)->Apply(Sizes);
BENCHMARK_CAPTURE(Parse, FileNestedToTheLimit, Shape::kDeepNesting, Path::kFile)->Apply(Sizes);
BENCHMARK(ShopVisitWithALargeSlot)->Apply(Sizes)->UseManualTime();
BENCHMARK(OldSaveFileOfALongName)->Apply(Sizes);
BENCHMARK(MergeOfTwoWideObjects)->Apply(Sizes);
BENCHMARK(StandInDataOfManyKeys)->Apply(Sizes);
BENCHMARK(SettingsOverridingWideDefaults)->Apply(Sizes);
BENCHMARK(MixerOfALineOfGroups)->Apply(SmallSizes);
BENCHMARK(MapFieldOfManyKeys)->Apply(Sizes);
BENCHMARK(CleanOfUnclosedComments)->Apply(SmallSizes);

}  // namespace
