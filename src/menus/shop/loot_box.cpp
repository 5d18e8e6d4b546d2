/*
 * Opens a loot egg and pays out what was in it. Open draws the reward and fills in its picture,
 * name and amount while the egg's animation starts; an event of that animation then starts
 * RevealReward, which brings the reward into view and finally offers the continue button. The draw
 * waits in _pendingReward until Continue adds it to the save and closes the popup.
 */
#include "menus/shop/loot_box.h"

#include "data/constants.h"
#include "data/save/save_load_manager.h"
#include "engine/animation/tween.h"

namespace Uvro {
namespace {

constexpr float kFlightSeconds = 0.5f;
constexpr float kAdmireSeconds = 2;

// Bounces at both ends by playing OutBounce backwards in the first half and forwards in the
// second, each scaled to half the height. It gives 0 at t = 0, meets at 0.5 in the middle and ends
// at 1.
float InOutBounce(float t) {
  return t < 0.5f ? (1 - Eased(Ease::OutBounce, 1 - 2 * t)) / 2 : (1 + Eased(Ease::OutBounce, 2 * t - 1)) / 2;
}

}  // namespace

void LootBoxPopupScreen::Describe(Fields& f) {
  MenuScreen::Describe(f);
  f("eggAnimator", eggAnimator);
  f("initialPosition", initialPosition);
  f("endPosition", endPosition);
  f("openAnimationEvent", openAnimationEvent);
  f("rewardObject", rewardObject);
  f("rewardSprite", rewardSprite);
  f("rewardAmountText", rewardAmountText);
  f("openButton", openButton);
  f("continueButton", continueButton);
  f("rewardSprites", rewardSprites);
  f("rewardNameText", rewardNameText);
  f("rewardNames", rewardNames);
  f("confetti", confetti);
}

// The store's screen lists these chances for the player.
LootBoxPopupState::Reward LootBoxPopupState::RewardFor(float percent) {
  using enum RewardType;
  // The limits are running totals, so their order matters and each chance is the gap to the limit
  // before: 0.01, 19.99, 35, 25 and the last 20 percent. A draw of 37.5 passes the first two
  // limits and gives rimu seeds.
  if (percent <= 0.01f) return {Jackpot, 1'000'000};
  if (percent <= 20) return {Feathers, 50 * Random::Range(3, 16)};
  if (percent <= 55) return {RimuSeed, Random::Range(2, 4)};
  if (percent <= 80) return {OneUp, Random::Range(1, 3)};
  return {PoroPoro, 1};
}

void LootBoxPopupState::OnEnter() {
  ShopStateBase::OnEnter();
  Wire(_screen->openButton, [this] { Open(); });
  Wire(_screen->continueButton, [this] { Continue(); });
  // The animation decides when the reward appears, so the routine hangs on its event and not on
  // the button.
  _screen->openAnimationEvent->callback = WhileAlive(this, [this] { StartRoutine(RevealReward()); });

  Animator& egg = *_screen->eggAnimator;
  egg.SetBool("Open", false);
  egg.SetTrigger("Reset");
  egg.SetEnabled(false);
  egg.SetEnabled(true);

  _screen->openButton->SetActive(true);
  _screen->continueButton->SetActive(false);
  // A tween left from an earlier reveal would go on moving and scaling the reward, so it is
  // stopped before the reward is shrunk to nothing and put back at its start.
  Tweens::KillAllOf(*_screen->rewardObject);
  _screen->rewardObject->SetLocalScale(Vec3(0));
  _screen->rewardObject->SetPosition(_screen->initialPosition->Position());
}

void LootBoxPopupState::OnExit() {
  _screen->openAnimationEvent->callback = {};
  ShopStateBase::OnExit();
}

void LootBoxPopupState::Open() {
  _screen->eggAnimator->SetBool("Open", true);
  _screen->openButton->SetActive(false);
  // Stays hidden until the reveal is over, so the player cannot collect before seeing the reward.
  _screen->continueButton->SetActive(false);

  _pendingReward = RewardFor(Random::Value() * 100);
  // Pictures and names are both listed in the order of RewardType; a list that is too short throws
  // here.
  const auto kind = static_cast<size_t>(_pendingReward.type);
  _screen->rewardSprite->sprite = _screen->rewardSprites.at(kind);
  _screen->rewardNameText->text = _screen->rewardNames.at(kind);
  _screen->rewardAmountText->text = fmt::format("<size=30>X</size>{}", _pendingReward.amount);
}

Routine LootBoxPopupState::RevealReward() {
  Play(AudioClips::UIInfoPointRewardCollected);
  _screen->confetti->Play();

  const Ref<SceneObject> reward = _screen->rewardObject;
  const auto grow = [reward](float t) { reward->SetLocalScale(Vec3(InOutBounce(t))); };
  // The flight is not awaited: it runs alongside the growth below, which lasts just as long.
  Tweens::Move(*reward, _screen->endPosition->Position(), kFlightSeconds).SetEase(Ease::Linear);
  // Linear, because grow already applies the bounce and a second easing would distort it.
  co_await Tweens::Start(*reward, kFlightSeconds, grow).SetEase(Ease::Linear);
  co_await Seconds(kAdmireSeconds);
  _screen->openButton->SetActive(false);
  _screen->continueButton->SetActive(true);
}

void LootBoxPopupState::Continue() {
  const int amount = _pendingReward.amount;
  switch (_pendingReward.type) {
    case RewardType::Feathers:
    // The jackpot differs from ordinary feathers in its size, picture and name, but is paid into
    // the same balance.
    case RewardType::Jackpot: Save().UpdateFeatherAmount(amount); break;
    case RewardType::RimuSeed: Save().AddBoughtPowerupAmount(TorrikPowerupType::RimuSeed, amount); break;
    case RewardType::OneUp: Save().AddBoughtPowerupAmount(TorrikPowerupType::OneUp, amount); break;
    case RewardType::PoroPoro: Save().AddBoughtPowerupAmount(TorrikPowerupType::PoroporoSeed, amount); break;
  }
  if (Save().GetCalloutMark(Constants::UNOPENED_CRATE)) Save().SetCalloutMark(Constants::UNOPENED_CRATE, false);
  RefreshResourceBar();
  Save().SetUpToDateSave(true);
  Close();
}

}  // namespace Uvro
