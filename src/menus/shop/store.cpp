/*
 * Sells the loot crate for feathers and runs the question that comes before the sale. The buy
 * button checks the balance and pushes the popup with a callback; Yes leads to the purchase, which
 * checks again, takes the price, marks an unopened crate and opens the loot box. The popup knows
 * nothing of crates and shows what its parameters hold.
 */
#include "menus/shop/store.h"

#include "data/constants.h"
#include "data/save/save_load_manager.h"
#include "shell/common/helpers.h"
#include "shell/state_parameters.h"

namespace Uvro {
namespace {

// The label, both balance checks, the question, the deduction and the report all read this one
// constant, so they cannot disagree.
constexpr int kCratePrice = 500;

}  // namespace

void IAPStoreScreen::Describe(Fields& f) {
  MenuScreen::Describe(f);
  f("lootCrateChancesGO", lootCrateChancesGO);
  f("lootCrateChancesOkButton", lootCrateChancesOkButton);
  f("lootCrateChancesButton", lootCrateChancesButton);
  f("lootCrateBuyButton", lootCrateBuyButton);
  f("lootCrateSprite", lootCrateSprite);
  f("lootCratePriceText", lootCratePriceText);
}

void IAPStoreState::OnEnter() {
  ShopStateBase::OnEnter();
  _iapStoreSc->lootCratePriceText->text = std::to_string(kCratePrice);
  Wire(_iapStoreSc->lootCrateChancesButton, [this] { _iapStoreSc->lootCrateChancesGO->SetActive(true); });
  Wire(_iapStoreSc->lootCrateChancesOkButton, [this] { _iapStoreSc->lootCrateChancesGO->SetActive(false); });
  Wire(_iapStoreSc->lootCrateBuyButton, [this] { AskToBuyCrate(); });
}

void IAPStoreState::OnBackButtonPressed() {
  if (Active) Close();
}

void IAPStoreState::AskToBuyCrate() {
  // Exactly 500 feathers pass and leave 0; 499 are refused before the question is shown.
  if (Save().GetFeathers() < kCratePrice) return Tell("Not enough feathers.");
  UvroController().PushSubState(
      GameStates::YES_NO_IAP_STORE_POPUP,
      YesNoIAPStorePopupParameters("Loot Crate", _iapStoreSc->lootCrateSprite, "<sprite=0>", kCratePrice,
                                   "Are you sure you want to buy a loot crate?", "Yes", "No", [this] { BuyCrate(); }));
}

void IAPStoreState::BuyCrate() {
  if (!Helpers::InternetAvailable()) return Tell("You need internet to buy a loot crate.");
  if (Save().GetFeathers() < kCratePrice) return Tell("Not enough feathers.");  // a cloud copy landed meanwhile
  // The amount is a signed change. The crate is paid for and marked as unopened before the loot
  // box is pushed, so both are settled when that screen opens.
  Save().UpdateFeatherAmount(-kCratePrice);
  Save().SetCalloutMark(Constants::UNOPENED_CRATE, true);
  Save().SetUpToDateSave(true);
  RefreshResourceBar();
  UvroController().PushSubState(GameStates::LOOT_BOX);
  ReportPurchase("Lootcrate_Purchase", "lootcrate_1", "Loot crate", kCratePrice);
}

void YesNoIAPStorePopup::Describe(Fields& f) {
  MenuScreen::Describe(f);
  f("titleText", titleText);
  f("itemImage", itemImage);
  f("costText", costText);
  f("messageText", messageText);
  f("yesButton", yesButton);
  f("noButton", noButton);
  f("yesText", yesText);
  f("noText", noText);
}

void YesNoIAPStorePopupState::OnEnter() {
  const auto question = GetParameter<YesNoIAPStorePopupParameters>();
  _popup->titleText->text = question.title;
  _popup->itemImage->sprite = question.sprite;
  // The unit goes first, without a space: "F" and 500 would give "F500".
  _popup->costText->text = question.costUnit + std::to_string(question.costNumber);
  _popup->messageText->text = question.message;
  _popup->yesText->text = question.yesText;
  _popup->noText->text = question.noText;
  Ask(_popup->yesButton, _popup->noButton, question.callback, question.noCallback);
}

}  // namespace Uvro
