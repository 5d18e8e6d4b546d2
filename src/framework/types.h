#pragma once

namespace DravelEngine {

void RegisterFrameworkTypes();

}  // namespace DravelEngine
