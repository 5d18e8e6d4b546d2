/*
 * Turns the cloud's JSON for power-ups into a checked configuration and answers how long a
 * power-up lasts. DeserializeConfig first filters the raw entries, then tests the prices and
 * durations of those that remain, and takes either the new entry or the one that the previous
 * configuration had for that type. The result is built apart and moved into _config near the end,
 * so an error on the way leaves the old one in place. GetDuration joins that configuration with
 * the upgrade level from the save slot.
 */
#include "data/powerups/powerups.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "data/cloud_prices.h"
#include "data/save/save_load_manager.h"
#include "engine/core/cloud_text.h"

namespace Uvro {

// Level 1 reads entry 0; with a table of ten, level 12 reads entry 9. The empty table has to be
// caught first, since a size of 0 minus 1 would wrap round to a huge index.
int TorrikPowerupAsset::SecondsAtLevel(int level) const {
  if (level <= 0 || levelSeconds.empty()) return baseSeconds;
  return levelSeconds[std::min(static_cast<size_t>(level), levelSeconds.size()) - 1];
}

// DeserializeConfig takes its list of known JSON members from these names, and HasPrices,
// HasDurations and TypeOf spell some of them out again, so a renamed member must change there too.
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

constexpr char kTitleKey[] = "powerupInformation";

// Absent prices take their defaults.
bool HasPrices(const Data& entry) {
  const Data price = entry["priceInFeathersForPurchasing"], costs = entry["levelCostInFeathers"];
  // The test is whether CloudPrice gives a value at all, so a price of 0 passes.
  if (price && !CloudPrice(price)) return false;
  if (!costs) return true;
  // An empty list passes as well: the power-up then has no upgrades to buy.
  return costs.IsList() &&
         std::ranges::all_of(costs.Items(), [](const Data& cost) { return CloudPrice(cost).has_value(); });
}

bool IsDuration(const Data& seconds) {
  const std::optional<int> whole = CloudPrice(seconds);  // a whole number from 0 up, as a price is
  // 3600 passes and 3601 does not.
  return whole && *whole <= TorrikPowerupAsset::kMaxSeconds;
}

// An absent base duration takes its default.
bool HasDurations(const Data& entry) {
  const Data base = entry["baseSeconds"], levels = entry["levelSeconds"];
  if (base && !IsDuration(base)) return false;
  if (!levels) return true;
  return levels.IsList() && std::ranges::all_of(levels.Items(), IsDuration);
}

// The durations that one title data had and that were refused, to say so once however many there were.
class RefusedDurations {
 public:
  void Refuse(std::string_view whose) {
    if (count_++ == 0) first_ = whose;
  }
  void Report() const {
    if (count_ == 0) return;
    // With three refusals this gives the first name "and 2 more".
    const std::string whose = count_ == 1 ? first_ : fmt::format("{} and {} more", first_, count_ - 1);
    Log::Warning(
        "Kept the earlier durations of {}, as the title data \"{}\" holds no whole number of seconds from 0 to "
        "{} for {}",
        whose, kTitleKey, TorrikPowerupAsset::kMaxSeconds, count_ == 1 ? "it" : "them");
  }

 private:
  std::string first_;
  size_t count_ = 0;
};

// The type that an entry names, as reading it takes it. None when it names none of the game's types, and then
// `unreadable` when reading it fails.
std::optional<TorrikPowerupType> TypeOf(const Json& entry, bool& unreadable) {
  unreadable = !entry.is_object();
  if (unreadable) return std::nullopt;
  // An entry without a type counts as the asset's default, RimuSeed, which is also what reading it
  // into a fresh asset leaves there.
  TorrikPowerupType type = TorrikPowerupAsset().powerupType;
  const auto named = entry.find("powerupType");
  if (named == entry.end() || named->is_null()) return type;
  try {
    ReadInto(type, Data(*named, kTitleKey));
  } catch (const ContentError&) {
    unreadable = true;
    return std::nullopt;
  }
  static const std::vector<TorrikPowerupType> types = EnumValues<TorrikPowerupType>();
  // A value that reads but is not in the enumeration gives none while `unreadable` stays false, so
  // that entry is left out without failing the whole configuration.
  return std::ranges::find(types, type) != types.end() ? std::optional(type) : std::nullopt;
}

}  // namespace

