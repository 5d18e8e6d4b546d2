#pragma once

#include "engine/engine.h"

namespace Engine {
class Text;
}

namespace Uvro {

// Shows the smoothed frame time along the bottom of the window, for the developer switch showFPS.
class Fps : public Component {
 public:
  void Describe(Fields& f) override;
  void OnFrame() override;

 private:
  Ref<Text> label;
  float deltaTime = 0;
};

}  // namespace Uvro
