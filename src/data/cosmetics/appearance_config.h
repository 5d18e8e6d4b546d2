// The catalogue of skins, accessories and eyewear, content/config/appearance.json. Its order is the display order.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/engine.h"

namespace Engine {
class Material;
class Sprite;
}  // namespace Engine

namespace Uvro {

struct TorrikInventoryItemAsset : Asset {
  std::string uniqueId;         // its identity in the save slot and the cloud price list
  int priceInFeathers = 10000;  // the cloud price list may change it for the rest of the launch
  std::shared_ptr<Sprite> preview, frameImageSprite;
  std::string prettyName;
  bool unlockedByDefault = false;

  void Describe(Fields& f) override;
};

struct TorrikSkinAsset : TorrikInventoryItemAsset {
  NAMED_MEMBER_ENUM(SkinType, None, Color, Rainbow, Special, Bonus)

  SkinType skinType = SkinType::None;
  std::shared_ptr<Material> material, curvedMaterial;
  std::shared_ptr<Template> additionalSceneObject;  // may be null
  SkinType unlockCriteria = SkinType::None;         // a bonus skin comes with buying all skins of this type

  void Describe(Fields& f) override;
};

// An accessory or a piece of eyewear.
struct TorrikAccessoryAsset : TorrikInventoryItemAsset {
  std::shared_ptr<Template> accessoryPrefab;
  bool useEyePivotInsteadOfHead = false;
  bool hideHair = false;

  void Describe(Fields& f) override;
};

using SkinPtr = std::shared_ptr<TorrikSkinAsset>;
using AccessoryPtr = std::shared_ptr<TorrikAccessoryAsset>;

struct AppearanceConfigAsset : Asset {
  SkinPtr baseSkin;  // worn when no skin is equipped
  std::vector<SkinPtr> skins;
  std::vector<AccessoryPtr> accessories, eyewearItems;

  bool OwnsSkin(const SkinPtr& pSkin) const;
  bool OwnsAccessory(const AccessoryPtr& pAccessory) const;  // also for eyewear
  bool IsOwnedBonusSkin(const SkinPtr& pSkin) const;
  std::vector<SkinPtr> GetSkinsByType(TorrikSkinAsset::SkinType pType) const;

  void Describe(Fields& f) override;
};

}  // namespace Uvro
