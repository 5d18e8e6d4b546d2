// The save slot: the player's feathers, wardrobe and power-ups as one JSON document.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "data/constants.h"
#include "data/kinds.h"
#include "data/save/player_record.h"
#include "engine/core/place_index.h"

namespace Uvro {

// A map that keeps its entries in the order in which they were added, as the document does, and finds a key through
// a hash index, so that a slot of many keys reads in time linear in its size.
template <class Key, class Value, class Hash = Engine::PlaceHash<Key>>
class SlotMap {
 public:
  using Entry = std::pair<Key, Value>;

  SlotMap() = default;
  SlotMap(std::initializer_list<Entry> entries) {  // a later entry of the same key replaces the earlier in its place
    for (const Entry& entry : entries) (*this)[entry.first] = entry.second;
  }

  Value Get(const Key& key) const {  // zero or false when absent
    const size_t place = index_.Find(key, KeyAt());
    return place == Index::kNone ? Value{} : entries_[place].second;
  }
  // Adds the key at the end when it is new. When that fails, the map is as it was.
  Value& operator[](const Key& key) {
    const auto [place, vacancy] = index_.Seek(key, KeyAt());
    if (place != Index::kNone) return entries_[place].second;
    Entry& entry = entries_.emplace_back(key, Value{});  // first, so that the index never holds a place past the end
    try {
      index_.Add(vacancy, entries_.size() - 1);
    } catch (...) {
      entries_.pop_back();
      throw;
    }
    return entry.second;
  }

  auto begin() const { return entries_.begin(); }
  auto end() const { return entries_.end(); }
  size_t size() const { return entries_.size(); }
  void Reserve(size_t count) {  // room for that many entries in all
    entries_.reserve(count);
    index_.Reserve(count);
  }
  template <class Change>
  void ChangeValues(const Change& change) {  // each value in place; the keys stay as they are
    for (auto& entry : entries_) change(entry.second);
  }

 private:
  using Index = Engine::PlaceIndex<Key, Hash>;
  auto KeyAt() const {
    return [this](size_t place) -> const Key& { return entries_[place].first; };
  }

  std::vector<Entry> entries_;
  Index index_;  // of the entries, by key
};

// What a slot from outside, the cloud copy, may hold: about ten times what this game's content makes, so that a newer
// version may add levels and items. The content has 4 zones of at most 11 levels, 28 cosmetic items, 4 kinds of
// power-up and 5 callout marks, the record keeps 10 high scores, and ids are at most 16 characters and names 25.
struct CopyLimits {
  static constexpr size_t kZones = 50;                         // rows of the level table
  static constexpr size_t kLevelsPerZone = 100;                // in each of them
  static constexpr size_t kRedeems = kZones * kLevelsPerZone;  // information-point rewards, one a level at most
  static constexpr size_t kItems = 1000;                       // owned items, and each list of names of the record
  static constexpr size_t kPowerups = 40;                      // in each map and list of them
  static constexpr size_t kCalloutMarks = 100;
  static constexpr size_t kHighscores = 100;
  static constexpr size_t kTextBytes = 1000;  // of each text and name of a member: 25 characters take at most 100
  // Of the whole copy: this game writes a slot at every limit above, with ids as long as the content's, in 497 KiB and
  // 56,000 names, values and ends of lists and records.
  static constexpr size_t kBytes = 1 << 20;
  static constexpr int64_t kTokens = 1 << 17;
};

struct SaveSlotStructure {
  int feathers = 0;
  int currentSessionNumber = 0;
  std::string currentlyEquippedSkin, currentlyEquippedAccessory, currentlyEquippedEyewear;  // unique ids, or empty
  SlotMap<TorrikPowerupType, int> powerupSaves;
  SlotMap<std::string, bool> inventorySaves;
  SlotMap<std::string, bool> infoRedeems;  // by "ZONE_LEVEL"
  SlotMap<TorrikPowerupType, int> powerupLevels{
      {TorrikPowerupType::RimuSeed, 0}, {TorrikPowerupType::OneUp, 0}, {TorrikPowerupType::PoroporoSeed, 0}};
  std::vector<TorrikPowerupType> powerupPopup;  // those that were explained
  SlotMap<std::string, bool> calloutMarks{{Constants::CALLOUT_DONATE_CTA, true},
                                          {Constants::CALLOUT_SHOP_NEW_ITEMS, true}};
  std::optional<PlayerDataStructure> playerData = PlayerDataStructure();

  std::string ToJson() const;
  // Missing members keep the values above and unknown ones are ignored. Throws ContentError.
  static SaveSlotStructure FromJson(std::string_view text);
  // The same for a slot from outside, which also throws when a list or a text of it is past its CopyLimits.
  static SaveSlotStructure FromCopy(std::string_view text);
};

}  // namespace Uvro
