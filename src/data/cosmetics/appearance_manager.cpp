#include "data/cosmetics/appearance_manager.h"

#include <algorithm>

#include "data/save/save_load_manager.h"

namespace Uvro {
namespace {

template <class Item>
Item FindById(const std::vector<Item>& items, const std::string& id) {
  const auto found = std::ranges::find(items, id, &TorrikInventoryItemAsset::uniqueId);
  return id.empty() || found == items.end() ? nullptr : *found;
}

}  // namespace

void TorrikAppearanceManager::Describe(Fields& f) {
  SingletonPattern::Describe(f);
  f("_config", _config);
}

void TorrikAppearanceManager::OnStarted() {
  SaveLoadManager& slot = *SaveLoadManager::Instance;
  EquipSkin(slot.GetCurrentlyEquippedSkin());
  EquipAccessory(slot.GetCurrentlyEquippedAccessory());
  EquipEyewear(slot.GetCurrentlyEquippedEyewear());
}

void TorrikAppearanceManager::EquipSkin(SkinPtr pSkin) {
  _currentSkin = std::move(pSkin);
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
  std::erase_if(owned, [this](const SkinPtr& skin) { return !_config->OwnsSkin(skin); });
  return owned;
}

std::vector<AccessoryPtr> TorrikAppearanceManager::OwnedOf(std::vector<AccessoryPtr> items) const {
  std::erase_if(items, [this](const AccessoryPtr& item) { return !_config->OwnsAccessory(item); });
  return items;
}

std::vector<AccessoryPtr> TorrikAppearanceManager::GetOwnedAccessories() const { return OwnedOf(_config->accessories); }

std::vector<AccessoryPtr> TorrikAppearanceManager::GetOwnedEyewear() const { return OwnedOf(_config->eyewearItems); }

void TorrikAppearanceManager::RefreshPrices(const std::string& pSerializedString) {
  const auto prices = ReadAs<std::map<std::string, int>>(Data::Parse(pSerializedString, "appearancePrices"));
  for (const auto& [id, price] : prices) {
    std::shared_ptr<TorrikInventoryItemAsset> item = GetAccessoryById(id);
    if (!item) item = GetEyewearById(id);
    if (!item) item = GetSkinById(id);
    if (item) item->priceInFeathers = price;
  }
}

}  // namespace Uvro
