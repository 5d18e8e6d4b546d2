/*
 * Fills each of three question popups from the parameter it was entered with, then hands its two
 * buttons and callbacks to Ask. Each OnEnter sets everything its question governs, so a reused
 * screen shows nothing of the previous one.
 */
#include "menus/popups/confirmation_popups.h"

namespace Uvro {

void YesNoPopup::Describe(Fields& f) {
  MenuScreen::Describe(f);
  f("header", header);
  f("message", message);
  f("yes", yes);
  f("no", no);
  f("yesText", yesText);
  f("noText", noText);
}

void YesNoPopupState::OnEnter() {
  const auto question = GetParameter<YesNoPopupParameters>();
  _popup->header->text = question.header;
  _popup->message->text = question.message;
  _popup->yesText->text = question.yesText;
  _popup->noText->text = question.noText;
  Ask(_popup->yes, _popup->no, question.callback, question.noCallback);
}

void YesNoShopPopup::Describe(Fields& f) {
  MenuScreen::Describe(f);
  f("message", message);
  f("messageHeader", messageHeader);
  f("yes", yes);
  f("no", no);
  f("yesText", yesText);
  f("noText", noText);
  f("featherPriceText", featherPriceText);
  f("itemImage", itemImage);
  f("headerObjectGO", headerObjectGO);
  f("featherCostGO", featherCostGO);
}

void YesNoShopPopupState::OnEnter() {
  const auto question = GetParameter<YesNoShopPopupParameters>();
  _popup->message->text = question.message;
  _popup->yesText->text = question.yesText;
  _popup->noText->text = question.noText;
  _popup->itemImage->sprite = question.sprite;
  // An item without a picture switches the image off instead of leaving an empty one.
  _popup->itemImage->SetEnabled(question.sprite != nullptr);
  _popup->featherCostGO->SetActive(question.showPrice);
  _popup->featherPriceText->text = std::to_string(question.featherCost);
  // Price and header take turns: with showPrice set and a cost of 500, the cost block reads 500
  // and this one is hidden. The hidden block's text is filled in all the same.
  _popup->headerObjectGO->SetActive(!question.showPrice);
  _popup->messageHeader->text = question.headerText;
  Ask(_popup->yes, _popup->no, question.callback, question.noCallback);
}

void UVROPopupScreen::Describe(Fields& f) {
  MenuScreen::Describe(f);
  f("yes", yes);
  f("no", no);
  f("_letterGOs", _letterGOs);
}

void UVROPopupState::OnEnter() {
  const auto question = GetParameter<UVROPopupParams>();
  int place = 0;
  // Shows the first letters by count, not by which were found: with 2 collected, places 0 and 1
  // are shown and the rest hidden. Zero hides all, and a count beyond the list shows all.
  for (const Ref<SceneObject>& letter : _popup->_letterGOs) letter->SetActive(place++ < question.lettersCollected);
  Ask(_popup->yes, _popup->no, question.yesCallback, question.noCallback);
}

}  // namespace Uvro
