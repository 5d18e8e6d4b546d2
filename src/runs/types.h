#pragma once

namespace Uvro {

void RegisterRunsTypes();

}  // namespace Uvro
