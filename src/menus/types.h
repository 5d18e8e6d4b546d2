#pragma once

namespace Uvro {

void RegisterMenusTypes();

}  // namespace Uvro
