// Arrow keys, WASD and one-finger swipes as the four moves of a run.
#pragma once

#include "engine/engine.h"

namespace Uvro {

struct InputFlags {
  bool up = false, down = false, left = false, right = false;  // in this frame
  bool holdUp = false, holdDown = false, holdLeft = false, holdRight = false;
};

NAMED_ENUM(Inputs, UP, DOWN, LEFT, RIGHT, LEFTorRIGHT, NONE)

// Each user keeps a reader of its own and asks it once a frame. One touch gives one move at most.
class InputReader {
 public:
  InputFlags ReadInput();

 private:
  void ReadSwipe(Vec2 position, InputFlags& flags);

  Vec2 _startingTouch;
  bool _isSwiping = false;
};

}  // namespace Uvro
