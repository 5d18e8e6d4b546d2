// What the hero wears. It sits in the start scene, restores the outfit from the save slot when it starts, and writes
// every change back at once.
#pragma once

#include "data/cosmetics/appearance_config.h"
#include "shell/common/singleton.h"

namespace Uvro {

class TorrikAppearanceManager : public SingletonPattern<TorrikAppearanceManager> {
 public:
  // A null item, an empty id or an unknown id equips none.
  void EquipSkin(SkinPtr pSkin);
  void EquipAccessory(AccessoryPtr pAccessory);
  void EquipEyewear(AccessoryPtr pEyewear);
  void EquipSkin(const std::string& pSkinUniqueId) { EquipSkin(GetSkinById(pSkinUniqueId)); }
  void EquipAccessory(const std::string& pAccessoryUniqueId) { EquipAccessory(GetAccessoryById(pAccessoryUniqueId)); }
  void EquipEyewear(const std::string& pEyewearUniqueId) { EquipEyewear(GetEyewearById(pEyewearUniqueId)); }
  void UnequipAccessory() { EquipAccessory(AccessoryPtr()); }

  bool AccessoryEquipped() const { return _currentAccessory != nullptr; }
  bool EyewearEquipped() const { return _currentEyewear != nullptr; }
  const SkinPtr& GetCurrentSkin() const { return _currentSkin; }  // null stands for the base skin
  const AccessoryPtr& GetCurrentAccessory() const { return _currentAccessory; }
  const AccessoryPtr& GetCurrentEyewear() const { return _currentEyewear; }
  const std::shared_ptr<AppearanceConfigAsset>& GetConfig() const { return _config; }
  const SkinPtr& GetBaseSkin() const { return _config->baseSkin; }

  SkinPtr GetSkinById(const std::string& pUniqueId) const;
  AccessoryPtr GetAccessoryById(const std::string& pUniqueId) const;
  AccessoryPtr GetEyewearById(const std::string& pUniqueId) const;
  std::vector<SkinPtr> GetOwnedSkins() const;
  std::vector<AccessoryPtr> GetOwnedAccessories() const;
  std::vector<AccessoryPtr> GetOwnedEyewear() const;

  // Applies the cloud's JSON map of unique id to price. Throws ContentError for any other text, changing nothing.
  void RefreshPrices(const std::string& pSerializedString);

  void Describe(Fields& f) override;
  void OnStarted() override;

 private:
  std::vector<AccessoryPtr> OwnedOf(std::vector<AccessoryPtr> items) const;

  std::shared_ptr<AppearanceConfigAsset> _config;
  SkinPtr _currentSkin;
  AccessoryPtr _currentAccessory, _currentEyewear;
};

}  // namespace Uvro
