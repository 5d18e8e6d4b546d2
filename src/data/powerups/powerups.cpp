#include "data/powerups/powerups.h"

#include <algorithm>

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

void TorrikPowerupManager::DeserializeConfig(const std::string& pSerializedString) {
  const Data entries = Data::Parse(pSerializedString, "powerupInformation")["powerups"];
  if (!entries.IsList()) entries.Fail("expected a list");
  auto config = std::make_shared<PowerupsConfigAsset>();
  for (const Data& entry : entries.Items()) {
    auto& powerup = config->powerups.emplace_back(std::make_shared<TorrikPowerupAsset>());
    ReadKnownFields(Fields::Of(*powerup), entry);
  }
  _config = std::move(config);
}

float TorrikPowerupManager::GetDuration(TorrikPowerupType pPowerupType) const {
  const int level = SaveLoadManager::Instance->GetPowerUpLevel(pPowerupType, true);
  const auto powerup = _config->GetPowerup(pPowerupType);
  if (!powerup) throw std::out_of_range("The power-up " + EnumName(pPowerupType) + " has no configuration");
  return static_cast<float>(powerup->SecondsAtLevel(level));
}

}  // namespace Uvro
