#pragma once

namespace Engine {

void RegisterEngineTypes();

}  // namespace Engine
