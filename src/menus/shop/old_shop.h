// The two screens that the feather shop replaced. No button opens them any more, but they work when they are pushed.
#pragma once

#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "menus/overlays/resource_bar.h"
#include "menus/shop/shop_state.h"
#include "shell/state_parameters.h"

namespace Uvro {

class ShopScreen : public MenuScreen {
 public:
  Ref<Button> silverTorrikButton, goldTorrikButton, rimuSeedBundle, closeButton;
  Ref<Text> silverTorrikCost, goldTorrikCost, rimuSeedCost, rimuSeedThreeCost;  // the last is never written
  Ref<SceneObject> silverCheckmark, goldCheckmark;
  Color availableFeathersColor, notEnoughFeathersColor;
  Ref<SceneObject> goldTorrikAnimatedText, silverTorrikAnimatedText, rimuAnimatedText;
  Ref<SceneObject> goldTorrikPurchased, silverTorrikPurchased;

  void Describe(Fields& f) override;
};

// Sells single seeds, and the gold and silver skins, which it keeps as preferences.
class ShopState : public ShopStateBase {
 public:
  void Initialize() override { _shopSc = LoadScreen<ShopScreen>(); }
  void OnEnter() override;
  void OnExit() override;

 private:
  void ReadPrices();
  void RefreshOffers();
  bool Pay(int price);
  void BuySkin(std::string_view metal, const char* flag, int price, Ref<SceneObject> text);
  void BuySeed();
  void Announce(Ref<SceneObject> text);
  void Report(std::string_view legacyName, const std::string& id, const std::string& product, const std::string& family,
              int price) const;
  void StartTextAnimation();
  Routine AnimateText(Ref<SceneObject> text);

  Ref<ShopScreen> _shopSc;
  Ref<ResourcesScreen> _resourcesSc;
  int _goldTorrikPrice = 0, _silverTorrikPrice = 0, _rimuSinglePrice = 0;
  RoutineHandle _animatedTextRoutine;
  Ref<SceneObject> _currentTextAnimation;
};

class CharactersScreen : public MenuScreen {
 public:
  Ref<Button> normalTorrikButton, silverTorrikButton, goldTorrikButton;
  Ref<Image> goldTorrikBackground, silverTorrikBackground, normalTorrikBackground;
  Ref<SceneObject> normalTorrikCheck, silverTorrikCheck, goldTorrikCheck;
  std::shared_ptr<Sprite> selectedSprite, unselectedSprite, lockedSprite;
  Ref<Button> closeButton;

  void Describe(Fields& f) override;
};

// Shows the three old skins, whose buttons do nothing, with the ones owned checked, and refreshes the cached prices of
// the old shop.
class CharactersState : public ShopStateBase {
 public:
  bool needsSettings = false;

  void Initialize() override { _charactersSc = LoadScreen<CharactersScreen>(); }
  void OnEnter() override;
  void OnExit() override;

 private:
  void ShowOwnership();
  void CachePrices();

  Ref<CharactersScreen> _charactersSc;
  ShopStateParams _shopParams;
};

}  // namespace Uvro
