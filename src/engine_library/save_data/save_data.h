// The library's save slots: JSON documents that are read at the start, live in memory, and are all written whenever
// the application goes to the background or quits. The game's own progress does not pass through here.
#pragma once

#include "engine_library/global_defines.h"
#include "engine_library/project_settings.h"
#include "engine_library/save_data/saveable.h"
#include "engine_library/systems.h"

namespace BrondelEngine {

namespace SaveData {

class SaveDataSettingsExtension : public IProjectSettingsExtension {
 public:
  BrondelGlobalDefines::eSaveDataSystem system = BrondelGlobalDefines::eSaveDataSystem::PrefStore;
  int version = 1;  // a stored document of another version is dropped
  int numSaveSlots = 1;
  bool useEncryption = false;  // only adds a digest that shows damage and hand edits; nothing is enciphered

  std::string_view Title() const override { return "Save Data Settings"; }
  void Describe(Fields& f) override;
  void OnLoaded() override { numSaveSlots = std::max(numSaveSlots, 1); }
};

class BrondelSaveData {
 public:
  static InitializeSystemAttribute AsSystem();
  static Task<> Initialize();

  static bool IsDataLoaded();
  static Event<>& OnDataLoaded();

  // Both wait for the system's start, and touch only memory. An invalid slot is logged and gives false.
  static Task<bool> Save(std::shared_ptr<ISaveable> saveable);                // into the slot that was loaded from last
  static Task<bool> Load(std::shared_ptr<ISaveable> saveable, int slot = 0);  // true when any entry was found

  static void SyncSaveData();  // has written everything when it returns
  static void OnAppPaused() { SyncSaveData(); }

  // Only the stored copies go: the next sync writes what is in memory again.
  static Task<> DeleteSaveSlot(int slot);
  static Task<> DeleteAllSaveSlots();  // and every preference of the whole game
};

}  // namespace SaveData

namespace SaveableExtensions {

inline Task<bool> Save(SaveData::ISaveable& saveable) {
  return SaveData::BrondelSaveData::Save(saveable.shared_from_this());
}
inline Task<bool> Load(SaveData::ISaveable& saveable, int slot = 0) {
  return SaveData::BrondelSaveData::Load(saveable.shared_from_this(), slot);
}

}  // namespace SaveableExtensions
}  // namespace BrondelEngine
