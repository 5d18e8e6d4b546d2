#pragma once

namespace Uvro {

void RegisterRunnerTypes();

}  // namespace Uvro
