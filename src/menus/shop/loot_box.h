// The egg that holds one random reward. The reward is drawn when it is opened, and granted when the player goes on.
#pragma once

#include "engine/animation/animator.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "menus/shop/shop_state.h"
#include "menus/widgets/small_widgets.h"
#include "shell/common/flourishes.h"

namespace Uvro {

class LootBoxPopupScreen : public MenuScreen {
 public:
  Ref<Animator> eggAnimator;
  Ref<SceneObject> initialPosition, endPosition;  // of the reward's flight
  Ref<AnimationEventForwarder> openAnimationEvent;
  Ref<SceneObject> rewardObject;
  Ref<Image> rewardSprite;
  Ref<Text> rewardAmountText;
  Ref<Button> openButton, continueButton;
  std::vector<std::shared_ptr<Sprite>> rewardSprites;  // by RewardType
  Ref<Text> rewardNameText;
  std::vector<std::string> rewardNames;  // by RewardType
  Ref<ConfettiBurst> confetti;

  void Describe(Fields& f) override;
};

class LootBoxPopupState : public ShopStateBase {
 public:
  NAMED_MEMBER_ENUM(RewardType, Feathers, RimuSeed, OneUp, PoroPoro, Jackpot)
  struct Reward {
    RewardType type = RewardType::Feathers;
    int amount = 0;
  };

  static Reward RewardFor(float percent);  // of a draw from 0 to 100; the amount is drawn here

  void Initialize() override { _screen = LoadScreen<LootBoxPopupScreen>(); }
  void OnEnter() override;
  void OnExit() override;

 private:
  void Open();
  Routine RevealReward();
  void Continue();

  Ref<LootBoxPopupScreen> _screen;
  Reward _pendingReward;
};

}  // namespace Uvro
