#pragma once

namespace Uvro {

void RegisterDataTypes();

}  // namespace Uvro
