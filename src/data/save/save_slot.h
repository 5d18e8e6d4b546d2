// The save slot: the player's feathers, wardrobe and power-ups as one JSON document.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "data/constants.h"
#include "data/kinds.h"
#include "data/save/player_record.h"

namespace Uvro {

// A small map that keeps its entries in the order in which they were added, as the document does.
template <class Key, class Value>
struct SlotMap {
  std::vector<std::pair<Key, Value>> entries;

  Value Get(const Key& key) const {  // zero or false when absent
    for (const auto& entry : entries) {
      if (entry.first == key) return entry.second;
    }
    return Value{};
  }
  Value& operator[](const Key& key) {
    for (auto& entry : entries) {
      if (entry.first == key) return entry.second;
    }
    return entries.emplace_back(key, Value{}).second;
  }
};

struct SaveSlotStructure {
  int feathers = 0;
  int currentSessionNumber = 0;
  std::string currentlyEquippedSkin, currentlyEquippedAccessory, currentlyEquippedEyewear;  // unique ids, or empty
  SlotMap<TorrikPowerupType, int> powerupSaves;
  SlotMap<std::string, bool> inventorySaves;
  SlotMap<std::string, bool> infoRedeems;  // by "ZONE_LEVEL"
  SlotMap<TorrikPowerupType, int> powerupLevels{
      {{TorrikPowerupType::RimuSeed, 0}, {TorrikPowerupType::OneUp, 0}, {TorrikPowerupType::PoroporoSeed, 0}}};
  std::vector<TorrikPowerupType> powerupPopup;  // those that were explained
  SlotMap<std::string, bool> calloutMarks{
      {{Constants::CALLOUT_DONATE_CTA, true}, {Constants::CALLOUT_SHOP_NEW_ITEMS, true}}};
  std::optional<PlayerDataStructure> playerData = PlayerDataStructure();

  std::string ToJson() const;
  // Missing members keep the values above and unknown ones are ignored. Throws ContentError.
  static SaveSlotStructure FromJson(std::string_view text);
};

}  // namespace Uvro
