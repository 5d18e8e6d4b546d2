/*
 * Keeps the text of a slot in a JSON file, a binary file or the preferences, as the System value
 * chooses. The byte order mark and the stream framing are added on writing and taken off on
 * reading, so the caller gets the plain text back from each of them. Reading lets its exceptions
 * through, while Write turns a runtime_error into a log line and false.
 */
#include "engine_library/save_data/slot_storage.h"

#include "engine/storage/counted_text.h"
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

// The start is 22 bytes long. The text "{}" thus becomes 26 bytes: the start, one length byte, two
// of text and the end byte. From 128 bytes of text on, the length takes more than one byte.
std::string ToStream(std::string_view text) {
  std::string stream(kStreamStart);
  CountedText::Append(stream, text);
  return stream + kStreamEnd;
}

// The result is a view into the argument, so the caller must copy it before the bytes go.
std::string_view FromStream(std::string_view stream) {
  if (stream.starts_with(kStreamStart)) {
    stream.remove_prefix(kStreamStart.size());
    const std::string_view text = CountedText::Take(stream);
    // After the text exactly the end byte may remain; a cut-off stream or extra bytes lead to the
    // exception below.
    if (stream == std::string_view(&kStreamEnd, 1)) return text;
  }
  throw FileError("the file is not a stream of one string record");
}

std::filesystem::path GetJsonPath(const std::string& key) { return App::DataFolder() / (key + ".json"); }
std::filesystem::path GetBinaryPath(const std::string& key) { return App::DataFolder() / (key + ".bin"); }

// Turns the false of Preferences::Save into an exception, so that Write reports it in the same way
// as a failed file.
void FlushPreferences() {
  if (!Preferences::Save()) throw FileError("the preference store could not be written");
}

// Of a slot's own file: a slot at every limit takes 1 MiB.
constexpr size_t kMaxSlotFileBytes = 64 << 20;

std::string LoadFromJson(const std::string& key) {
  const std::string bytes = Files::Read(GetJsonPath(key), kMaxSlotFileBytes).value_or("");
  // The mark is optional on reading, so a file saved by an editor without it loads as well.
  return bytes.substr(bytes.starts_with(kByteOrderMark) ? kByteOrderMark.size() : 0);
}

std::string LoadFromBinary(const std::string& key) {
  const std::optional<std::string> bytes = Files::Read(GetBinaryPath(key), kMaxSlotFileBytes);
  // No file gives an empty text, which means nothing stored. A file of zero bytes is different: it
  // lacks the stream start and throws.
  return bytes ? std::string(FromStream(*bytes)) : "";
}

void SaveToPrefStore(const std::string& key, std::string_view text) {
  Preferences::SetString(key, text);
  FlushPreferences();
  Log::Info("[BrondelSaveData]  Saved {} to PrefStore.", key);
}

void SaveToJson(const std::string& key, std::string_view text) {
  Files::Replace(GetJsonPath(key), std::string(kByteOrderMark).append(text));
  Log::Info("[BrondelSaveData]  Saved {} to JSON file: {}", key, Log::Quote(GetJsonPath(key).string()));
}

void SaveToBinary(const std::string& key, std::string_view text) {
  Files::Replace(GetBinaryPath(key), ToStream(text));
  Log::Info("[BrondelSaveData]  Saved {} to Binary file: {}", key, Log::Quote(GetBinaryPath(key).string()));
}

void DeleteFromPrefStore(const std::string& key) {
  Preferences::DeleteKey(key);
  FlushPreferences();
}

// Without a remote store, the fallback copy is the only one.
std::string LoadFromCloud(const std::string& key) { return Preferences::GetString(key); }
void SaveToCloudWithFallback(const std::string& key, std::string_view text) { SaveToPrefStore(key, text); }
void DeleteCloudSave(const std::string& key) { DeleteFromPrefStore(key); }

bool UsesFiles(System system) { return system == System::JSON || system == System::Binary; }

// Takes every system but JSON for Binary, so callers ask UsesFiles first.
std::filesystem::path PathOf(System system, const std::string& key) {
  return system == System::JSON ? GetJsonPath(key) : GetBinaryPath(key);
}

}  // namespace

std::string Read(System system, const std::string& key) {
  switch (system) {
    case System::JSON: return LoadFromJson(key);
    case System::Binary: return LoadFromBinary(key);
    case System::CloudSave: return LoadFromCloud(key);
    default: return Preferences::GetString(key);
  }
}

bool Write(System system, const std::string& key, std::string_view text) {
  try {
    switch (system) {
      case System::JSON: SaveToJson(key, text); break;
      case System::Binary: SaveToBinary(key, text); break;
      case System::CloudSave: SaveToCloudWithFallback(key, text); break;
      default: SaveToPrefStore(key, text);
    }
    return true;
  } catch (const std::runtime_error& failure) {
    // CloudSave is reported as PrefStore too, because its text goes there.
    const std::string place = UsesFiles(system) ? EnumName(system) + " file" : "PrefStore";
    Log::Error("[BrondelSaveData]  Failed to save {} to {}: {}", key, place, failure.what());
    return false;
  }
}

void Delete(System system, const std::string& key) {
  if (UsesFiles(system)) {
    // A file that does not exist is no error for remove; other file system errors throw, and
    // nothing here catches them.
    std::filesystem::remove(PathOf(system, key));
  } else if (system == System::CloudSave) {
    DeleteCloudSave(key);
  } else {
    DeleteFromPrefStore(key);
  }
}

void SetAside(System system, const std::string& key) {
  if (UsesFiles(system)) {
    Files::SetAside(PathOf(system, key));
    return;
  }
  std::string aside = key + ".unreadable";
  // Looks for a free name so that earlier copies survive: "SaveSlot_0.unreadable" first, then
  // "SaveSlot_0.unreadable.2", then "SaveSlot_0.unreadable.3".
  for (int copy = 2; Preferences::HasKey(aside); ++copy) aside = fmt::format("{}.unreadable.{}", key, copy);
  // Copied before the key is deleted, as the preferences hold the only text.
  Preferences::SetString(aside, Preferences::GetString(key));
  Preferences::DeleteKey(key);
}

}  // namespace BrondelEngine::SaveData::SlotStorage
