// What nearly every game file needs of the engine. Physics, animation, widgets, sound and the rest are included by
// those who use them.
#pragma once

#include "engine/app/app.h"
#include "engine/assets/assets.h"
#include "engine/core/app_local.h"
#include "engine/core/event.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/scene/component.h"
#include "engine/scene/scenes.h"

// The namespaces built on the engine use its names unqualified.
namespace DravelEngine {
using namespace Engine;
}
namespace BrondelEngine {
using namespace Engine;
}
namespace Uvro {
using namespace Engine;
using namespace DravelEngine;
}  // namespace Uvro
