/*
 * Draws the shop's buttons and progress displays from the save, the item assets and the power-up
 * configuration. The shared base keeps a price, colours it by the balance and turns a click into a
 * Press, while the derived buttons supply the price and choose the event. Nothing here follows
 * later changes of the balance, ownership or levels, so the code that makes such a change has to
 * call the refresh methods afterwards.
 */
#include "menus/shop/shop_buttons.h"

#include "data/cosmetics/appearance_manager.h"
#include "data/powerups/powerups.h"
#include "data/save/save_load_manager.h"
#include "engine/animation/animation.h"
#include "shell/common/audio_manager.h"

namespace Uvro {
namespace {

// Each upgrade level fills one segment of the bar, an equal share of the way.
constexpr int kPercentPerLevel = 100 / static_cast<int>(TorrikPowerupAsset::kLevels);
// Integer division drops the remainder: three levels would give 33 each, and a full bar would read
// 99.
static_assert(kPercentPerLevel * TorrikPowerupAsset::kLevels == 100, "the levels split the way evenly");

}  // namespace

void PricedButton::Describe(Fields& f) {
  f("_button", _button);
  f("_priceText", _priceText);
  f("_priceImage", _priceImage);
  f("_affordableColor", _affordableColor);
  f("_tooDearColor", _tooDearColor);
}

// The sound and the shake are feedback only. Press follows even when the price is too high, so the
// listener still has to decide whether the purchase goes through.
void PricedButton::OnStarted() {
  _button->onClick.Add(this, [this] {
    if (_forSale && !Affordable()) {
      AudioManager::Instance()->PlayAudio(AudioClips::UILocked);
      if (Animation* shake = Get<Animation>()) shake->Play();
    }
    Press();
  });
}

bool PricedButton::Affordable() const { return SaveLoadManager::Instance->GetFeathers() >= _price; }

void PricedButton::ShowPrice(int price) {
  // Stored before the refresh, which compares the balance with this field.
  _price = price;
  _priceText->text = std::to_string(price);
  RefreshAffordability();
}

void PricedButton::RefreshAffordability() { _priceImage->color = Affordable() ? _affordableColor : _tooDearColor; }

void NewShopItemButton::Describe(Fields& f) {
  PricedButton::Describe(f);
  f("_image", _image);
  f("_nameText", _nameText);
  f("_notOwnedGO", _notOwnedGO);
  f("_ownedGO", _ownedGO);
}

// Ownership is settled before the click is wired, as the click handler reads _forSale. The base
// call must stay, or the button would not react.
void NewShopItemButton::OnStarted() {
  RefreshOwnership();
  PricedButton::OnStarted();
}

// The item must not be null. This sets the name and the price only; the picture and the ownership
// have their own refreshes.
void NewShopItemButton::SetItem(std::shared_ptr<TorrikInventoryItemAsset> item) {
  _item = std::move(item);
  Object().name = _item->Name();
  ShowPrice(_item->priceInFeathers);
}

void NewShopItemButton::RefreshVisuals() {
  if (!_item || !_image) return;
  _image->sprite = _item->preview;
  if (_nameText) _nameText->text = _item->prettyName;
}

void NewShopItemButton::RefreshOwnership() {
  // A button without an item counts as not for sale and so shows the owned look.
  _forSale = _item && !_item->unlockedByDefault && !SaveLoadManager::Instance->GetHasInventoryItem(_item);
  _notOwnedGO->SetActive(_forSale);
  _ownedGO->SetActive(!_forSale);
}

void NewShopBonusProgress::Describe(Fields& f) {
  f("_image", _image);
  f("_fill", _fill);
  f("_countText", _countText);
  f("_lockedGO", _lockedGO);
  f("_ownedGO", _ownedGO);
}

// Holding three of four needed skins shows "3/4" and fills 0.75 of the bar. The bonus skin's own
// ownership is asked separately, so a full bar does not by itself remove the lock.
void NewShopBonusProgress::Show(const SkinPtr& pBonusSkin) {
  const AppearanceConfigAsset& config = *TorrikAppearanceManager::Instance->GetConfig();
  const auto needed = config.GetSkinsByType(pBonusSkin->unlockCriteria);
  const auto held = std::ranges::count_if(needed, [&](const SkinPtr& skin) { return config.OwnsSkin(skin); });
  const bool owned = config.OwnsSkin(pBonusSkin);
  _image->sprite = pBonusSkin->preview;
  _countText->text = fmt::format("{}/{}", held, needed.size());
  // With no skins needed the bar is full, which also avoids dividing zero by zero.
  _fill->fillAmount = needed.empty() ? 1 : static_cast<float>(held) / static_cast<float>(needed.size());
  _lockedGO->SetActive(!owned);
  _ownedGO->SetActive(owned);
}

void NewShopUpgradeProgressBarSegment::Describe(Fields& f) {
  f("_emptyGO", _emptyGO);
  f("_filledGO", _filledGO);
}

void NewShopUpgradeProgressBarSegment::SetFilled(bool pFilled) {
  _filledGO->SetActive(pFilled);
  _emptyGO->SetActive(!pFilled);
}

// Places count from 0, so level 2 fills places 0 and 1. A level of 0 fills none, and one beyond
// the last segment fills them all.
void NewShopUpgradeProgressBar::SetProgressBarStatus(int pLevel) {
  int place = 0;
  for (const auto& segment : _segments) segment->SetFilled(place++ < pLevel);
}

void NewShopPowerupButton::Describe(Fields& f) {
  PricedButton::Describe(f);
  f("_powerup", _powerup);
}

void NewShopPowerupButton::OnStarted() {
  // Runs the derived class's version, so the price is in place before clicks are accepted.
  RefreshState();
  PricedButton::OnStarted();
}

// Only the label and the button change, so a RefreshState that finds the power-up again has to
// make the button interactable itself.
void NewShopPowerupButton::ShowUnavailable() {
  _button->interactable = false;
  _priceText->text = "-";
}

void NewShopBuyPowerupButton::RefreshState() {
  const auto powerup = TorrikPowerupManager::Instance->Config()->GetPowerup(_powerup);
  if (!powerup) return ShowUnavailable();
  _button->interactable = true;
  ShowPrice(powerup->priceInFeathersForPurchasing);
}

void NewShopUpgradePowerupButton::Describe(Fields& f) {
  NewShopPowerupButton::Describe(f);
  f("_updatingGO", _updatingGO);
  f("_updatedGO", _updatedGO);
  f("_valueText", _valueText);
  f("_durationText", _durationText);
  f("_progressBar", _progressBar);
}

void NewShopUpgradePowerupButton::RefreshState() {
  const auto powerup = TorrikPowerupManager::Instance->Config()->GetPowerup(_powerup);
  // A negative saved level counts as 0, which keeps the index into the costs valid further down.
  const int level = std::max(SaveLoadManager::Instance->GetPowerUpLevel(_powerup), 0);
  // Each cost pays for the step up from its index. With five costs, levels 0 to 4 have a next
  // price and level 5 is the top. A missing power-up is not at the top.
  const bool atTop = powerup && level >= std::ssize(powerup->levelCostInFeathers);
  _updatedGO->SetActive(atTop);
  _updatingGO->SetActive(!atTop);
  _progressBar->SetProgressBarStatus(level);
  // If a level is worth 20 percent, level 2 shows 40%. The top always reads 100%, however many
  // costs are configured, and the 64-bit product keeps a huge saved level from overflowing.
  _valueText->text = fmt::format("{}%", atTop ? 100 : int64_t{level} * kPercentPerLevel);
  _durationText->text = powerup ? fmt::format("Lasts {} seconds", powerup->SecondsAtLevel(level)) : "";
  if (!powerup) return ShowUnavailable();
  _button->interactable = !atTop;
  // The current level is the index of the next level's price, so this is valid only below the top.
  if (!atTop) ShowPrice(powerup->levelCostInFeathers[static_cast<size_t>(level)]);
}

}  // namespace Uvro
