// The services that start by themselves around the first scene.
#pragma once

#include "engine/app/application.h"

namespace Uvro {

void AddStartUpHooks(Engine::AppOptions& options);

}  // namespace Uvro
