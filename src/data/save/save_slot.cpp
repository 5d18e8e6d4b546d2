#include "data/save/save_slot.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/engine.h"

namespace Uvro {
namespace {

constexpr char kSource[] = "the save slot";

template <class T, class Record>
concept Is = std::is_same_v<std::remove_const_t<T>, Record>;

// The members of each record in the document's order, for reading and for writing.
void Members(Is<HighscoreEntry> auto& entry, auto&& f) {
  f("name", entry.name);
  f("score", entry.score);
}

void Members(Is<LevelProgress> auto& level, auto&& f) {
  f("missionCompleted", level.missionCompleted);
  f("uvroLettersCompleted", level.uvroLettersCompleted);
  f("infoRead", level.infoRead);
}

void Members(Is<LastLevelPlayedDelta> auto& delta, auto&& f) {
  f("zone", delta.zone);
  f("level", delta.level);
  f("missionCompleted", delta.missionCompleted);
  f("uvroLettersCompleted", delta.uvroLettersCompleted);
  f("sentToLocationView", delta.sentToLocationView);
}

void Members(Is<PlayerDataStructure> auto& player, auto&& f) {
  f("saveFileVersion", player.saveFileVersion);
  f("coins", player.coins);
  f("characters", player.characters);
  f("usedCharacter", player.usedCharacter);
  f("characterAccessories", player.characterAccessories);
  f("usedAccessory", player.usedAccessory);
  f("themes", player.themes);
  f("usedTheme", player.usedTheme);
  f("premium", player.premium);
  f("highscores", player.highscores);
  f("levelsProgress", player.levelsProgress);
  f("previousName", player.previousName);
  f("licenceAccepted", player.licenceAccepted);
  f("masterVolume", player.masterVolume);
  f("musicVolume", player.musicVolume);
  f("masterSFXVolume", player.masterSFXVolume);
  f("ftueLevel", player.ftueLevel);
  f("tutorialDone", player.tutorialDone);
  f("madePledge", player.madePledge);
  f("madeUnlockPledge", player.madeUnlockPledge);
  f("lastLevelPlayedDelta", player.lastLevelPlayedDelta);
  f("chaseTutorialDone", player.chaseTutorialDone);
  f("enemyTutorialDone", player.enemyTutorialDone);
}

void Members(Is<SaveSlotStructure> auto& slot, auto&& f) {
  f("feathers", slot.feathers);
  f("currentSessionNumber", slot.currentSessionNumber);
  f("currentlyEquippedSkin", slot.currentlyEquippedSkin);
  f("currentlyEquippedAccessory", slot.currentlyEquippedAccessory);
  f("currentlyEquippedEyewear", slot.currentlyEquippedEyewear);
  f("powerupSaves", slot.powerupSaves);
  f("inventorySaves", slot.inventorySaves);
  f("infoRedeems", slot.infoRedeems);
  f("powerupLevels", slot.powerupLevels);
  f("powerupPopup", slot.powerupPopup);
  f("calloutMarks", slot.calloutMarks);
  f("playerData", slot.playerData);
}

struct Encoder {
  static Json Of(bool flag) { return flag; }
  static Json Of(int number) { return number; }
  static Json Of(const std::string& text) { return text; }
  static Json Of(TorrikPowerupType type) { return static_cast<int>(type); }
  // By way of its shortest text, so that the document does not gain the digits of a double.
  static Json Of(float number) {
    const std::string text = fmt::format("{}", number);
    double widened = 0;
    std::from_chars(text.data(), text.data() + text.size(), widened);
    return widened;
  }
  template <class T>
  static Json Of(const std::optional<T>& value) {
    return value ? Of(*value) : Json();
  }
  template <class T>
  static Json Of(const std::vector<T>& list) {
    Json json = Json::array();
    for (const T& item : list) json.push_back(Of(item));
    return json;
  }
  template <class Key, class Value>
  static Json Of(const SlotMap<Key, Value>& map) {
    // The keys are distinct, so each member goes at the end without a search for one of the same name.
    Json json = Json::object();
    auto& members = json.get_ref<Json::object_t&>();
    members.reserve(map.size());
    for (const auto& [key, value] : map) members.Container::emplace_back(NameOf(key), Json(value));
    return json;
  }
  template <class Record>
  static Json Of(const Record& record) {
    Json json = Json::object();
    Members(record, [&](const char* name, const auto& member) { json[name] = Of(member); });
    return json;
  }

