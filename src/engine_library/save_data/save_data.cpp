/*
 * Keeps the save slots in memory as JSON objects and exchanges them with SlotStorage as whole
 * documents. Initialize reads the slots; from then on Save and Load touch only the copy in memory,
 * and stored text changes when a sync runs or a slot is deleted. A sync first collects the
 * registered saveables into the current slot and then writes every slot. Save and Load wait for
 * isInitialised, so they may be called before the system has started. The slots, the registered
 * objects and the flags share one State.
 */
#include "engine_library/save_data/save_data.h"

#include <nlohmann/json.hpp>

#include "engine/storage/preferences.h"
#include "engine_library/app_lifecycle_handler.h"
#include "engine_library/collection_extensions.h"
#include "engine_library/save_data/slot_storage.h"
#include "engine_library/utilities/encryption_utils.h"

namespace BrondelEngine::SaveData {
namespace {

constexpr int kInitialisationOrder = 10;

// One stored document. The data object is flat: each marked field is one entry under its full
// name, and key holds the digest that CreateJson computes when useEncryption is on.
struct SaveData {
  std::string key;
  int version = 0;
  Json data = Json::object();
};

struct SaveSlot {
  SaveData saveData;
};

struct State {
  std::vector<SaveSlot> saveSlots;
  // Shared ownership: no entry is taken out again, so a registered object lives at least as long
  // as this list.
  std::vector<std::shared_ptr<ISaveable>> saveables;
  // Changed by a Load with a valid slot; Save and the sync put their entries into this one.
  int currentSaveSlot = 0;
  bool isInitialised = false;
  bool isDataLoaded = false;
  Event<> onDataLoaded;
};

// Falls back to an AppLocal page when the project settings have none, so callers need no null
// check.
const SaveDataSettingsExtension& Page() {
  const auto* page = ProjectSettings::GetExtension<SaveDataSettingsExtension>();
  return page ? *page : AppLocal<SaveDataSettingsExtension>();
}

std::string GetSaveKey(int slot) { return fmt::format("SaveSlot_{}", slot); }
std::string CryptoHash(std::string_view text) { return EncryptionUtils::ComputeSHA256Hash(text); }

std::string CreateJson(SaveData& document) {
  // The digest covers the compact dump of data alone. The check after reading dumps the parsed
  // data the same way, so the two-space layout of the stored text plays no part in it, and neither
  // does the version.
  document.key = Page().useEncryption ? CryptoHash(document.data.dump()) : "";
  return Json{{"key", document.key}, {"version", document.version}, {"data", document.data}}.dump(2);
}

// Throws for a text that is no document.
std::optional<SaveData> ConvertJsonToSaveData(std::string_view text, const std::string& source) {
  // Nothing stored is no error: this returns before the parser, which would have to refuse an
  // empty text.
  if (text.empty()) return std::nullopt;
  const Data parsed = Data::Parse(text, source);
  if (!parsed["data"].IsRecord()) parsed["data"].Fail("expected a record in braces");
  SaveData document{ReadAs<std::string>(parsed["key"]), ReadAs<int>(parsed["version"]), parsed["data"].Raw()};
  // With useEncryption off the stored key is not compared. The comparison comes before the version
  // check, so a damaged document is logged even if its version is also outdated.
  if (Page().useEncryption && CryptoHash(document.data.dump()) != document.key) {
    Log::Error("[BrondelSaveData]  ConvertJsonToSaveData - Encryption check failed.");
    return std::nullopt;
  }
  // There is no migration: a document of version 1 under settings of version 2 gives nothing, and
  // LoadSaveData then sets it aside.
  if (document.version != Page().version) return std::nullopt;
  return document;
}

// A stored copy that cannot be used is set aside before the next sync writes the empty slot in its place.
std::optional<SaveData> LoadSaveData(const std::string& key) {
  try {
    const std::string text = SlotStorage::Read(Page().system, key);
    std::optional<SaveData> document = ConvertJsonToSaveData(text, key);
    // A text that was present but failed the digest or version check is moved away. An empty text
    // means that there is nothing to move.
    if (!document && !text.empty()) {
      Guarded("setting a save slot aside", [&] { SlotStorage::SetAside(Page().system, key); });
    }
    return document;
  } catch (const std::runtime_error& failure) {
    Log::Error("[BrondelSaveData]  {} is unreadable and is set aside: {}", key, failure.what());
    Guarded("setting a save slot aside", [&] { SlotStorage::SetAside(Page().system, key); });
    // Giving nothing instead of throwing on lets LoadAllSlots continue with the remaining slots.
    return std::nullopt;
  }
}

void LoadAllSlots() {
  State& state = AppLocal<State>();
  Log::Info("[BrondelSaveData]  Loading save data...");
  state.isDataLoaded = false;
  state.saveSlots.clear();
  for (int slot = 0; slot < Page().numSaveSlots; ++slot) {
    // The position in the vector is the slot number, so a slot without a usable document still
    // gets an empty one. It needs the current version: with the default 0 under settings of
    // version 1, its next stored copy would be dropped on reading.
    state.saveSlots.push_back({LoadSaveData(GetSaveKey(slot)).value_or(SaveData{.version = Page().version})});
  }
  state.isDataLoaded = true;
  // isDataLoaded is already true for the handlers, but during Initialize isInitialised is not, so
  // a Save or Load that a handler calls waits until Initialize has finished.
  state.onDataLoaded.Invoke();
  Log::Info("[BrondelSaveData]  Data loaded successfully.");
}

Task<> InternalSyncSaveData() {
  State& state = AppLocal<State>();
  // Before the slots are loaded there is nothing to write, and the Save calls below would wait for
  // the start.
  if (state.saveSlots.empty()) co_return;
  // Goes by index and asks for the size each time, because a saveable registered during a co_await
  // may move the vector's elements.
  for (size_t i = 0; i < state.saveables.size(); ++i) co_await BrondelSaveData::Save(state.saveables[i]);
  bool allWritten = true;
  for (int slot = 0; slot < std::ssize(state.saveSlots); ++slot) {
    const std::string text = CreateJson(state.saveSlots[slot].saveData);
    // With &= the write runs even after an earlier slot has failed; && would skip the remaining
    // slots.
    allWritten &= SlotStorage::Write(Page().system, GetSaveKey(slot), text);
    Log::Info("[BrondelSaveData]  \n {}", text);
  }
  if (allWritten) Log::Info("[BrondelSaveData]  Sync completed successfully.");
}

// Makes the slot current and registers the saveable. Null for a slot that does not exist.
Json* Open(const std::shared_ptr<ISaveable>& saveable, int slot) {
  State& state = AppLocal<State>();
  if (!saveable) throw NullReference("there is no saveable");
  // Checked against the loaded slots, not the settings. A refused slot leaves both the current
  // slot and the list of saveables as they were.
  if (slot < 0 || slot >= std::ssize(state.saveSlots)) {
    Log::Error("[BrondelSaveData]  Invalid save slot.");
    return nullptr;
  }
  state.currentSaveSlot = slot;
  ListExtensions::SafeAdd(state.saveables, saveable);
  // Points into saveSlots, so it holds only until the slots are loaded again. Save and Load use it
  // without suspending in between.
  return &state.saveSlots[slot].saveData.data;
}

// Visits the marked fields in marking order under their full entry names. An object with the id
// "TimedEvent.daily" and the key "paused" gives "TimedEvent.daily.paused"; a static field takes
// its declaring class in place of the id.
void ForEachEntry(ISaveable& saveable, const std::function<void(const std::string&, const SaveAttribute&)>& visit) {
  SaveFields fields;
  saveable.MarkFields(fields);
  const std::string id = saveable.Id();  // loading a field may change it
  for (const SaveAttribute& field : fields.All()) {
    visit((field.declaringClass.empty() ? id : field.declaringClass) + "." + field.Key, field);
  }
}

Wait Started() {
  return Until([] { return AppLocal<State>().isInitialised; });
}

}  // namespace

void SaveDataSettingsExtension::Describe(Fields& f) {
  f("system", system);
  f("version", version);
  f("numSaveSlots", numSaveSlots);
  f("useEncryption", useEncryption);
}

InitializeSystemAttribute BrondelSaveData::AsSystem() { return {"BrondelSaveData", kInitialisationOrder, Initialize}; }

Task<> BrondelSaveData::Initialize() {
  Log::Info("[BrondelSaveData]  Initializing...");
  AppLocal<State>().isInitialised = false;
  LoadAllSlots();
  AppLifecycleHandler::OnAppPaused().Add(nullptr, OnAppPaused);
  // A desktop window closes without ever going to the background.
  AppLifecycleHandler::OnAppQuit().Add(nullptr, [] {
    if (App::IsQuitting()) SyncSaveData();
  });
  // Set last, since this releases every Save and Load that waits in Started.
  AppLocal<State>().isInitialised = true;
  co_return;
}

bool BrondelSaveData::IsDataLoaded() { return AppLocal<State>().isDataLoaded; }
Event<>& BrondelSaveData::OnDataLoaded() { return AppLocal<State>().onDataLoaded; }
void BrondelSaveData::SyncSaveData() { Forget(InternalSyncSaveData(), "the save-data sync"); }

Task<bool> BrondelSaveData::Save(std::shared_ptr<ISaveable> saveable) {
  // The shared_ptr taken by value keeps the object alive while the coroutine waits here.
  co_await Started();
  Json* data = Open(saveable, AppLocal<State>().currentSaveSlot);
  if (!data) co_return false;
  ForEachEntry(*saveable, [data](const std::string& name, const SaveAttribute& field) {
    Json value;
    field.read(value);
    // A null is left out, so an entry saved earlier under this name stays.
    if (value.is_null()) return Log::Warning("[BrondelSaveData]  Skipping null field: {}", name);
    (*data)[name] = std::move(value);
  });
  co_return true;
}

Task<bool> BrondelSaveData::Load(std::shared_ptr<ISaveable> saveable, int slot) {
  co_await Started();
  const Json* data = Open(saveable, slot);
  if (!data) co_return false;
  bool found = false;
  ForEachEntry(*saveable, [&](const std::string& name, const SaveAttribute& field) {
    // A missing entry leaves the field at its present value. One entry out of three is enough for
    // the result true.
    if (!data->contains(name)) return Log::Warning("[BrondelSaveData]  No data found for key: {}", name);
    field.write(Data(data->at(name), name));
    found = true;
  });
  co_return found;
}

Task<> BrondelSaveData::DeleteSaveSlot(int slot) {
  SlotStorage::Delete(Page().system, GetSaveKey(slot));
  co_return;
}

Task<> BrondelSaveData::DeleteAllSaveSlots() {
  // Slots kept as files are out of reach of Preferences::DeleteAll, so each slot is deleted
  // through its own storage first.
  for (int slot = 0; slot < Page().numSaveSlots; ++slot) co_await DeleteSaveSlot(slot);
  Preferences::DeleteAll();
  if (Preferences::Save()) Log::Info("[BrondelSaveData]  All save data deleted");
}

}  // namespace BrondelEngine::SaveData
