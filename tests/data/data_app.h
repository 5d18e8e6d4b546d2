#pragma once

#include "data/save/save_load_manager.h"
#include "engine/storage/preferences.h"
#include "support/test_app.h"

namespace Uvro {

// An application with a save slot and nothing else of the game.
struct SlotApp : Testing::TestApp {
  SlotApp() { Testing::Make<SaveLoadManager>(); }

  void Restart() {
    Relaunch();
    Testing::Make<SaveLoadManager>();
  }
};

inline SaveLoadManager& Slot() { return *SaveLoadManager::Instance; }
inline std::string StoredSlot() { return Preferences::GetString(SaveLoadManager::kSlotKey); }

}  // namespace Uvro
