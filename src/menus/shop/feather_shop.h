// The feather shop: skins, accessories, eyewear, power-ups and their upgrades. Every purchase is confirmed first.
#pragma once

#include <array>

#include "menus/shop/item_pages.h"
#include "menus/shop/shop_buttons.h"
#include "menus/shop/shop_state.h"
#include "shell/common/flourishes.h"

namespace Uvro {

struct TorrikPowerupAsset;

class NewShopScreen : public ItemPagesScreen {
 public:
  // One kind of skin, and the bonus skin that comes with owning all of them.
  struct SkinRow {
    TorrikSkinAsset::SkinType kind;
    std::string_view word;  // for the player
    Ref<SceneObject> parent;
    Ref<Button> bonusButton;
    SkinPtr bonusSkin;
  };

  Ref<Button> powerupsButton;
  Ref<SceneObject> powerupsContainer;
  std::shared_ptr<Template> newShopSkinButtonTemplate, newShopAccessoryButtonTemplate;
  Ref<SceneObject> skinColorButtonParent, skinRainbowButtonParent, skinMetalButtonParent;
  Ref<Button> colorBonusSkinButton, rainbowBonusSkinButton, metalBonusSkinButton;
  SkinPtr colorBonusSkin, rainbowBonusSkin, metalBonusSkin;
  Ref<NewShopBuyPowerupButton> buyRimuButton, buyOneUpButton, buyPoroporoButton;
  Ref<NewShopUpgradePowerupButton> upgradeRimuButton, upgradeOneUpButton, upgradePoroporoButton;
  std::vector<std::shared_ptr<Sprite>> powerupSprites;  // by TorrikPowerupType
  Ref<ConfettiBurst> confetti;

  std::array<SkinRow, 3> SkinRows() const;
  std::array<Ref<NewShopPowerupButton>, 3> BuyButtons() const;
  std::array<Ref<NewShopPowerupButton>, 3> UpgradeButtons() const;

  void ShowPage(const Ref<SceneObject>& page) override;
  void Describe(Fields& f) override;
};

class NewShopState : public ShopStateBase {
 public:
  void Initialize() override { _newShopSc = LoadScreen<NewShopScreen>(); }
  void OnEnter() override;
  void OnExit() override;

 private:
  // An item on its way through the two questions, to buy and to wear.
  struct Purchase {
    std::shared_ptr<TorrikInventoryItemAsset> item;
    std::string eventId, family;
    Action equip;
    SkinPtr missingBonusSkin;  // the one that this item counts towards, unless it is owned already
  };
  using EquipStep = std::function<void(const AccessoryPtr&)>;

  void OpenSection(const Ref<SceneObject>& page);
  void OpenSkins();
  void OpenAccessories(std::string title, const std::vector<AccessoryPtr>& items, const EquipStep& equip);
  void RefreshButtons();
  void ExplainBonusSkin(const NewShopScreen::SkinRow& row) const;

  void Confirm(std::string_view question, std::shared_ptr<Sprite> picture, int price, Action yes) const;
  void AskToBuy(const Purchase& purchase);
  bool CanStillPay(int price) const;
  bool StillAsked(int asked, int price, const Action& askAgain);
  void Buy(const Purchase& purchase, int asked);
  void FinishPurchase(const Purchase& purchase, bool equip);
  void AskToBuyPowerup(TorrikPowerupType type);
  void BuyPowerup(TorrikPowerupType type, int asked);
  void AskToUpgrade(TorrikPowerupType type);
  void Upgrade(TorrikPowerupType type, int fromLevel, int asked);

  Ref<NewShopScreen> _newShopSc;
  Action _callback;
  ItemButtons<NewShopSkinButton> _generatedSkinsButtons;
  ItemButtons<NewShopAccessoryButton> _generatedAccessoriesButtons;
};

}  // namespace Uvro
