/*
 * Keeps the worn outfit in step with the save slot and sets catalogue prices from the cloud. Each
 * way of equipping ends in a method that takes a pointer, stores it and passes it to
 * SaveLoadManager; the ones that take an id look the item up first. The owned lists are filtered
 * copies of the catalogue, while RefreshPrices changes the catalogue's items themselves.
 */
#include "data/cosmetics/appearance_manager.h"

#include <algorithm>
#include <unordered_map>

#include "data/cloud_prices.h"
#include "data/save/save_load_manager.h"

namespace Uvro {
namespace {

template <class Item>
Item FindById(const std::vector<Item>& items, const std::string& id) {
  const auto found = std::ranges::find(items, id, &TorrikInventoryItemAsset::uniqueId);
  // An empty id is ruled out separately, as it would otherwise match an item whose uniqueId was
  // left empty. The test for the end comes before the dereference.
  return id.empty() || found == items.end() ? nullptr : *found;
}

}  // namespace

void TorrikAppearanceManager::Describe(Fields& f) {
  SingletonPattern::Describe(f);
  f("_config", _config);
}

// Restoring goes through the same methods as a change by the player, so the outfit is also written
// back to the slot. The slot's manager must exist by now.
void TorrikAppearanceManager::OnStarted() {
  SaveLoadManager& slot = *SaveLoadManager::Instance;
  EquipSkin(slot.GetCurrentlyEquippedSkin());
  EquipAccessory(slot.GetCurrentlyEquippedAccessory());
  EquipEyewear(slot.GetCurrentlyEquippedEyewear());
}

void TorrikAppearanceManager::EquipSkin(SkinPtr pSkin) {
  _currentSkin = std::move(pSkin);
  // The parameter was moved from and is empty, so the member is what gets saved.
  SaveLoadManager::Instance->SetCurrentlyEquippedSkin(_currentSkin);
}

void TorrikAppearanceManager::EquipAccessory(AccessoryPtr pAccessory) {
  _currentAccessory = std::move(pAccessory);
  SaveLoadManager::Instance->SetCurrentlyEquippedAccessory(_currentAccessory);
}

void TorrikAppearanceManager::EquipEyewear(AccessoryPtr pEyewear) {
  _currentEyewear = std::move(pEyewear);
  SaveLoadManager::Instance->SetCurrentlyEquippedEyewear(_currentEyewear);
}

SkinPtr TorrikAppearanceManager::GetSkinById(const std::string& pUniqueId) const {
  return FindById(_config->skins, pUniqueId);
}

AccessoryPtr TorrikAppearanceManager::GetAccessoryById(const std::string& pUniqueId) const {
  return FindById(_config->accessories, pUniqueId);
}

AccessoryPtr TorrikAppearanceManager::GetEyewearById(const std::string& pUniqueId) const {
  return FindById(_config->eyewearItems, pUniqueId);
}

std::vector<SkinPtr> TorrikAppearanceManager::GetOwnedSkins() const {
  std::vector<SkinPtr> owned = _config->skins;
  // OwnsSkin also admits default and bonus skins, so the list can hold more than was bought.
  std::erase_if(owned, [this](const SkinPtr& skin) { return !_config->OwnsSkin(skin); });
  return owned;
}

// Takes the list by value, so the catalogue's own vector is not touched.
std::vector<AccessoryPtr> TorrikAppearanceManager::OwnedOf(std::vector<AccessoryPtr> items) const {
  std::erase_if(items, [this](const AccessoryPtr& item) { return !_config->OwnsAccessory(item); });
  return items;
}

std::vector<AccessoryPtr> TorrikAppearanceManager::GetOwnedAccessories() const { return OwnedOf(_config->accessories); }

std::vector<AccessoryPtr> TorrikAppearanceManager::GetOwnedEyewear() const { return OwnedOf(_config->eyewearItems); }

// An id names the first item that has it among the accessories, else among the eyewear, else among the skins.
void TorrikAppearanceManager::RefreshPrices(const std::string& pSerializedString) {
  const Data prices = Data::Parse(pSerializedString, "appearancePrices");
  // This check comes before the first price is written, so that a refused text leaves them all as
  // they were.
  if (!prices.IsRecord()) prices.Fail("expected a record of prices");
  // The keys are views into the items' uniqueId strings. That holds because the map ends with this
  // call and no id changes meanwhile.
  std::unordered_map<std::string_view, TorrikInventoryItemAsset*> items;
  const auto index = [&items](const auto& list) {
    for (const auto& item : list) {
      // try_emplace keeps the entry that is already there, so the order of the three index calls
      // below decides who gets an id that occurs twice.
      if (!item->uniqueId.empty()) items.try_emplace(item->uniqueId, item.get());
    }
  };
  index(_config->accessories);
  index(_config->eyewearItems);
  index(_config->skins);
  RefusedPrices refused("appearancePrices");
  prices.ForEachMember([&](const std::string& id, const Data& value) {
    const auto found = items.find(id);
    // Ids that the catalogue lacks are passed over without a warning.
    if (found == items.end()) return;
    if (const std::optional<int> price = CloudPrice(value)) {
      // With {"hat": 500, "cap": -1} and both ids known, the hat now costs 500, while the cap
      // keeps its price and is named in the warning.
      found->second->priceInFeathers = *price;
    } else {
      refused.Refuse(found->second->uniqueId);
    }
  });
  refused.Report();
}

}  // namespace Uvro
