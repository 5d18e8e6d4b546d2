#pragma once

namespace Uvro {

void RegisterAnalyticsTypes();

}  // namespace Uvro
