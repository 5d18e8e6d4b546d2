// Secrets of the player, in the desktop's keyring and nowhere else on disk. Without a keyring they last until the
// game ends, and one log line says so.
#pragma once

#include <string>

#include "engine/core/task.h"

namespace Engine::Credentials {

Task<std::string> Read(std::string name);  // empty when absent; waits only for what an earlier launch stored
void Write(const std::string& name, std::string value);  // empty text removes

}  // namespace Engine::Credentials
