// What the whole library agrees on.
#pragma once

#include <string>

#include "engine/core/named_enum.h"

namespace BrondelEngine {

struct BrondelGlobalDefines {
  NAMED_MEMBER_ENUM(eSaveDataSystem, PrefStore, JSON, Binary, CloudSave)

  // Where the maker's hosted functions are: the settings "functions.address" and "functions.apiKey".
  static std::string SUPABASE_URL();
  static std::string SUPABASE_API_KEY();  // never log it
};

}  // namespace BrondelEngine
