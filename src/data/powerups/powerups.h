// Prices and durations of the power-ups: content/config/powerups.json, until the cloud sends others.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "data/kinds.h"
#include "engine/engine.h"
#include "shell/common/singleton.h"

namespace Uvro {

struct TorrikPowerupAsset : Asset {
  // The shop shows an upgrade level as a tenth of the way, on a bar of ten segments: a cloud's tables are cut to these.
  static constexpr size_t kLevels = 10;
  // Far longer than any power-up lasts: a cloud's duration beyond it, or below 0, is refused.
  static constexpr int kMaxSeconds = 3600;

  TorrikPowerupType powerupType = TorrikPowerupType::RimuSeed;
  int priceInFeathersForPurchasing = 10000;
  int baseSeconds = 1;                   // at upgrade level 0
  std::vector<int> levelSeconds;         // entry n: at level n + 1
  std::vector<int> levelCostInFeathers;  // entry n: from level n to n + 1; its length is the highest level

  int SecondsAtLevel(int level) const;  // a level beyond the table takes its last entry
  void Describe(Fields& f) override;
};

struct PowerupsConfigAsset : Asset {
  std::vector<std::shared_ptr<TorrikPowerupAsset>> powerups;

  std::shared_ptr<TorrikPowerupAsset> GetPowerup(TorrikPowerupType pType) const;  // null when there is none
  void Describe(Fields& f) override { f("powerups", powerups); }
};

// Sits in the start scene.
class TorrikPowerupManager : public SingletonPattern<TorrikPowerupManager> {
 public:
  const std::shared_ptr<PowerupsConfigAsset>& Config() const { return _config; }
  // Takes the cloud's configuration for the rest of the launch: the first entry of each type, with tables of up to
  // TorrikPowerupAsset::kLevels. Throws ContentError for a bad one, changing nothing.
  void DeserializeConfig(const std::string& pSerializedString);
  // Seconds at the player's upgrade level; cheap enough for every frame. Throws for a type without an entry.
  float GetDuration(TorrikPowerupType pPowerupType) const;

  void Describe(Fields& f) override;

 private:
  std::shared_ptr<PowerupsConfigAsset> _config;
};

}  // namespace Uvro
