/*
 * Describes the catalogue's items for the content and answers which of them the player owns.
 * Ownership combines the item's own default flag with the inventory of the save slot, and for
 * bonus skins with the purchase of other skins, so SaveLoadManager::Instance must exist before
 * such a question.
 */
#include "data/cosmetics/appearance_config.h"

#include <algorithm>

#include "data/save/save_load_manager.h"
#include "engine/render/material.h"
#include "engine/ui/sprite.h"

namespace Uvro {
namespace {

bool WasBought(const SaveLoadManager::Item& item) { return SaveLoadManager::Instance->GetHasInventoryItem(item); }

}  // namespace

void TorrikInventoryItemAsset::Describe(Fields& f) {
  f("uniqueId", uniqueId);
  f("priceInFeathers", priceInFeathers);
  f("preview", preview);
  f("frameImageSprite", frameImageSprite);
  f("prettyName", prettyName);
  f("unlockedByDefault", unlockedByDefault);
}

void TorrikSkinAsset::Describe(Fields& f) {
  // The shared members come from the base description; without this call a skin would have no id
  // or price.
  TorrikInventoryItemAsset::Describe(f);
  f("skinType", skinType);
  f("material", material);
  f("curvedMaterial", curvedMaterial);
  f("additionalSceneObject", additionalSceneObject);
  f("unlockCriteria", unlockCriteria);
}

void TorrikAccessoryAsset::Describe(Fields& f) {
  TorrikInventoryItemAsset::Describe(f);
  f("accessoryPrefab", accessoryPrefab);
  f("useEyePivotInsteadOfHead", useEyePivotInsteadOfHead);
  f("hideHair", hideHair);
}

bool AppearanceConfigAsset::OwnsSkin(const SkinPtr& pSkin) const {
  return pSkin->unlockedByDefault || WasBought(pSkin) || IsOwnedBonusSkin(pSkin);
}

bool AppearanceConfigAsset::OwnsAccessory(const AccessoryPtr& pAccessory) const {
  return pAccessory->unlockedByDefault || WasBought(pAccessory);
}

bool AppearanceConfigAsset::IsOwnedBonusSkin(const SkinPtr& pSkin) const {
  // Only purchases count here, not skins unlocked by default, and asking WasBought rather than
  // OwnsSkin keeps the check from recursing. If no skin has the type in unlockCriteria, all_of
  // holds for the empty list and the bonus skin counts as owned.
  return pSkin->skinType == TorrikSkinAsset::SkinType::Bonus &&
         std::ranges::all_of(GetSkinsByType(pSkin->unlockCriteria), WasBought);
}

std::vector<SkinPtr> AppearanceConfigAsset::GetSkinsByType(TorrikSkinAsset::SkinType pType) const {
  // A copy of the pointers, so that the erasing leaves the catalogue alone. The order stays that
  // of the display.
  std::vector<SkinPtr> found = skins;
  std::erase_if(found, [pType](const SkinPtr& skin) { return skin->skinType != pType; });
  return found;
}

void AppearanceConfigAsset::Describe(Fields& f) {
  f("baseSkin", baseSkin);
  f("skins", skins);
  f("accessories", accessories);
  f("eyewearItems", eyewearItems);
}

}  // namespace Uvro
