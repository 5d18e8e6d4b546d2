#include "data/powerups/powerups.h"

#include <algorithm>
#include <map>
#include <utility>

#include "data/cloud_prices.h"
#include "data/cloud_text.h"
#include "data/save/save_load_manager.h"

namespace Uvro {

int TorrikPowerupAsset::SecondsAtLevel(int level) const {
  if (level <= 0 || levelSeconds.empty()) return baseSeconds;
  return levelSeconds[std::min(static_cast<size_t>(level), levelSeconds.size()) - 1];
}

void TorrikPowerupAsset::Describe(Fields& f) {
  f("powerupType", powerupType);
  f("priceInFeathersForPurchasing", priceInFeathersForPurchasing);
  f("baseSeconds", baseSeconds);
  f("levelSeconds", levelSeconds);
  f("levelCostInFeathers", levelCostInFeathers);
}

std::shared_ptr<TorrikPowerupAsset> PowerupsConfigAsset::GetPowerup(TorrikPowerupType pType) const {
  const auto found = std::ranges::find(powerups, pType, &TorrikPowerupAsset::powerupType);
  return found == powerups.end() ? nullptr : *found;
}

void TorrikPowerupManager::Describe(Fields& f) {
  SingletonPattern::Describe(f);
  f("_config", _config);
}

namespace {

// Absent prices take their defaults.
bool HasPrices(const Data& entry) {
  const Data price = entry["priceInFeathersForPurchasing"], costs = entry["levelCostInFeathers"];
  if (price && !CloudPrice(price)) return false;
  if (!costs) return true;
  return costs.IsList() &&
         std::ranges::all_of(costs.Items(), [](const Data& cost) { return CloudPrice(cost).has_value(); });
}

}  // namespace

// A power-up whose price or upgrade costs are refused keeps the configuration that it had, durations and all.
void TorrikPowerupManager::DeserializeConfig(const std::string& pSerializedString) {
  const Data entries = Data::Parse(pSerializedString, "powerupInformation")["powerups"];
  if (!entries.IsList()) entries.Fail("expected a list");
  auto config = std::make_shared<PowerupsConfigAsset>();
  RefusedPrices refused("powerupInformation");
  std::map<TorrikPowerupType, std::shared_ptr<TorrikPowerupAsset>> earlier;  // taken from the old one when needed
  bool earlierKnown = false;
  for (const Data& entry : entries.Items()) {
    auto powerup = std::make_shared<TorrikPowerupAsset>();
    if (!entry.IsRecord() || HasPrices(entry)) {
      ReadKnownFields(Fields::Of(*powerup), entry);
      config->powerups.push_back(std::move(powerup));
      continue;
    }
    if (const Data type = entry["powerupType"]) ReadInto(powerup->powerupType, type);
    refused.Refuse(EnumName(powerup->powerupType));
    if (!std::exchange(earlierKnown, true) && _config) {
      for (const auto& old : _config->powerups) earlier.try_emplace(old->powerupType, old);
    }
    // Each earlier entry is kept once.
    if (const auto kept = earlier.find(powerup->powerupType); kept != earlier.end() && kept->second) {
      config->powerups.push_back(std::exchange(kept->second, nullptr));
    }
  }
  refused.Report();
  _config = std::move(config);
}

float TorrikPowerupManager::GetDuration(TorrikPowerupType pPowerupType) const {
  const int level = SaveLoadManager::Instance->GetPowerUpLevel(pPowerupType, true);
  const auto powerup = _config->GetPowerup(pPowerupType);
  if (!powerup) throw std::out_of_range("The power-up " + EnumName(pPowerupType) + " has no configuration");
  return static_cast<float>(powerup->SecondsAtLevel(level));
}

}  // namespace Uvro
