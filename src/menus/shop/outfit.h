// The outfit screen: what the player owns, and a live hero who wears what is picked. Choosing is free.
#pragma once

#include "data/cosmetics/character_appearance.h"
#include "engine/animation/animation.h"
#include "engine/animation/animator.h"
#include "menus/shop/item_pages.h"
#include "menus/shop/shop_buttons.h"
#include "menus/shop/shop_state.h"
#include "shell/common/flourishes.h"

namespace Uvro {

// Wires the click and shows the mark, but does not decide whether it is selected. CustomizeState
// works that out for all its buttons together.
class TorrikAppearanceButton : public Component {
 public:
  void MarkAsSelected() { _selectedMark->SetActive(true); }
  void UnmarkAsSelected() { _selectedMark->SetActive(false); }

  void Describe(Fields& f) override;
  void OnStarted() override;

 protected:
  // Called on each click; the derived class raises its own typed event with its item.
  virtual void Press() = 0;

  Ref<Text> _text;  // the item's name; may be absent

 private:
  Ref<Button> _button;
  Ref<SceneObject> _selectedMark;
};

class TorrikAppearanceSkinButton : public TorrikAppearanceButton {
 public:
  CorvaneEventTorrikSkin onButtonPressed;
  // This is also what the event carries, so set it before the button can be pressed.
  SkinPtr Skin;

  void RefreshVisuals();

  void Describe(Fields& f) override;

 private:
  void Press() override { onButtonPressed.Invoke(Skin); }

  // The first shows the skin's preview, the second the frame, which depends on ownership or on the
  // skin itself.
  Ref<Image> _skinImage, _buttonImage;
  std::shared_ptr<Sprite> _ownedButtonSprite, _notOwnedButtonSprite;
};

class TorrikAppearanceAccessoryButton : public TorrikAppearanceButton {
 public:
  CorvaneEventTorrikAccesory onButtonPressed;
  AccessoryPtr Accessory;

  void RefreshVisuals();

  void Describe(Fields& f) override;

 private:
  void Press() override { onButtonPressed.Invoke(Accessory); }

  Ref<Image> _image;
};

class CustomizeScreen : public ItemPagesScreen {
 public:
  std::shared_ptr<Template> customizeSkinButtonTemplate, customizeAccessoryButtonTemplate;
  // Holds the skin buttons only; the accessory buttons go under a parent inherited from the base
  // screen.
  Ref<SceneObject> skinButtonParent;
  Ref<Animator> torrikAnimator;
  Ref<CharacterAppearanceSystem> torrikAppearance;
  Ref<Animation> twirl;  // this and the sparkles greet each choice
  Ref<ConfettiBurst> sparkles;

  void Describe(Fields& f) override;
};

// Keeps no copy of the worn outfit, and asks the appearance manager whenever it has to mark or
// compare.
class CustomizeState : public ShopStateBase {
 public:
  void Initialize() override { _customizeSc = LoadScreen<CustomizeScreen>(); }
  void OnEnter() override;

 private:
  using ChooseStep = void (CustomizeState::*)(AccessoryPtr);

  void ShowMainPage();
  void OpenSkins();
  // Both item kinds are an AccessoryPtr, so it is the step passed in that sends a press to the
  // right slot.
  void OpenAccessories(std::string title, const std::vector<AccessoryPtr>& items, ChooseStep choose);
  void ChooseSkin(SkinPtr skin);
  void ChooseAccessory(AccessoryPtr accessory);
  void ChooseEyewear(AccessoryPtr eyewear);
  void MarkEquipped();
  void ShowChoice();

  Ref<CustomizeScreen> _customizeSc;
  ItemButtons<TorrikAppearanceSkinButton> _generatedSkinsButtons;
  // Used by the accessory and the eyewear page in turn.
  ItemButtons<TorrikAppearanceAccessoryButton> _generatedAccessoriesButtons;
};

}  // namespace Uvro
