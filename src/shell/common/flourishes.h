// Decoration for any screen. It runs in real time and leaves the game's random numbers alone.
#pragma once

#include <vector>

#include "engine/engine.h"
#include "engine/render/scatter_random.h"

namespace Engine {
class Sprite;
}

namespace Uvro {

// Throws pieces up from the middle of its object's rectangle. The theme has it as ui/theme/confetti.
class ConfettiBurst : public Component {
 public:
  int count = 70;
  float perSecond = 0;    // thrown one by one, without a call
  float width = 0;        // of the line that they start from
  Vec2 speed{900, 2300};  // the ranges to pick from
  Vec2 size{22, 40};
  Vec2 life{1.3f, 2.1f};
  float spread = 60;  // degrees to either side of straight up
  float gravity = 1700;
  std::vector<Color> colors;
  std::shared_ptr<Sprite> sprite;  // without one, strips of paper that flutter

  void Play();

  void Describe(Fields& f) override;
  void OnFrame() override;
  void OnDisabled() override;

 private:
  struct Piece {
    Ref<SceneObject> object;
    Vec3 velocity;
    float spin, life, weight;
  };

  void Throw();

  std::vector<Piece> pieces_;
  ScatterRandom random_;
  float due_ = 0;
};

// Grows its widget from nothing whenever it is shown, each a moment after the sibling before it.
class PopIn : public Component {
 public:
  float delay = 0;
  float stagger = 0.04f;

  void Describe(Fields& f) override;
  void OnEnabled() override;
};

}  // namespace Uvro
