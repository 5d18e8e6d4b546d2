/*
 * Runs the feather shop, from its pages of items to the payment. A press leads to one of the AskTo
 * methods, which shows the price through Confirm; Yes then leads to Buy, BuyPowerup or Upgrade.
 * Since the save and the prices can change while a question is open, these look at both again
 * before they take feathers or hand anything over. The question therefore carries the price it
 * showed, and an upgrade also carries its level.
 */
#include "menus/shop/feather_shop.h"

#include "data/cosmetics/appearance_manager.h"
#include "data/powerups/powerups.h"
#include "data/resources_board.h"
#include "data/save/save_load_manager.h"
#include "shell/state_parameters.h"

namespace Uvro {
namespace {

constexpr std::string_view kPurchaseQuestion = "Are you sure you want to purchase this?";
constexpr std::string_view kNotEnoughFeathers = "Not enough feathers.";

TorrikAppearanceManager& Wardrobe() { return *TorrikAppearanceManager::Instance; }
const AppearanceConfigAsset& Catalogue() { return *Wardrobe().GetConfig(); }

// May find nothing, so callers test the result before they read a price.
std::shared_ptr<TorrikPowerupAsset> FindPowerup(TorrikPowerupType type) {
  return TorrikPowerupManager::Instance->Config()->GetPowerup(type);
}

// None at the top level.
std::optional<int> UpgradePrice(const TorrikPowerupAsset& powerup) {
  // A level is the index of the price of the next one. With costs of 100, 200 and 300, level 0
  // pays 100, level 2 pays 300, and level 3 has no price. A negative level counts as 0, as the
  // cast would otherwise turn it into a huge index.
  const auto level = static_cast<size_t>(std::max(SaveLoadManager::Instance->GetPowerUpLevel(powerup.powerupType), 0));
  if (level >= powerup.levelCostInFeathers.size()) return std::nullopt;
  return powerup.levelCostInFeathers[level];
}

}  // namespace

void NewShopScreen::Describe(Fields& f) {
  ItemPagesScreen::Describe(f);
  f("powerupsButton", powerupsButton);
  f("powerupsContainer", powerupsContainer);
  f("newShopSkinButtonTemplate", newShopSkinButtonTemplate);
  f("newShopAccessoryButtonTemplate", newShopAccessoryButtonTemplate);
  f("skinColorButtonParent", skinColorButtonParent);
  f("skinRainbowButtonParent", skinRainbowButtonParent);
  f("skinMetalButtonParent", skinMetalButtonParent);
  f("colorBonusSkinButton", colorBonusSkinButton);
  f("rainbowBonusSkinButton", rainbowBonusSkinButton);
  f("metalBonusSkinButton", metalBonusSkinButton);
  f("colorBonusSkin", colorBonusSkin);
  f("rainbowBonusSkin", rainbowBonusSkin);
  f("metalBonusSkin", metalBonusSkin);
  f("buyRimuButton", buyRimuButton);
  f("buyOneUpButton", buyOneUpButton);
  f("buyPoroporoButton", buyPoroporoButton);
  f("upgradeRimuButton", upgradeRimuButton);
  f("upgradeOneUpButton", upgradeOneUpButton);
  f("upgradePoroporoButton", upgradePoroporoButton);
  f("powerupSprites", powerupSprites);
  f("confetti", confetti);
}

// Ties each kind of skin to its own container, bonus button and bonus skin, so that the loops over
// the rows need no case for each kind. The kind Special is called "metal" in what the player
// reads.
std::array<NewShopScreen::SkinRow, 3> NewShopScreen::SkinRows() const {
  using Kind = TorrikSkinAsset::SkinType;
  return {{{Kind::Color, "color", skinColorButtonParent, colorBonusSkinButton, colorBonusSkin},
           {Kind::Rainbow, "rainbow", skinRainbowButtonParent, rainbowBonusSkinButton, rainbowBonusSkin},
           {Kind::Special, "metal", skinMetalButtonParent, metalBonusSkinButton, metalBonusSkin}}};
}

std::array<Ref<NewShopPowerupButton>, 3> NewShopScreen::BuyButtons() const {
  return {buyRimuButton, buyOneUpButton, buyPoroporoButton};
}

std::array<Ref<NewShopPowerupButton>, 3> NewShopScreen::UpgradeButtons() const {
  return {upgradeRimuButton, upgradeOneUpButton, upgradePoroporoButton};
}

// The base class knows nothing of the power-ups page, so it is switched here. When that page is
// asked for, the base finds no match among its own and hides them all, which leaves just this one.
void NewShopScreen::ShowPage(const Ref<SceneObject>& page) {
  powerupsContainer->SetActive(page == powerupsContainer);
  ItemPagesScreen::ShowPage(page);
}

void NewShopState::OnEnter() {
  ShopStateBase::OnEnter();
  // The parameters are optional: without them the callback is empty, and nothing runs on exit.
  _callback = FindParameter<NewShopStateParams>().value_or(NewShopStateParams()).callback;
  NewShopScreen& screen = *_newShopSc;
  screen.ShowPage(screen.mainButtonsContainer);

  Wire(screen.skinsButton, [this] { OpenSkins(); });
  Wire(screen.accessoriesButton, [this] {
    // The catalogue is looked up at the press rather than on entry. Accessories and eyewear share
    // one page and differ in title, list and the step that puts the item on.
    OpenAccessories("ACCESSORIES", Catalogue().accessories, [](const auto& item) { Wardrobe().EquipAccessory(item); });
  });
  Wire(screen.eyewearButton, [this] {
    OpenAccessories("EYEWEAR", Catalogue().eyewearItems, [](const auto& item) { Wardrobe().EquipEyewear(item); });
  });
  Wire(screen.powerupsButton, [this] { OpenSection(_newShopSc->powerupsContainer); });
  Wire(screen.returnButton, [this] { _newShopSc->ShowPage(_newShopSc->mainButtonsContainer); });
  Wire(screen.closeButton, [this] { Close(); });
  // The row is captured by copy, because the array from SkinRows is gone once the loop ends.
  for (const auto& row : screen.SkinRows()) Wire(row.bonusButton, [this, row] { ExplainBonusSkin(row); });
  // These buttons report through their own onButtonPressed, which Wire does not cover, so OnExit
  // has to remove these listeners itself.
  for (const auto& button : screen.BuyButtons()) button->onButtonPressed.Add(this, &NewShopState::AskToBuyPowerup);
  for (const auto& button : screen.UpgradeButtons()) button->onButtonPressed.Add(this, &NewShopState::AskToUpgrade);

  // The balance also changes in the store, which opens above the shop.
  resourcesBlackboard().Subscribe<UpdateFeathersAndRimuMsg>(this, &NewShopState::RefreshButtons);
  // The subscription tells of later changes; this call brings the buttons up to date for the entry
  // itself.
  RefreshButtons();
}

void NewShopState::OnExit() {
  resourcesBlackboard().Unsubscribe<UpdateFeathersAndRimuMsg>(this);
  for (const auto& button : _newShopSc->BuyButtons()) button->onButtonPressed.Remove(this);
  for (const auto& button : _newShopSc->UpgradeButtons()) button->onButtonPressed.Remove(this);
  // The generated buttons are not destroyed here but at the next fill of their page, so their
  // listeners must go now.
  for (const auto& button : _generatedSkinsButtons) button->onButtonPressed.Remove(this);
  for (const auto& button : _generatedAccessoriesButtons) button->onButtonPressed.Remove(this);
  // The member is emptied before the call, so the callback runs once for each entry that brought
  // one.
  if (const Action callback = std::exchange(_callback, {})) callback();
  ShopStateBase::OnExit();
}

void NewShopState::OpenSection(const Ref<SceneObject>& page) {
  _newShopSc->ShowPage(page);
  // Opening any one section is enough to clear the mark for new items.
  Save().SetCalloutMark(Constants::CALLOUT_SHOP_NEW_ITEMS, false);
}

void NewShopState::OpenSkins() {
  OpenSection(_newShopSc->skinsContainer);
  // Clears the previous fill first; otherwise each visit to the page would add the same skins
  // again.
  _generatedSkinsButtons.DestroyAll();
  for (const auto& row : _newShopSc->SkinRows()) {
    for (const SkinPtr& skin : Catalogue().GetSkinsByType(row.kind)) {
      // What everyone owns from the start is not for sale.
      if (skin->unlockedByDefault) continue;
      auto& button = _generatedSkinsButtons.Add(*_newShopSc->newShopSkinButtonTemplate, *row.parent);
      button.SetSkin(skin);
      button.RefreshVisuals();
      // Whether the bonus skin is owned is checked at the press, not when the page is filled, as
      // an earlier purchase on the same page may have completed the set. If it is owned, the
      // purchase carries null and FinishPurchase announces nothing.
      button.onButtonPressed.Add(this, [this, bonus = row.bonusSkin](const SkinPtr& item) {
        AskToBuy({item, "Torrik_Skin_Purchase", "skins", [item] { Wardrobe().EquipSkin(item); },
                  Catalogue().OwnsSkin(bonus) ? nullptr : bonus});
      });
    }
  }
}

void NewShopState::OpenAccessories(std::string title, const std::vector<AccessoryPtr>& items, const EquipStep& equip) {
  NewShopScreen& screen = *_newShopSc;
  OpenSection(screen.accessoriesContainer);
  screen.accessoryContainerTitleText->text = std::move(title);
  _generatedAccessoriesButtons.DestroyAll();
  for (const AccessoryPtr& accessory : items) {
    if (accessory->unlockedByDefault) continue;
    auto& button =
        _generatedAccessoriesButtons.Add(*screen.newShopAccessoryButtonTemplate, *screen.accessoryButtonParent);
    button.SetAccessory(accessory);
    button.RefreshVisuals();
    // The equip step is captured by copy: the parameter refers to a temporary made for the call,
    // which is gone by the time a button is pressed.
    button.onButtonPressed.Add(this, [this, equip](const AccessoryPtr& item) {
      // Accessories count towards no bonus skin, hence the null.
      AskToBuy({item, "Torrik_Accessory_Purchase", "accessories", [equip, item] { equip(item); }, nullptr});
    });
  }
}

void NewShopState::RefreshButtons() {
  // Includes inactive buttons, so a page that is hidden now is already right when it is shown.
  for (NewShopItemButton* button : _newShopSc->Object().GetAllInChildren<NewShopItemButton>(Inactive::Include)) {
    button->RefreshOwnership();
    button->RefreshAffordability();
  }
  for (const auto& button : _newShopSc->BuyButtons()) button->RefreshState();
  for (const auto& button : _newShopSc->UpgradeButtons()) button->RefreshState();
  for (const auto& row : _newShopSc->SkinRows()) {
    // A bonus button without a progress display is skipped.
    if (auto* progress = row.bonusButton->Get<NewShopBonusProgress>()) progress->Show(row.bonusSkin);
  }
}

// A bonus skin is not sold: pressing its button only tells the player how to get it or where to
// find it.
void NewShopState::ExplainBonusSkin(const NewShopScreen::SkinRow& row) const {
  Tell(Catalogue().OwnsSkin(row.bonusSkin) ? "This special skin is now available in the Outfit Menu"
                                           : fmt::format("To get this skin you need all the {} skins.", row.word));
}

// Asks nothing when the balance does not cover the price.
void NewShopState::Confirm(std::string_view question, std::shared_ptr<Sprite> picture, int price, Action yes) const {
  // A balance equal to the price is enough: with 300 feathers a price of 300 is asked about, and
  // one of 301 is not.
  if (Save().GetFeathers() < price) return;
  UvroController().PushSubState(
      GameStates::YES_NO_SHOP_POPUP,
      YesNoShopPopupParameters(question, "Yes", "No", true, "", std::move(picture), price, std::move(yes)));
}

void NewShopState::AskToBuy(const Purchase& purchase) {
  // An owned item gets no question, so a press on its button does nothing here.
  if (Save().GetHasInventoryItem(purchase.item)) return;
  Confirm(kPurchaseQuestion, purchase.item->preview, purchase.item->priceInFeathers,
          [this, purchase, asked = purchase.item->priceInFeathers] { Buy(purchase, asked); });
}

// A cloud copy or the cloud's prices may have landed while the question was open. What the player then cannot pay
// is not sold, rather than sold for whatever the balance held.
bool NewShopState::CanStillPay(int price) const {
  // Unlike Confirm, this tells the player why, since they have already said Yes.
  if (Save().GetFeathers() >= price) return true;
  Tell(std::string(kNotEnoughFeathers));
  return false;
}

// Yes was said to the price that the question showed. When the cloud's prices have changed it meanwhile, nothing is
// sold: the question comes again with the new price, if the feathers cover it.
bool NewShopState::StillAsked(int asked, int price, const Action& askAgain) {
  // Say 100 was asked and the price is now 120. With 150 feathers the question returns showing
  // 120; with 110 the player is told that the feathers fall short. Either way the result is false
  // and the caller must stop, because a repeated question starts a purchase of its own.
  if (price == asked) return true;
  RefreshButtons();
  if (CanStillPay(price)) askAgain();
  return false;
}

void NewShopState::Buy(const Purchase& purchase, int asked) {
  if (Save().GetHasInventoryItem(purchase.item)) return RefreshButtons();  // a cloud copy brought it meanwhile
  const int price = purchase.item->priceInFeathers;
  // StillAsked looks at the balance only when the price has changed, so CanStillPay is still
  // needed for an unchanged price and a smaller balance. Both must pass before the first change to
  // the save.
  if (!StillAsked(asked, price, [this, purchase] { AskToBuy(purchase); }) || !CanStillPay(price)) return;
  Save().UpdateFeatherAmount(-price);
  Save().SetInventoryItemAsBought(purchase.item);
  RefreshResourceBar();
  ReportPurchase(purchase.eventId, purchase.item->uniqueId, purchase.family, price);
  Play(AudioClips::UISkinAccessoryBought);
  _newShopSc->confetti->Play();
  // The item is already paid for and owned here, so No to this second question only declines to
  // wear it.
  UvroController().PushSubState(GameStates::YES_NO_SHOP_POPUP,
                                YesNoShopPopupParameters(
                                    "Would you like to equip this now?", "Yes", "No", false, "Purchase successful!",
                                    purchase.item->preview, price, [this, purchase] { FinishPurchase(purchase, true); },
                                    [this, purchase] { FinishPurchase(purchase, false); }));
}

void NewShopState::FinishPurchase(const Purchase& purchase, bool equip) {
  if (equip) {
    purchase.equip();
  } else {
    // An item that is not put on now leaves a mark on the outfit instead.
    SetOutfitMark(true);
  }
  Save().SetUpToDateSave(true);
  // The purchase carries this skin only if it was not owned at the press, so owning it now means
  // that it is new.
  if (purchase.missingBonusSkin && Catalogue().OwnsSkin(purchase.missingBonusSkin)) {
    _newShopSc->confetti->Play();
    Tell("You've obtained a new bonus skin, check it out on the outfit menu!");
  }
}

void NewShopState::AskToBuyPowerup(TorrikPowerupType type) {
  const auto powerup = FindPowerup(type);
  // A power-up that is no longer configured cannot be priced, so the buttons are refreshed
  // instead.
  if (!powerup) return RefreshButtons();
  Confirm(kPurchaseQuestion, _newShopSc->powerupSprites.at(static_cast<size_t>(type)),
          powerup->priceInFeathersForPurchasing,
          [this, type, asked = powerup->priceInFeathersForPurchasing] { BuyPowerup(type, asked); });
}

// The power-ups' prices are replaced whole when the cloud's arrive.
void NewShopState::BuyPowerup(TorrikPowerupType type, int asked) {
  // Looked up again by type, since a pointer kept from the question could still hold the old
  // price.
  const auto powerup = FindPowerup(type);
  if (!powerup) return RefreshButtons();
  const int price = powerup->priceInFeathersForPurchasing;
  if (!StillAsked(asked, price, [this, type] { AskToBuyPowerup(type); }) || !CanStillPay(price)) return;
  Save().AddBoughtPowerupAmount(type, 1);
  Save().UpdateFeatherAmount(-price);
  RefreshResourceBar();
  ReportPurchase("Torrik_Powerup_Purchase", fmt::format("Single_{}", EnumName(type)), "powerups", price);
  Save().SetUpToDateSave(true);
  _newShopSc->confetti->Play();
}

void NewShopState::AskToUpgrade(TorrikPowerupType type) {
  const auto powerup = FindPowerup(type);
  const auto price = powerup ? UpgradePrice(*powerup) : std::nullopt;
  // Covers both an unknown power-up and one at its top level.
  if (!price) return RefreshButtons();
  // The level is captured with the price, as the question is about this one step and not about
  // whatever comes next.
  Confirm("Are you sure you want to upgrade this?", _newShopSc->powerupSprites.at(static_cast<size_t>(type)), *price,
          [this, type, level = Save().GetPowerUpLevel(type), asked = *price] { Upgrade(type, level, asked); });
}

// The level that was asked for may have come with a cloud copy meanwhile: Yes then buys nothing, not the next one.
void NewShopState::Upgrade(TorrikPowerupType type, int fromLevel, int asked) {
  const auto powerup = FindPowerup(type);
  const auto price = powerup ? UpgradePrice(*powerup) : std::nullopt;
  // If the question was asked at level 1 and the save now says 2, Yes changes nothing and the
  // buttons show the new level.
  if (!price || Save().GetPowerUpLevel(type) != fromLevel) return RefreshButtons();
  // Asking again goes through AskToUpgrade, which reads the level and the price anew.
  if (!StillAsked(asked, *price, [this, type] { AskToUpgrade(type); }) || !CanStillPay(*price)) return;
  Save().UpgradePowerUpLevel(type, false);
  // The price is a copy read before the level rose; reading it after the upgrade would give the
  // cost of the following level.
  Save().UpdateFeatherAmount(-*price, false);
  Save().SetUpToDateSave(true);
  RefreshResourceBar();
  // The level is read after the upgrade, so the report names the level reached.
  ReportPurchase("Torrik_Powerup_Upgrade", fmt::format("{}_{}", EnumName(type), Save().GetPowerUpLevel(type)),
                 "upgrades", *price);
  Play(AudioClips::UIPowerupUpgrade);
  _newShopSc->confetti->Play();
}

}  // namespace Uvro
