// What is posted on the run's board, TrackManager::blackboard.
#pragma once

#include "data/kinds.h"
#include "engine/engine.h"
#include "runner/input_reader.h"

namespace Uvro {

class TutorialCanvas;

struct SeedCollectedMsg {};  // normal and golden alike
struct LetterCollectedMsg {};
struct PowerupGrabbedMsg {
  TorrikPowerupType type;
};
struct KilledPredatorMsg {};
struct DuckedUnderObstacleMsg {};
struct JumpedOverObstacleMsg {};
struct JumpedOverPredatorMsg {};
struct PursuitEndedMsg {};          // whatever ended it, also a death
struct MissionsCompletedMsg {};     // letters are still missing
struct AllMissionsCompletedMsg {};  // on the final level it comes twice: before and after the ending
struct TutorialTriggerMsg {
  Ref<TutorialCanvas> tutorialCanvas;
  Inputs requiredInput = Inputs::NONE;
  bool hideCanvas = false;
  bool enableControlsOnClear = false;
};

}  // namespace Uvro
