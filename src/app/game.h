// Where the game is put together: its types, its states, its start-up hooks and its first scene.
#pragma once

#include "engine/app/application.h"

namespace Uvro {

std::string_view GameVersion();
void RegisterGameTypes();

// Adds what makes the application Pellowin. The folders, settings and seed stay the caller's.
void ConfigureGame(Engine::AppOptions& options);

}  // namespace Uvro
