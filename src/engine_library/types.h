#pragma once

namespace BrondelEngine {

void RegisterLibraryTypes();

}  // namespace BrondelEngine
