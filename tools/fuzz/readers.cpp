// libFuzzer on the readers of outside bytes, inside the running game:
//
//   cmake --preset fuzz && cmake --build --preset fuzz
//   PELLOWIN_READER=save_file build/fuzz/bin/pellowin_fuzz -max_total_time=300 -dict=tools/fuzz/words.dict CORPUS
//
// A reader may refuse its bytes with a ContentError or a FileError. Any other exception is a find.
#include <cstdlib>

#include "app/game.h"
#include "clients/firebase.h"
#include "clients/gaming_services.h"
#include "clients/playfab.h"
#include "clients/service.h"
#include "data/cosmetics/appearance_manager.h"
#include "data/cta/cta_manager.h"
#include "data/powerups/powerups.h"
#include "data/save/player_data.h"
#include "data/save/save_load_manager.h"
#include "engine/render/draw_list.h"
#include "engine/storage/preferences.h"
#include "engine/ui/ui.h"
#include "engine/ui/widgets.h"
#include "engine_library/app_lifecycle_handler.h"
#include "engine_library/save_data/slot_storage.h"
#include "framework/state_machine.h"

namespace {

using namespace Uvro;
namespace fs = std::filesystem;

// Drops the two refusals a reader is allowed and lets any other exception through. Wrapping each
// parser on its own lets one input go to several: a refusal by the first does not keep the bytes
// from the next. Readers that do not use it let even a refusal reach libFuzzer, as nothing catches
// between them and the entry point.
void Attempt(const Action& read) {
  try {
    read();
  } catch (const ContentError&) {
  } catch (const FileError&) {
  }
}

// The ".unreadable" neighbour of an earlier input goes first, so that each input finds the folder
// in the same state.
void Lay(const fs::path& file, const std::string& bytes) {
  fs::remove(file.string() + ".unreadable");
  Files::Replace(file, bytes);
}

// The bytes must lie in save.bin before Create runs. The progress, score and save that follow make
// the game work on whatever was loaded, so a bad value that got past the loading can still show
// itself.
void ReadSaveFile(const std::string& bytes) {
  Lay(App::DataFolder() / "save.bin", bytes);
  PlayerData::Create();
  PlayerData::instance().SetLevelProgress(1, 1, {true, true, true}, true);
  PlayerData::instance().InsertScore(10, "fuzz");
  PlayerData::instance().Save();
}

void ReadSaveSlot(const std::string& bytes) {
  Preferences::SetString("MAIN_SAVE_STRING", bytes);
  // Writes back the amount just read: the update path runs without changing the number.
  SaveLoadManager::Instance->UpdateFeatherAmount(SaveLoadManager::Instance->GetFeathers(), true);
  SaveLoadManager::Instance->SetUpToDateSave(bytes);
  // Parses what the preference holds by now, which need not be the input any more after the two
  // calls above.
  SaveSlotStructure::FromJson(Preferences::GetString("MAIN_SAVE_STRING"));
}

void ReadPreferences(const std::string& bytes) {
  const fs::path file = App::DataFolder() / "preferences.json";
  Lay(file, bytes);
  Preferences::Open(file);
  // Changing and saving makes the parsed values go through the writer too.
  Preferences::SetInt("fuzz", 1);
  Preferences::Save();
}

void ReadLibrarySlot(const std::string& bytes) {
  using namespace BrondelEngine;
  Lay(App::DataFolder() / "fuzz.bin", bytes);
  // In an Attempt of its own, so that bytes refused as a binary file are still tried as a
  // preference below.
  Attempt([] { SaveData::SlotStorage::Read(SaveData::SlotStorage::System::Binary, "fuzz"); });

  // Keys left by an earlier input would make the result depend on more than these bytes.
  Preferences::DeleteAll();
  Preferences::SetString("SaveSlot_0", bytes);
  Forget(SaveData::BrondelSaveData::Initialize());
  SaveData::BrondelSaveData::SyncSaveData();
  // These events outlive the input. Handlers left on them would pile up from one input to the
  // next.
  AppLifecycleHandler::OnAppPaused().Clear();
  AppLifecycleHandler::OnAppQuit().Clear();
  // No frame is run in this reader, so whatever waits for one is resumed by hand.
  Scheduler::ResumeFrameWaits();
}

void ReadTitleData(const std::string& bytes) {
  Attempt([&] { TorrikAppearanceManager::Instance->RefreshPrices(bytes); });
  Attempt([&] { TorrikPowerupManager::Instance->DeserializeConfig(bytes); });
  // The URLs come from the input as well, so each one is taken on through the file name to the
  // path.
  Attempt([&] {
    for (const CTAItem& item : DownloadedCTAItems::FromJson(bytes).ctaItems) {
      TorrikCTAManager::GetDownloadedSpriteFilePath(TorrikCTAManager::GetSpriteFilename(item.ctaSpriteURL));
    }
  });
}

void ReadReplies(const std::string& bytes) {
  Web::Route(std::string(Clients::kStandInAddress), [&](const WebRequest&) {
    // The length picks the status, so both branches of the clients are reached: 5 bytes answer
    // with 400, an empty input with 200. The same bytes serve as the body and as the Date header.
    return WebReply{bytes.size() % 2 ? 400 : 200, {{"Date", bytes}}, bytes};
  });
  const auto report = [](const Clients::PlayFab::PlayFabError& error) { error.ShortReport() += error.FullReport(); };
  Clients::PlayFab::Client client;
  client.LoginWithAndroidDeviceID("fuzz", {}, report);
  client.GetAccountInfo({}, report);
  client.GetTitleData({}, report);
  client.GetUserData({}, report);
  client.GetPlayerStatistic("fuzz", {}, report);
  client.GetLeaderboard("fuzz", 0, 10, {}, report);
  Clients::Firebase::RemoteConfig::FetchAsync({});
  const Future<> signIn = Spawn(Clients::GamingServices::SignInAnonymouslyAsync());
  // The calls above only start requests; the frames give them time to be answered before Activate.
  for (int frame = 0; frame < 3; ++frame) Application::Current().RunFrame();
  Clients::Firebase::RemoteConfig::Activate();
  // The handler refers to this call's bytes, so it must not stay behind when the call returns.
  Web::Route(std::string(Clients::kStandInAddress), {});
}

void ReadRichText(const std::string& bytes) {
  // Built on the first input and kept, so later inputs only change its text.
  static const Ref<Text> label = [] {
    SceneObject& object = SceneObject::Create("Label", &SceneObject::Create("Canvas").Add<Canvas>().Object());
    object.Add<RectTransform>().Place({0.5f, 0.5f}, {}, {400, 200});
    return &object.Add<Text>();
  }();
  label->text = bytes;
  label->wrap = bytes.size() % 2;
  DrawList list;
  Ui::Draw(list);
  for (const DrawList::Batch& batch : list.batches) {
    // The list goes to no renderer here, so the pending texture data is taken by hand.
    if (batch.texture) batch.texture->TakePending();
  }
}

const std::map<std::string, void (*)(const std::string&)> kReaders = {
    {"save_file", ReadSaveFile},       {"save_slot", ReadSaveSlot},   {"preferences", ReadPreferences},
    {"library_slot", ReadLibrarySlot}, {"title_data", ReadTitleData}, {"replies", ReadReplies},
    {"rich_text", ReadRichText}};

// Set once in LLVMFuzzerInitialize, before the first input.
void (*reader)(const std::string&);

// The start scene without the menus, so that a frame is cheap.
void StartGame() {
  // Static because mkdtemp writes the final name into it and the exit handler reads that name
  // again.
  static std::string folder = "/dev/shm/pellowin-fuzz-XXXXXX";
  AppOptions options;
  ConfigureGame(options);
  options.contentFolders = {FindContentFolder()};
  options.dataFolder = mkdtemp(folder.data());
  static Application& game = *new Application(std::move(options), Backends::Null({540, 960}));
  // Exit handlers run in reverse order, so the folder string, made earlier, is still alive here.
  // _Exit then ends the process without the remaining handlers and destructors.
  std::atexit([] {
    fs::remove_all(folder);
    std::_Exit(0);
  });
  game.Start();
  for (int frame = 0; frame < 10; ++frame) game.RunFrame();
  // The menus are stopped along with the screens they would show: a splash's timer would change state later.
  for (PCState* state : FindComponents<PCState>(Inactive::Include)) state->StopAllRoutines();
  FindComponent<PCFsm>()->SetEnabled(false);
  Scenes::Unload("UI");
  game.RunFrame();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  const char* name = std::getenv("PELLOWIN_READER");
  if (!name || !kReaders.contains(name)) {
    fmt::print(stderr, "Set PELLOWIN_READER to one of:\n");
    for (const auto& [known, read] : kReaders) fmt::print(stderr, "  {}\n", known);
    std::exit(2);
  }
  reader = kReaders.at(name);
  StartGame();
  Log::SetPrintLevel(LogLevel::Exception);
  // Turns an exception that the game logs instead of throwing into a crash, which libFuzzer
  // records. It listens only after StartGame, so it judges the inputs and not the start.
  static const Log::Subscription watch = Log::Listen([](const LogLine& line) {
    if (line.level == LogLevel::Exception) std::abort();
  });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t count) {
  reader(std::string(reinterpret_cast<const char*>(bytes), count));
  return 0;
}
