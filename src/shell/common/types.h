#pragma once

namespace Uvro {

void RegisterShellCommonTypes();

}  // namespace Uvro
