// What the feather shop and the outfit screen share: a main page that leads to pages of skins, accessories and eyewear.
#pragma once

#include "engine/ui/text.h"
#include "framework/menus.h"

namespace Uvro {

class ItemPagesScreen : public MenuScreen {
 public:
  Ref<Button> skinsButton, accessoriesButton, eyewearButton;
  Ref<SceneObject> mainButtonsContainer, skinsContainer, accessoriesContainer;  // the last also holds the eyewear
  Ref<SceneObject> accessoryButtonParent;
  Ref<Text> accessoryContainerTitleText;
  Ref<Button> returnButton, closeButton;

  // Hides the other pages. Any but the main page has the return button.
  virtual void ShowPage(const Ref<SceneObject>& page);

  void Describe(Fields& f) override;
};

// The buttons that the last fill of a page made.
template <class T>
class ItemButtons : public std::vector<Ref<T>> {
 public:
  T& Add(const Template& original, SceneObject& parent) {
    return *this->emplace_back(Instantiate(original, &parent).template Get<T>());
  }

  void DestroyAll() {
    for (const Ref<T>& button : *this) button->Object().DestroyNow();
    this->clear();
  }
};

}  // namespace Uvro
