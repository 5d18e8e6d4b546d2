/*
 * Lets the player browse owned skins, accessories and eyewear and wear them at once. Opening a
 * list destroys its old buttons and makes new ones from a template. A press travels through the
 * button's event to a Choose step, which equips the item in the shared appearance manager, and
 * ShowChoice then updates the marks and the hero. The manager alone holds what is worn and the
 * buttons only mirror it, so they have to be marked again after each equip and each rebuild.
 */
#include "menus/shop/outfit.h"

#include "data/cosmetics/appearance_manager.h"
#include "data/save/save_load_manager.h"
#include "engine/ui/scroll_view.h"

namespace Uvro {
namespace {

TorrikAppearanceManager& Wardrobe() { return *TorrikAppearanceManager::Instance; }

void Mark(TorrikAppearanceButton& button, bool selected) {
  selected ? button.MarkAsSelected() : button.UnmarkAsSelected();
}

}  // namespace

void TorrikAppearanceButton::Describe(Fields& f) {
  f("_button", _button);
  f("_text", _text);
  f("_selectedMark", _selectedMark);
}

// One subscription serves both kinds of button, because the virtual Press picks the event and the
// item to send.
void TorrikAppearanceButton::OnStarted() { _button->onClick.Add(this, &TorrikAppearanceButton::Press); }

void TorrikAppearanceSkinButton::Describe(Fields& f) {
  TorrikAppearanceButton::Describe(f);
  f("_skin", Skin);
  f("_skinImage", _skinImage);
  f("_buttonImage", _buttonImage);
  f("_ownedButtonSprite", _ownedButtonSprite);
  f("_notOwnedButtonSprite", _notOwnedButtonSprite);
}

void TorrikAppearanceSkinButton::RefreshVisuals() {
  // The skin has to be set before this call; without one the button keeps the template's look.
  if (!Skin) return;
  Object().name = Skin->Name();
  if (_text) _text->text = Skin->prettyName;
  _skinImage->sprite = Skin->preview;
  const bool owned = Skin->unlockedByDefault || SaveLoadManager::Instance->GetHasInventoryItem(Skin);
  _buttonImage->sprite = owned ? _ownedButtonSprite : _notOwnedButtonSprite;
  // Has to come last: a skin with a frame of its own shows it whether it is owned or not.
  if (Skin->frameImageSprite) _buttonImage->sprite = Skin->frameImageSprite;
}

void TorrikAppearanceAccessoryButton::Describe(Fields& f) {
  TorrikAppearanceButton::Describe(f);
  f("_accessory", Accessory);
  f("_image", _image);
}

void TorrikAppearanceAccessoryButton::RefreshVisuals() {
  if (!Accessory) return;
  Object().name = Accessory->Name();
  if (_text) _text->text = Accessory->prettyName;
  // The image may be absent here, as may the text, whereas the skin button needs both of its
  // images.
  if (_image) _image->sprite = Accessory->preview;
}

void CustomizeScreen::Describe(Fields& f) {
  ItemPagesScreen::Describe(f);
  f("customizeSkinButtonTemplate", customizeSkinButtonTemplate);
  f("customizeAccessoryButtonTemplate", customizeAccessoryButtonTemplate);
  f("skinButtonParent", skinButtonParent);
  f("torrikAnimator", torrikAnimator);
  f("torrikAppearance", torrikAppearance);
  f("twirl", twirl);
  f("sparkles", sparkles);
}

void CustomizeState::OnEnter() {
  ShopStateBase::OnEnter();
  const CustomizeScreen& screen = *_customizeSc;
  Wire(screen.skinsButton, [this] { OpenSkins(); });
  Wire(screen.accessoriesButton,
       [this] { OpenAccessories("ACCESSORIES", Wardrobe().GetOwnedAccessories(), &CustomizeState::ChooseAccessory); });
  Wire(screen.eyewearButton,
       [this] { OpenAccessories("EYEWEAR", Wardrobe().GetOwnedEyewear(), &CustomizeState::ChooseEyewear); });
  Wire(screen.returnButton, [this] { ShowMainPage(); });
  Wire(screen.closeButton, [this] { Close(); });
  screen.torrikAnimator->SetTrigger("ForceIdle");
  ShowMainPage();
}

// Redraws the hero too, so the first entry already shows what is equipped.
void CustomizeState::ShowMainPage() {
  _customizeSc->ShowPage(_customizeSc->mainButtonsContainer);
  _customizeSc->torrikAppearance->RefreshAppearance();
}

void CustomizeState::OpenSkins() {
  CustomizeScreen& screen = *_customizeSc;
  screen.ShowPage(screen.skinsContainer);
  SetOutfitMark(false);
  // Without this, opening the page a second time would list every skin twice.
  _generatedSkinsButtons.DestroyAll();
  for (const SkinPtr& skin : Wardrobe().GetOwnedSkins()) {
    auto& button = _generatedSkinsButtons.Add(*screen.customizeSkinButtonTemplate, *screen.skinButtonParent);
    button.Skin = skin;
    button.onButtonPressed.Add(this, &CustomizeState::ChooseSkin);
    button.RefreshVisuals();
  }
  MarkEquipped();
  // A second pass, so that the list is complete before it scrolls. It looks for the current skin
  // only, without the fallback to the base skin that MarkEquipped has, so with none chosen the
  // list stays where it is.
  for (const auto& button : _generatedSkinsButtons) {
    ScrollView* list = button->Object().GetInParents<ScrollView>();
    if (list && button->Skin == Wardrobe().GetCurrentSkin()) list->Reveal(button->Object());
  }
}

// Accessories and eyewear differ only in title, items and the step that a press runs. They share
// one set of buttons, so opening either list destroys the other's.
void CustomizeState::OpenAccessories(std::string title, const std::vector<AccessoryPtr>& items, ChooseStep choose) {
  CustomizeScreen& screen = *_customizeSc;
  screen.ShowPage(screen.accessoriesContainer);
  screen.accessoryContainerTitleText->text = std::move(title);
  SetOutfitMark(false);
  _generatedAccessoriesButtons.DestroyAll();
  for (const AccessoryPtr& item : items) {
    auto& button =
        _generatedAccessoriesButtons.Add(*screen.customizeAccessoryButtonTemplate, *screen.accessoryButtonParent);
    button.Accessory = item;
    button.onButtonPressed.Add(this, choose);
    button.RefreshVisuals();
  }
  MarkEquipped();
}

void CustomizeState::ChooseSkin(SkinPtr skin) {
  Wardrobe().EquipSkin(std::move(skin));
  ShowChoice();
}

void CustomizeState::ChooseAccessory(AccessoryPtr accessory) {
  // Picking the item already worn skips the equip, but ShowChoice still plays its effects.
  // ChooseSkin has no such test and equips each time.
  if (accessory != Wardrobe().GetCurrentAccessory()) Wardrobe().EquipAccessory(std::move(accessory));
  ShowChoice();
}

void CustomizeState::ChooseEyewear(AccessoryPtr eyewear) {
  if (eyewear != Wardrobe().GetCurrentEyewear()) Wardrobe().EquipEyewear(std::move(eyewear));
  ShowChoice();
}

void CustomizeState::MarkEquipped() {
  const TorrikAppearanceManager& worn = Wardrobe();
  // When no skin has been chosen the hero counts as wearing the base skin, so that one gets the
  // mark.
  const SkinPtr& skin = worn.GetCurrentSkin() ? worn.GetCurrentSkin() : worn.GetBaseSkin();
  for (const auto& button : _generatedSkinsButtons) Mark(*button, button->Skin == skin);
  for (const auto& button : _generatedAccessoriesButtons) {
    // The list may hold accessories or eyewear, so each button is compared with both slots. An
    // empty slot matches no button that has an item.
    Mark(*button, button->Accessory == worn.GetCurrentAccessory() || button->Accessory == worn.GetCurrentEyewear());
  }
}

// Reads everything from the manager, so it has to follow the equip and not precede it.
void CustomizeState::ShowChoice() {
  MarkEquipped();
  _customizeSc->torrikAppearance->RefreshAppearance();
  _customizeSc->twirl->Play("twirl");
  _customizeSc->sparkles->Play();
}

}  // namespace Uvro
