#include "engine_library/save_data/slot_storage.h"

#include "engine/storage/files.h"
#include "engine/storage/preferences.h"

namespace BrondelEngine::SaveData::SlotStorage {
namespace {

using namespace std::string_view_literals;

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// An MS-NRBF stream of one string: these bytes, the length in groups of seven bits, the text, the end record.
constexpr std::string_view kStreamStart =
    "\x00"              // the header record:
    "\x01\x00\x00\x00"  // root id 1,
    "\xFF\xFF\xFF\xFF"  // header id -1,
    "\x01\x00\x00\x00"  // version 1.0
    "\x00\x00\x00\x00"
    "\x06"                 // a string record,
    "\x01\x00\x00\x00"sv;  // object id 1
constexpr char kStreamEnd = '\x0B';
constexpr int kLengthBits = 35;

std::string ToStream(std::string_view text) {
  std::string stream(kStreamStart);
  size_t length = text.size();
  for (; length >= 0x80; length >>= 7) stream += static_cast<char>(length | 0x80);
  stream += static_cast<char>(length);
  return stream.append(text) + kStreamEnd;
}

std::string_view FromStream(std::string_view stream) {
  if (stream.starts_with(kStreamStart) && stream.ends_with(kStreamEnd)) {
    stream.remove_prefix(kStreamStart.size());
    stream.remove_suffix(1);
    uint64_t length = 0;
    for (int shift = 0; shift < kLengthBits && !stream.empty(); shift += 7) {
      const auto group = static_cast<uint8_t>(stream.front());
      stream.remove_prefix(1);
      length |= uint64_t{group & 0x7Fu} << shift;
      if (group >= 0x80) continue;
      if (length == stream.size()) return stream;
      break;
    }
  }
  throw FileError("the file is not a stream of one string record");
}

bool UsesFiles(System system) { return system == System::JSON || system == System::Binary; }

std::filesystem::path PathOf(System system, const std::string& key) {
  return App::DataFolder() / (key + (system == System::JSON ? ".json" : ".bin"));
}

void FlushPreferences() {
  if (!Preferences::Save()) throw FileError("the preference store could not be written");
}

}  // namespace

std::string Read(System system, const std::string& key) {
  if (!UsesFiles(system)) return Preferences::GetString(key);
  const std::optional<std::string> bytes = Files::Read(PathOf(system, key));
  if (!bytes) return {};
  if (system == System::Binary) return std::string(FromStream(*bytes));
  return bytes->substr(bytes->starts_with(kByteOrderMark) ? kByteOrderMark.size() : 0);
}

bool Write(System system, const std::string& key, std::string_view text) {
  const std::string place = UsesFiles(system) ? EnumName(system) + " file" : "PrefStore";
  try {
    if (UsesFiles(system)) {
      const std::filesystem::path file = PathOf(system, key);
      Files::Replace(file, system == System::Binary ? ToStream(text) : std::string(kByteOrderMark).append(text));
      Log::Info("[BrondelSaveData]  Saved {} to {}: {}", key, place, file.string());
    } else {
      Preferences::SetString(key, text);
      FlushPreferences();
      Log::Info("[BrondelSaveData]  Saved {} to {}.", key, place);
    }
    return true;
  } catch (const std::runtime_error& failure) {
    Log::Error("[BrondelSaveData]  Failed to save {} to {}: {}", key, place, failure.what());
    return false;
  }
}

void Delete(System system, const std::string& key) {
  if (UsesFiles(system)) {
    std::filesystem::remove(PathOf(system, key));
  } else {
    Preferences::DeleteKey(key);
    FlushPreferences();
  }
}

void SetAside(System system, const std::string& key) {
  if (UsesFiles(system)) {
    Files::SetAside(PathOf(system, key));
    return;
  }
  std::string aside = key + ".unreadable";
  for (int copy = 2; Preferences::HasKey(aside); ++copy) aside = fmt::format("{}.unreadable.{}", key, copy);
  Preferences::SetString(aside, Preferences::GetString(key));
  Preferences::DeleteKey(key);
}

}  // namespace BrondelEngine::SaveData::SlotStorage
