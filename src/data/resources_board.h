// The resource bar's board. Whoever changes feathers, power-up counts or the outfit mark says so here; while the bar
// is not shown nobody listens.
#pragma once

#include "engine/engine.h"
#include "framework/blackboard.h"

namespace Uvro {

struct UpdateFeathersAndRimuMsg {};
struct UpdateOutfitCalloutMarkerMsg {};
struct UpdateCharacterPortraitMsg {};

inline Blackboard& resourcesBlackboard() {
  struct ResourcesBoard {
    Blackboard board;
  };
  return AppLocal<ResourcesBoard>().board;
}

}  // namespace Uvro