// A power-up whose prices or durations are refused keeps the configuration that it had, all of it. Only the first entry
// of each of the game's types counts, as only that one is ever looked up, and of the entries that cannot be read, the
// first tells why.
void TorrikPowerupManager::DeserializeConfig(const std::string& pSerializedString) {
  std::vector<TorrikPowerupType> seen;
  bool unreadableSeen = false;
  TorrikPowerupAsset fields;
  const ShapedRecord read = ReadShaped(pSerializedString, kTitleKey,
                                       {.list = "powerups",
                                        .itemMembers = KnownFieldNames(Fields::Of(fields)),
                                        .maxListed = TorrikPowerupAsset::kLevels,
                                        .keep = [&](const Json& entry, size_t) {
                                          bool unreadable = false;
                                          const std::optional<TorrikPowerupType> type = TypeOf(entry, unreadable);
                                          // The first unreadable entry is let through so that the
                                          // loop below reads it and throws its error; later ones
                                          // are dropped.
                                          if (unreadable) return !std::exchange(unreadableSeen, true);
                                          if (!type) return false;
                                          if (std::ranges::find(seen, *type) != seen.end()) return false;
                                          // Noted before the prices and durations are judged, so a
                                          // later entry of the same type cannot step in for a
                                          // refused first one.
                                          seen.push_back(*type);
                                          return true;
                                        }});
  const Data entries = read.data["powerups"];
  if (!entries.IsList()) entries.Fail("expected a list");
  auto config = std::make_shared<PowerupsConfigAsset>();
  RefusedPrices refusedPrices(kTitleKey);
  RefusedDurations refusedDurations;
  for (const Data& entry : entries.Items()) {
    auto powerup = std::make_shared<TorrikPowerupAsset>();
    // An entry that is no record has no members to check, and goes straight to ReadKnownFields.
    const bool prices = !entry.IsRecord() || HasPrices(entry), durations = !entry.IsRecord() || HasDurations(entry);
    if (prices && durations) {
      ReadKnownFields(Fields::Of(*powerup), entry);
      config->powerups.push_back(std::move(powerup));
      continue;
    }
    // Of a refused entry just the type is read, to find the earlier configuration by it. If there
    // is none, the type ends up without an entry and GetDuration throws for it.
    if (const Data type = entry["powerupType"]) ReadInto(powerup->powerupType, type);
    if (!prices) refusedPrices.Refuse(EnumName(powerup->powerupType));
    if (!durations) refusedDurations.Refuse(EnumName(powerup->powerupType));
    if (const auto earlier = _config ? _config->GetPowerup(powerup->powerupType) : nullptr) {
      config->powerups.push_back(earlier);
    }
  }
  refusedPrices.Report();
  refusedDurations.Report();
  if (read.leftOut) {
    Log::Warning(
        "{} entries of the title data \"{}\" are left out, as an earlier one has the same type, the game has "
        "no such type, or an earlier one cannot be read",
        read.leftOut, kTitleKey);
  }
  // Whoever copied the old pointer keeps the old configuration; Config gives the new one from here
  // on.
  _config = std::move(config);
}

// A configuration and SaveLoadManager::Instance must be in place before this is called. Level 3
// gives entry 2 of levelSeconds, the last entry if the table is shorter, or baseSeconds if it is
// empty.
float TorrikPowerupManager::GetDuration(TorrikPowerupType pPowerupType) const {
  const int level = SaveLoadManager::Instance->GetPowerUpLevel(pPowerupType, true);
  const auto powerup = _config->GetPowerup(pPowerupType);
  if (!powerup) throw std::out_of_range("The power-up " + EnumName(pPowerupType) + " has no configuration");
  return static_cast<float>(powerup->SecondsAtLevel(level));
}

}  // namespace Uvro
