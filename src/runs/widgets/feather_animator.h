// The flurry of feathers that goes with a reward, and the count that rises with it.
#pragma once

#include <memory>
#include <vector>

#include "engine/animation/clip.h"
#include "engine/engine.h"

namespace Engine {
class Text;
}

namespace Uvro {

struct InGameConfig;

// On a feather's template. Its clip ends with the event "FinishAnimation".
class FeatherAnimation : public Component, public AnimationEventReceiver {
 public:
  void FinishAnimation() { SetActive(false); }
  bool OnAnimationEvent(std::string_view name) override {
    if (name != "FinishAnimation") return false;
    FinishAnimation();
    return true;
  }
};

// Its feathers are siblings of its object. They pile up, call after call, until StopAnimation.
class FeatherAnimatorController : public Component {
 public:
  std::shared_ptr<Template> featherPrefab;
  int poolSize = 1;

  // Counts the configuration's letters reward onto `amount`, eight for each feather shown. The text may be null.
  // On an inactive object nothing plays and `finish` is not run.
  void AnimateFeathers(const InGameConfig& config, Ref<Text> text, int amount, Action finish = {});
  void StopAnimation();

  void Describe(Fields& f) override;

 private:
  Routine CountUp(int total, Ref<Text> text, int shown, Action finish);

  std::vector<Ref<SceneObject>> _feathers;
};

}  // namespace Uvro
