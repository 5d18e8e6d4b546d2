/*
 * Switches between the main page and the item pages, showing one and hiding the others.
 */
#include "menus/shop/item_pages.h"

#include "engine/ui/scroll_view.h"

namespace Uvro {

void ItemPagesScreen::Describe(Fields& f) {
  MenuScreen::Describe(f);
  f("skinsButton", skinsButton);
  f("accessoriesButton", accessoriesButton);
  f("eyewearButton", eyewearButton);
  f("mainButtonsContainer", mainButtonsContainer);
  f("skinsContainer", skinsContainer);
  f("accessoriesContainer", accessoriesContainer);
  f("accessoryButtonParent", accessoryButtonParent);
  f("accessoryContainerTitleText", accessoryContainerTitleText);
  f("returnButton", returnButton);
  f("closeButton", closeButton);
}

void ItemPagesScreen::ShowPage(const Ref<SceneObject>& page) {
  // Pages are compared by reference. One that is not in this list hides all three, so a subclass
  // with a further page has to show that itself.
  for (const auto& each : {mainButtonsContainer, skinsContainer, accessoriesContainer}) each->SetActive(each == page);
  returnButton->SetActive(page != mainButtonsContainer);
  // Brings a page's list back to position 0 each time; a page without a list is left alone.
  if (ScrollView* list = page->GetInChildren<ScrollView>()) list->ScrollTo(0);
}

}  // namespace Uvro
