/*
 * Stores the player record as a flat binary file and keeps its level results and high scores. One
 * template, Transfer, lists the fields for both directions, with Writer or Reader as the stream,
 * so that reading and writing share one layout. Create must come before Save, because it sets the
 * path; when Read fails, the old file is set aside and NewSave starts over. Changes stay in memory
 * until Save, except that SetLevelProgress also copies the level table into the save slot at once.
 */
#include "data/save/player_data.h"

#include <algorithm>
#include <bit>

#include "data/save/save_load_manager.h"
#include "engine/engine.h"
#include "engine/storage/counted_text.h"
#include "engine/storage/files.h"

namespace Uvro {
namespace {

constexpr size_t kMaxHighscores = 10;
constexpr int kVersionWithRaccoonSpeltRight = 11;
constexpr int kVersionWithLessonFlags = 13;

// Numbers are 32-bit little-endian, and a flag is a byte.
class Writer {
 public:
  void operator()(bool flag) { bytes.push_back(flag ? 1 : 0); }
  void operator()(float number) { (*this)(std::bit_cast<int>(number)); }
  void operator()(int number) {
    // The lowest byte goes first: 300 becomes 2C 01 00 00.
    for (int shift = 0; shift < 32; shift += 8) bytes.push_back(static_cast<char>(number >> shift));
  }
  // Text must arrive as a std::string, since a bare literal would convert to bool and be written
  // as a flag.
  void operator()(const std::string& text) { CountedText::Append(bytes, text); }
  template <class T, class Each>
  void List(const std::vector<T>& list, Each each) {
    (*this)(static_cast<int>(list.size()));
    for (const T& item : list) each(item);
  }

  std::string bytes;
};

class Reader {
 public:
  explicit Reader(std::string_view bytes) : rest_(bytes) {}

  void operator()(bool& flag) { flag = Byte() != 0; }
  void operator()(float& number) { number = std::bit_cast<float>(Word()); }
  void operator()(int& number) { number = std::bit_cast<int>(Word()); }
  void operator()(std::string& text) { text = CountedText::Take(rest_); }
  // The list grows only as its items arrive, so a damaged count runs into the end of the file, not out of memory.
  template <class T, class Each>
  void List(std::vector<T>& list, Each each) {
    // The record may have been read before, so its old items must go first.
    list.clear();
    const int count = std::bit_cast<int>(Word());
    if (count < 0) throw FileError("a count is negative");
    for (int i = 0; i < count; ++i) {
      T item{};
      each(item);
      list.push_back(std::move(item));
    }
  }

 private:
  uint32_t Byte() {
    if (rest_.empty()) throw FileError("the file ends early");
    // Going through uint8_t keeps a byte such as FF at 255. A signed char would widen to FFFFFFFF
    // and fill the upper bits of the word.
    const auto byte = static_cast<uint8_t>(rest_.front());
    rest_.remove_prefix(1);
    return byte;
  }
  uint32_t Word() {
    uint32_t word = 0;
    for (int shift = 0; shift < 32; shift += 8) word |= Byte() << shift;
    return word;
  }

