// What a level asks of the player. The missions that count it are in runner/missions/.
#pragma once

#include "engine/engine.h"

namespace Uvro {

NAMED_ENUM(MissionType, Empty, CollectUVROLetters, CollectFeathers, SaveTorrik, JumpObstacles, TravelMeters,
           CompletePursuits, CollectRumiSeeds, KOPredators, DuckUnderObjects, TutorialMission, JumpPredators)

struct MissionDefinition {
  MissionType type = MissionType::Empty;
  int amount = 0;

  void Describe(Fields& f) {
    f("type", type);
    f("amount", amount);
  }
};

}  // namespace Uvro
