#pragma once

namespace Uvro {

void RegisterShellTypes();

}  // namespace Uvro
