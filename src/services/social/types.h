#pragma once

namespace Uvro {

void RegisterSocialTypes();

}  // namespace Uvro