  static std::string NameOf(const std::string& key) { return key; }
  static std::string NameOf(TorrikPowerupType key) { return EnumName(key); }
};

// Where a copy from outside is read, and how many entries a list or a map there may hold: for a list of lists, the
// list and each list in it.
struct Bound {
  static constexpr size_t kAny = std::numeric_limits<size_t>::max();
  size_t most = kAny, mostInEach = kAny;
  std::string_view member, within;  // that holds it, and the one that holds that
};

// The bound of each list and map of a copy from outside, by the name of its member.
constexpr Bound kCopyBounds[] = {
    {CopyLimits::kPowerups, Bound::kAny, "powerupSaves"},
    {CopyLimits::kItems, Bound::kAny, "inventorySaves"},
    {CopyLimits::kRedeems, Bound::kAny, "infoRedeems"},
    {CopyLimits::kPowerups, Bound::kAny, "powerupLevels"},
    {CopyLimits::kPowerups, Bound::kAny, "powerupPopup"},
    {CopyLimits::kCalloutMarks, Bound::kAny, "calloutMarks"},
    {CopyLimits::kItems, Bound::kAny, "characters"},
    {CopyLimits::kItems, Bound::kAny, "characterAccessories"},
    {CopyLimits::kItems, Bound::kAny, "themes"},
    {CopyLimits::kHighscores, Bound::kAny, "highscores"},
    {CopyLimits::kZones, CopyLimits::kLevelsPerZone, "levelsProgress"},
};

// Reads a slot over the values that it already holds. A bounded one checks each list before it reads its first item,
// and each text and name before it is copied, so that a copy past its limits costs no more than its parse.
struct Decoder {
  bool bounded = false;

  void Read(bool& flag, const Data& data, const Bound& = {}) const { flag = data.Bool(); }
  void Read(int& number, const Data& data, const Bound& = {}) const { number = data.Int(); }
  void Read(std::string& text, const Data& data, const Bound& bound = {}) const {
    if (data.IsText()) CheckText(data.Raw().get_ref<const std::string&>(), bound);
    text = data.Text();
  }
  void Read(TorrikPowerupType& type, const Data& data, const Bound& bound = {}) const {
    if (data.IsText()) CheckText(data.Raw().get_ref<const std::string&>(), bound);
    type = data.IsText() ? PowerupNamed(data.Text(), data) : static_cast<TorrikPowerupType>(data.Int());
  }
  // The shortest text of the lowest float lies just beyond it.
  void Read(float& number, const Data& data, const Bound& = {}) const {
    constexpr double kLimit = std::numeric_limits<float>::max();
    number = static_cast<float>(std::clamp(data.Double(), -kLimit, kLimit));
  }
  template <class T>
  void Read(std::optional<T>& value, const Data& data, const Bound& bound = {}) const {
    Read(value.emplace(), data, bound);
  }
  template <class T>
  void Read(std::vector<T>& list, const Data& data, const Bound& bound = {}) const {
    if (!data.IsList()) data.Fail("expected a list");
    CheckCount(data, bound.most);
    const Bound each{bound.mostInEach, Bound::kAny, bound.member, bound.within};
    for (const Data& item : data.Items()) {
      T& added = list.emplace_back();
      if (item) Read(added, item, each);
    }
  }
  template <class Key, class Value>
  void Read(SlotMap<Key, Value>& map, const Data& data, const Bound& bound = {}) const {
    if (!data.IsRecord()) data.Fail("expected a record");
    CheckCount(data, bound.most);
    map.Reserve(map.size() + data.Raw().size());
    data.ForEachMember([&](const std::string& name, const Data& value) {
      CheckText(name, bound);
      if constexpr (std::is_same_v<Key, std::string>) {
        Read(map[name], value);
      } else {
        Read(map[PowerupNamed(name, value)], value);
      }
    });
  }
  template <class Record>
  void Read(Record& record, const Data& data, const Bound& bound = {}) const {
    if (!data.IsRecord()) data.Fail("expected a record");
    Members(record, [&](const char* name, auto& member) {
      if (const Data value = data[name]) Read(member, value, BoundOf(name, bound.member));
    });
  }

