// The store behind the resource bar's plus, which sells the loot crate, and the popup that confirms the purchase.
#pragma once

#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "menus/shop/shop_state.h"

namespace Uvro {

// The chances panel has its own open and OK buttons, which the state wires to show and hide it;
// the sprite is handed on to the purchase question.
class IAPStoreScreen : public MenuScreen {
 public:
  Ref<SceneObject> lootCrateChancesGO;
  Ref<Button> lootCrateChancesOkButton, lootCrateChancesButton, lootCrateBuyButton;
  std::shared_ptr<Sprite> lootCrateSprite;
  Ref<Text> lootCratePriceText;

  void Describe(Fields& f) override;
};

class IAPStoreState : public ShopStateBase {
 public:
  void Initialize() override { _iapStoreSc = LoadScreen<IAPStoreScreen>(); }
  void OnEnter() override;
  void OnExecute() override { KeepBackKey(); }

 private:
  void OnBackButtonPressed() override;
  // Only checks and asks; the feathers are taken in BuyCrate, the callback for Yes.
  void AskToBuyCrate();
  void BuyCrate();

  // Filled by Initialize and used in OnEnter without a null check, so Initialize has to come
  // first.
  Ref<IAPStoreScreen> _iapStoreSc;
};

class YesNoIAPStorePopup : public MenuScreen {
 public:
  Ref<Text> titleText;
  Ref<Image> itemImage;
  Ref<Text> costText, messageText;
  Ref<Button> yesButton, noButton;
  Ref<Text> yesText, noText;

  void Describe(Fields& f) override;
};

// Reads its texts, picture and callbacks anew on each entry, so one state can ask different
// questions.
class YesNoIAPStorePopupState : public ConfirmationPopupState {
 public:
  void Initialize() override { _popup = LoadScreen<YesNoIAPStorePopup>(); }
  void OnEnter() override;

 private:
  Ref<YesNoIAPStorePopup> _popup;
};

}  // namespace Uvro
