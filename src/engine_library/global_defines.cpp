#include "engine_library/global_defines.h"

#include "clients/service.h"
#include "engine/core/settings.h"

namespace BrondelEngine {

std::string BrondelGlobalDefines::SUPABASE_URL() { return Clients::AddressOf("functions.address"); }
std::string BrondelGlobalDefines::SUPABASE_API_KEY() { return Engine::Settings::Secret("functions.apiKey"); }

}  // namespace BrondelEngine
