// The cut-scene that ends the game's final level.
#pragma once

#include "engine/engine.h"

namespace Engine {
class Director;
}

namespace Uvro {

// A volume on the outro panel, where the cut-scene's own bird takes over from the hero.
class OutroTriggerStart : public Component {
 public:
  Ref<Director> timeline;
  Ref<SceneObject> torrikContainer, torrik;

  void Describe(Fields& f) override;
  void OnTriggerEnter(Collider&) override;

 private:
  Routine FollowTheBird(Ref<SceneObject> hero);
};

// The cut-scene enables it at its end, which completes the level.
class EndOfOutroHack : public Component {
 public:
  void OnEnabled() override;
};

}  // namespace Uvro
