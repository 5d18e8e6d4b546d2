#pragma once

#include "engine/engine.h"

namespace Uvro {

// Shows the smoothed frame time along the bottom of the window, for the developer switch showFPS.
class Fps : public Component {
 public:
  void OnLateFrame() override;

 private:
  float deltaTime = 0;
};

}  // namespace Uvro
