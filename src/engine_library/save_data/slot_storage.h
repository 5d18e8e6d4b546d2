// Where a slot's text is kept. CloudSave has no remote store: it is the preference store under another name.
#pragma once

#include "engine_library/save_data/save_data.h"

namespace BrondelEngine::SaveData::SlotStorage {

using System = BrondelGlobalDefines::eSaveDataSystem;

std::string Read(System system, const std::string& key);  // empty when nothing is stored; FileError when unreadable
bool Write(System system, const std::string& key, std::string_view text);  // logs how it went
void Delete(System system, const std::string& key);
void SetAside(System system, const std::string& key);  // where no write will replace it

}  // namespace BrondelEngine::SaveData::SlotStorage
