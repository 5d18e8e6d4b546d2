// The buttons of the feather shop. They show a price and a look; a press only raises their event.
#pragma once

#include "data/cosmetics/appearance_config.h"
#include "data/kinds.h"
#include "engine/ui/controls.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace Uvro {

using CorvaneEventTorrikSkin = Event<SkinPtr>;
using CorvaneEventTorrikAccesory = Event<AccessoryPtr>;
using CorvaneEventTorrikPowerup = Event<TorrikPowerupType>;

// Expects the derived class to call ShowPrice before the price is seen, and to raise its event in
// Press.
class PricedButton : public Component {
 public:
  void RefreshAffordability();  // colours the price by the balance

  void Describe(Fields& f) override;
  void OnStarted() override;

 protected:
  // Runs on every click, also when the balance is too low.
  virtual void Press() = 0;
  void ShowPrice(int price);

  Ref<Button> _button;
  Ref<Text> _priceText;
  // Decides only whether a press that the player cannot afford gets the locked sound and shake.
  // Item buttons clear it once the item is owned.
  bool _forSale = true;

 private:
  bool Affordable() const;

  Ref<Image> _priceImage;
  Color _affordableColor, _tooDearColor;
  // The price last shown, against which the balance is compared.
  int _price = 0;
};

// A skin, an accessory or a piece of eyewear.
class NewShopItemButton : public PricedButton {
 public:
  void RefreshVisuals();
  // To be called again after a purchase, since the button does not notice it by itself.
  void RefreshOwnership();

  void Describe(Fields& f) override;
  void OnStarted() override;

 protected:
  void SetItem(std::shared_ptr<TorrikInventoryItemAsset> item);

 private:
  std::shared_ptr<TorrikInventoryItemAsset> _item;
  Ref<Image> _image;
  Ref<Text> _nameText;
  // RefreshOwnership leaves exactly one of these active.
  Ref<SceneObject> _notOwnedGO, _ownedGO;
};

// Keeps its own typed pointer beside the base's general one, because the event has to carry a
// skin.
class NewShopSkinButton : public NewShopItemButton {
 public:
  CorvaneEventTorrikSkin onButtonPressed;

  // Assigns the typed pointer first and hands the same item to the base, so the two cannot differ.
  void SetSkin(SkinPtr pSkin) { SetItem(_skin = std::move(pSkin)); }

 private:
  void Press() override { onButtonPressed.Invoke(_skin); }
  SkinPtr _skin;
};

class NewShopAccessoryButton : public NewShopItemButton {
 public:
  CorvaneEventTorrikAccesory onButtonPressed;

  void SetAccessory(AccessoryPtr pAccessory) { SetItem(_accessory = std::move(pAccessory)); }

 private:
  void Press() override { onButtonPressed.Invoke(_accessory); }
  AccessoryPtr _accessory;
};

// How far the player is towards a bonus skin.
class NewShopBonusProgress : public Component {
 public:
  // The skin must not be null, as its unlock criteria choose which skins are counted.
  void Show(const SkinPtr& pBonusSkin);

  void Describe(Fields& f) override;

 private:
  Ref<Image> _image, _fill;
  Ref<Text> _countText;
  Ref<SceneObject> _lockedGO, _ownedGO;
};

class NewShopUpgradeProgressBarSegment : public Component {
 public:
  void SetFilled(bool pFilled);

  void Describe(Fields& f) override;

 private:
  Ref<SceneObject> _emptyGO, _filledGO;
};

class NewShopUpgradeProgressBar : public Component {
 public:
  void SetProgressBarStatus(int pLevel);

  void Describe(Fields& f) override { f("_segments", _segments); }

 private:
  // The order of this list is the order in which the segments fill.
  std::vector<Ref<NewShopUpgradeProgressBarSegment>> _segments;
};

// It cannot be pressed while the configuration, which may be the cloud's, lacks its power-up.
class NewShopPowerupButton : public PricedButton {
 public:
  CorvaneEventTorrikPowerup onButtonPressed;

  // Reads the configuration anew on each call, so call it again when that or the saved level
  // changes.
  virtual void RefreshState() = 0;

  void Describe(Fields& f) override;
  void OnStarted() override;

 protected:
  void ShowUnavailable();

  // Picks the entry in the configuration, and is also what the event sends.
  TorrikPowerupType _powerup = TorrikPowerupType::RimuSeed;

 private:
  void Press() override { onButtonPressed.Invoke(_powerup); }
};

// Has one price whatever the level, unlike the upgrade button.
class NewShopBuyPowerupButton : public NewShopPowerupButton {
 public:
  void RefreshState() override;
};

// Shows the price of the next level, so it changes with each upgrade, and at the top the button
// cannot be pressed.
class NewShopUpgradePowerupButton : public NewShopPowerupButton {
 public:
  void RefreshState() override;

  void Describe(Fields& f) override;

 private:
  // The second shows at the top level; the first shows below it and also when the power-up is
  // missing.
  Ref<SceneObject> _updatingGO, _updatedGO;
  Ref<Text> _valueText, _durationText;
  Ref<NewShopUpgradeProgressBar> _progressBar;
};

}  // namespace Uvro