  // What is still unread of the caller's buffer, which must outlive the reader.
  std::string_view rest_;
};

// The file's layout after its version, for reading and for writing.
template <class Stream, class Record>
void Transfer(Stream& io, Record& record, int version) {
  // The order of the calls from here on is the file format. A new field belongs at the end, behind
  // a version test like the last one and with s_Version raised, or older files would be misread.
  const auto name = [&](auto& text) { io(text); };
  io(record.coins);
  io.List(record.characters, name);
  io(record.usedCharacter);
  io.List(record.characterAccessories, name);
  io.List(record.themes, name);
  io(record.usedTheme);
  io(record.premium);
  io.List(record.highscores, [&](auto& entry) {
    io(entry.name);
    io(entry.score);
  });
  // Each row carries its own count. Rows of 3 and 1 levels take 24 bytes: the count 2, the count
  // 3, nine flags, the count 1 and three flags.
  io.List(record.levelsProgress, [&](auto& zone) {
    io.List(zone, [&](auto& level) {
      io(level.missionCompleted);
      io(level.uvroLettersCompleted);
      io(level.infoRead);
    });
  });
  io(record.previousName);
  io(record.licenceAccepted);
  io(record.masterVolume);
  io(record.musicVolume);
  io(record.masterSFXVolume);
  io(record.ftueLevel);
  io(record.tutorialDone);
  io(record.madePledge);
  io(record.madeUnlockPledge);
  io(record.lastLevelPlayedDelta.zone);
  io(record.lastLevelPlayedDelta.level);
  io(record.lastLevelPlayedDelta.missionCompleted);
  io(record.lastLevelPlayedDelta.uvroLettersCompleted);
  // For a file older than version 13 these flags are not asked for, and the record keeps the
  // values that it had.
  if (version >= kVersionWithLessonFlags) {
    io(record.chaseTutorialDone);
    io(record.enemyTutorialDone);
  }
}

// Built afresh in one pass, since a name from the file may be long and each mend in place would move all after it.
void MendRaccoon(std::string& name) {
  constexpr std::string_view kWrong = "Racoon", kRight = "Raccoon";
  size_t at = name.find(kWrong);
  if (at == std::string::npos) return;
  std::string mended;
  // Each mend adds one letter and uses up six, so a name of 12 letters can grow by 2 at most.
  mended.reserve(name.size() + name.size() / kWrong.size());
  for (size_t from = 0; from < name.size(); at = name.find(kWrong, from)) {
    const size_t end = at == std::string::npos ? name.size() : at;
    mended.append(name, from, end - from);
    if (end == name.size()) break;
    mended += kRight;
    // In "Racoon Cap" the first round adds "Raccoon" and moves on to 6. The next finds no more,
    // appends " Cap" and stops.
    from = at + kWrong.size();
  }
  name = std::move(mended);
}

}  // namespace

PlayerData::PlayerData() { previousName = "Torrik"; }

PlayerData& PlayerData::instance() { return AppLocal<PlayerData>(); }

void PlayerData::Create() {
  PlayerData& record = instance();
  // Set before either branch, because NewSave ends in Save, which refuses an empty path.
  record.saveFile = App::DataFolder() / kFileName;
  if (std::filesystem::exists(record.saveFile)) {
    record.Read();
  } else {
    NewSave();
  }
}

void PlayerData::NewSave() {
  PlayerData& record = instance();
  // High scores, the previous name, the volumes and the licence, pledge and tutorial flags are not
  // reset here.
  record.characters.clear();
  record.themes.clear();
  record.characterAccessories.clear();
  record.usedTheme = record.coins = record.premium = record.ftueLevel = record.usedCharacter = 0;
  record.usedAccessory = -1;
  record.levelsProgress.clear();
  record.lastLevelPlayedDelta = {};
  record.Save();
}

// Of save.bin: a record at every limit of the game takes about a MiB.
constexpr size_t kMaxSaveBytes = 64 << 20;

int PlayerData::ReadFile() {
  const auto bytes = Files::Read(saveFile, kMaxSaveBytes);
  if (!bytes) throw FileError("the file is missing");
  Reader reader(*bytes);
  int version = 0;
  reader(version);
  Transfer(reader, *this, version);
  // The mended names reach the file with the next Save.
  if (version < kVersionWithRaccoonSpeltRight) std::ranges::for_each(characters, MendRaccoon);
  return version;
}

void PlayerData::Read() {
  try {
    ReadFile();
  } catch (const FileError& error) {
    Log::Error("Error reading savefile, creating new one");
    if (std::filesystem::exists(saveFile)) {
      // The old file has to be moved away before NewSave, whose Save replaces whatever is at this
      // path.
      Log::Warning("The old file is kept as {}: {}", Log::Quote(Files::SetAside(saveFile).string()), error.what());
    }
    NewSave();
  }
}

PlayerDataStructure PlayerData::ReadToSerializable() {
  try {
    const int version = ReadFile();
    // The copy carries the version found in the file, so a version 12 file is reported as 12
    // although Save writes 13.
    return {*this, version};
  } catch (const FileError&) {
    Log::Error("Error reading savefile");
    return {};
  }
}

void PlayerData::Save() const {
  if (saveFile.empty()) throw FileError("The player record cannot be saved before it is created");
  Writer writer;
  writer(s_Version);
  Transfer(writer, *this, s_Version);
  // The file never shrinks: readers stop at the last field, and what an earlier save wrote beyond it stays.
  const std::string old = Files::Read(saveFile, kMaxSaveBytes).value_or("");
  // If the new record takes 900 bytes and the old file has 1000, the old bytes from 900 to 999 are
  // added.
  if (old.size() > writer.bytes.size()) writer.bytes.append(old, writer.bytes.size());
  Files::Replace(saveFile, writer.bytes);
}

LevelProgress PlayerData::GetLevelProgress(int zone, int level) const {
  if (zone < 0 || zone >= std::ssize(levelsProgress)) return {};
  const auto& row = levelsProgress[static_cast<size_t>(zone)];
  return level >= 0 && level < std::ssize(row) ? row[static_cast<size_t>(level)] : LevelProgress{};
}

void PlayerData::SetLevelProgress(int zone, int level, LevelProgress pProgress, bool pChangeDelta) {
  if (zone < 0 || level < 0) throw std::out_of_range(fmt::format("There is no level {} in zone {}", level, zone));
  const auto grownAt = [](auto& list, int index) -> auto& {
    const auto at = static_cast<size_t>(index);
    // Grows but does not shrink: index 4 in a list of 2 makes it 5 long, and the new places hold
    // nothing completed.
    list.resize(std::max(list.size(), at + 1));
    return list[at];
  };
  LevelProgress& entry = grownAt(grownAt(levelsProgress, zone), level);
  if (pChangeDelta) {
    // Worked out before the merge below, as afterwards nothing would look new. If the mission was
    // done before and a result brings both flags, just the letters count as new.
    lastLevelPlayedDelta = {zone, level, pProgress.missionCompleted && !entry.missionCompleted,
                            pProgress.uvroLettersCompleted && !entry.uvroLettersCompleted};
  }
  entry.missionCompleted |= pProgress.missionCompleted;
  entry.uvroLettersCompleted |= pProgress.uvroLettersCompleted;
  entry.infoRead |= pProgress.infoRead;

  // Without a save manager the record alone changes. With one, the table has to go in before the
  // slot is written; nothing is uploaded.
  if (const auto slot = SaveLoadManager::Instance) {
    slot->SetPlayerDataLevelsProgress(levelsProgress);
    slot->SetUpToDateSave(false);
  }
}

int PlayerData::GetScorePlace(int score) const {
  const HighscoreEntry sought{"", score};
  const auto better = [&](const HighscoreEntry& entry) { return entry.CompareTo(sought) < 0; };
  // A binary search, so the list must stay sorted with the best first. Places count from 0, and a
  // tie goes ahead of its equals: 700 among 900, 700, 700 and 400 takes place 1.
  return static_cast<int>(std::ranges::partition_point(highscores, better) - highscores.begin());
}

void PlayerData::InsertScore(int score, std::string name) {
  highscores.insert(highscores.begin() + GetScorePlace(score), {std::move(name), score});
  // A score below ten others is inserted at place 10 and cut off again here.
  if (highscores.size() > kMaxHighscores) highscores.resize(kMaxHighscores);
}

}  // namespace Uvro
