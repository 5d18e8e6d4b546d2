// Popups that ask yes or no: in general, about a shop item, and about running on for the missing letters.
#pragma once

#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "menus/popups/popup_state.h"
#include "shell/state_parameters.h"

namespace Uvro {

class YesNoPopup : public MenuScreen {
 public:
  Ref<Text> header, message;
  Ref<Button> yes, no;
  Ref<Text> yesText, noText;

  void Describe(Fields& f) override;
};

// Expects YesNoPopupParameters, whose texts and callbacks OnEnter uses. Initialize must have
// loaded the popup before that.
class YesNoPopupState : public ConfirmationPopupState {
 public:
  void Initialize() override { _popup = LoadScreen<YesNoPopup>(); }
  void OnEnter() override;

 private:
  Ref<YesNoPopup> _popup;
};

class YesNoShopPopup : public MenuScreen {
 public:
  Ref<Text> message, messageHeader;
  Ref<Button> yes, no;
  Ref<Text> yesText, noText, featherPriceText;
  Ref<Image> itemImage;
  // Shown one at a time: the cost block when the question asks for a price, else the header block.
  Ref<SceneObject> headerObjectGO, featherCostGO;

  void Describe(Fields& f) override;
};

// Expects YesNoShopPopupParameters, in which the sprite may be null.
class YesNoShopPopupState : public ConfirmationPopupState {
 public:
  void Initialize() override { _popup = LoadScreen<YesNoShopPopup>(); }
  void OnEnter() override;

 private:
  Ref<YesNoShopPopup> _popup;
};

class UVROPopupScreen : public MenuScreen {
 public:
  Ref<Button> yes, no;
  // Kept in the order they light up, since the popup shows as many from the front as were
  // collected.
  std::vector<Ref<SceneObject>> _letterGOs;

  void Describe(Fields& f) override;
};

class UVROPopupState : public ConfirmationPopupState {
 public:
  using UVROPopupParams = Uvro::UVROPopupParams;

  void Initialize() override { _popup = LoadScreen<UVROPopupScreen>(); }
  void OnEnter() override;

 private:
  Ref<UVROPopupScreen> _popup;
};

}  // namespace Uvro