  Bound BoundOf(std::string_view member, std::string_view within) const {
    if (!bounded) return {};
    const auto found = std::ranges::find(kCopyBounds, member, &Bound::member);
    Bound bound = found == std::end(kCopyBounds) ? Bound{.member = member} : *found;
    bound.within = within;
    return bound;
  }
  void CheckCount(const Data& list, size_t most) const {
    const size_t count = list.Raw().size();
    if (bounded && count > most) list.Fail(fmt::format("holds {} entries, more than the {} allowed", count, most));
  }
  // Said by the member that holds it, since the place of a text in a list may be named by the text itself.
  void CheckText(const std::string& text, const Bound& bound) const {
    if (bounded && text.size() > CopyLimits::kTextBytes) {
      throw ContentError(fmt::format("{}: {}{}{}: a text of {} bytes, more than the {} allowed", kSource, bound.within,
                                     bound.within.empty() ? "" : ".", bound.member, text.size(),
                                     CopyLimits::kTextBytes));
    }
  }

  static TorrikPowerupType PowerupNamed(const std::string& name, const Data& place) {
    const auto type = ParseEnum<TorrikPowerupType>(name);
    if (!type) place.Fail("there is no power-up \"" + Log::Quote(name, kQuotedNameBytes) + "\"");
    return *type;
  }
};

}  // namespace

std::string SaveSlotStructure::ToJson() const {
  // Names from a damaged "save.bin" need not be UTF-8, and must not keep the slot from being written.
  return Encoder::Of(*this).dump(-1, ' ', false, Json::error_handler_t::replace);
}

namespace {

SaveSlotStructure Decode(const Data& data, bool bounded) {
  SaveSlotStructure slot;
  Decoder{.bounded = bounded}.Read(slot, data);
  if (data.Raw().contains("playerData") && !data["playerData"]) slot.playerData.reset();
  // As when they change, counts never fall below 0.
  const auto atLeastZero = [](int& count) { count = std::max(count, 0); };
  atLeastZero(slot.feathers);
  atLeastZero(slot.currentSessionNumber);
  slot.powerupSaves.ChangeValues(atLeastZero);
  slot.powerupLevels.ChangeValues(atLeastZero);
  return slot;
}

}  // namespace

SaveSlotStructure SaveSlotStructure::FromJson(std::string_view text) {
  return Decode(Data::Parse(text, kSource), false);
}

// Its size and its count of values are known before it is read, and stop a copy too large for its lists at once.
SaveSlotStructure SaveSlotStructure::FromCopy(std::string_view text) {
  if (text.size() > CopyLimits::kBytes) {
    throw ContentError(fmt::format("{}: {} bytes, more than the {} allowed", kSource, text.size(), CopyLimits::kBytes));
  }
  const JsonLimits limits{.maxTokens = CopyLimits::kTokens,
                          .comments = true,
                          .tooMuch = fmt::format("{}: more than the {} names and values allowed, or nested too deeply",
                                                 kSource, CopyLimits::kTokens)};
  return Decode(Data::Parse(text, kSource, limits), true);
}

}  // namespace Uvro
