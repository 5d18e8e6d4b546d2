#pragma once

#include "data/cosmetics/character_appearance.h"
#include "data/cosmetics/material_switchers.h"
#include "data/kinds.h"
#include "engine/animation/animator.h"

namespace Uvro {

// The stage on which the score card's bird is filmed.
class TorrikRenderScene : public Component {
 public:
  static constexpr char kSceneName[] = "UI_TorrikRenderTexture";

  Ref<Animator> torrikAnimator;                                        // the one in use
  Ref<Animator> goldAnimator, silverAnimator, normalAnimator;          // only the last is used
  Ref<SceneObject> normalSkin, silverSkin, goldSkin;                   // the last two may be absent
  Ref<TorrikMaterialHackStandalone> silverStandalone, goldStandalone;  // of those two

  // Always the normal model, dressed in what the player has equipped.
  void SetSkin(TorrikSkin) {
    torrikAnimator = normalAnimator;
    normalSkin->SetActive(true);
    if (silverSkin) silverSkin->SetActive(false);
    if (goldSkin) goldSkin->SetActive(false);
    _appearanceSystem->RefreshAppearance();
  }

  void Describe(Fields& f) override {
    f("_appearanceSystem", _appearanceSystem);
    f("goldAnimator", goldAnimator);
    f("silverAnimator", silverAnimator);
    f("normalAnimator", normalAnimator);
    f("normalSkin", normalSkin);
    f("silverSkin", silverSkin);
    f("goldSkin", goldSkin);
    f("silverStandalone", silverStandalone);
    f("goldStandalone", goldStandalone);
  }

 private:
  Ref<CharacterAppearanceSystem> _appearanceSystem;
};

}  // namespace Uvro
