#pragma once

namespace Uvro {

void RegisterCloudTypes();

}  // namespace Uvro
