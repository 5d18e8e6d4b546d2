#include "engine/storage/preferences.h"

#include <atomic>
#include <cmath>
#include <future>
#include <nlohmann/json.hpp>
#include <variant>

#include "engine/core/app_local.h"
#include "engine/core/log.h"
#include "engine/storage/files.h"

namespace Engine::Preferences {
namespace {

using Value = std::variant<int, float, std::string>;
using Values = std::map<std::string, Value, std::less<>>;

// Shared by the stores of all applications, so that a number that one handed out is never handed out again.
uint64_t NextRevision() {
  static std::atomic<uint64_t> last = 0;
  return ++last;
}

struct Store {
  Values values;
  std::map<std::string, uint64_t, std::less<>> revisions;  // of the keys changed since the store was read or cleared
  uint64_t readRevision = NextRevision();                  // of every other key
  int64_t stringsHandedOut = 0;
  std::filesystem::path file;  // empty while nothing may be written
  bool changed = false;        // since the last snapshot
  bool failing = false;        // the last snapshot did not reach the disk
  std::future<void> writing;   // at most one write is under way, so they cannot overtake each other
};

Store& TheStore() { return AppLocal<Store>(); }

std::optional<Values> Parse(const std::string& text) {
  const auto json = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (!json.is_object()) return std::nullopt;
  Values values;
  for (const auto& [key, value] : json.items()) {
    const double number = value.is_number() ? value.get<double>() : 0;
    if (value.is_string()) {
      values[key] = value.get<std::string>();
    } else if (value.is_number_float() && std::abs(number) <= std::numeric_limits<float>::max()) {
      values[key] = static_cast<float>(number);
    } else if (value.is_number_integer() && number >= INT32_MIN && number <= INT32_MAX) {
      values[key] = static_cast<int>(number);
    } else {
      return std::nullopt;
    }
  }
  return values;
}

void Write(const std::filesystem::path& file, const Values& values) {
  auto json = nlohmann::json::object();
  for (const auto& [key, value] : values) std::visit([&](const auto& held) { json[key] = held; }, value);
  Files::Replace(file, json.dump(1, ' ', false, nlohmann::json::error_handler_t::replace));
}

void StartWriting(Store& store, std::launch how) {
  store.changed = false;
  store.writing = std::async(how, Write, store.file, store.values);
}

void FinishWriting(Store& store) {
  if (!store.writing.valid()) return;
  try {
    store.writing.get();
    store.failing = false;
  } catch (const FileError& failure) {
    if (!std::exchange(store.failing, true)) Log::Error("The preferences were not saved: {}", failure.what());
  }
}

template <class T>
const T* Find(std::string_view key) {
  const auto found = TheStore().values.find(key);
  return found == TheStore().values.end() ? nullptr : std::get_if<T>(&found->second);
}

void Changed(std::string_view key) {
  Store& store = TheStore();
  store.changed = true;
  if (const auto found = store.revisions.find(key); found != store.revisions.end()) {
    found->second = NextRevision();
  } else {
    store.revisions.emplace(std::string(key), NextRevision());
  }
}

template <class T, class Given>
void Set(std::string_view key, Given value) {
  if (const T* held = Find<T>(key); held && *held == value) return;
  Changed(key);  // first, so that a value that cannot be stored leaves no revision behind that it seems to have
  TheStore().values.insert_or_assign(std::string(key), T(value));
}

}  // namespace

int GetInt(std::string_view key, int fallback) {
  const int* value = Find<int>(key);
  return value ? *value : fallback;
}

float GetFloat(std::string_view key, float fallback) {
  const float* value = Find<float>(key);
  return value ? *value : fallback;
}

std::string GetString(std::string_view key, std::string_view fallback) {
  const std::string* value = Find<std::string>(key);
  if (!value) return std::string(fallback);
  ++TheStore().stringsHandedOut;
  return *value;
}

void SetInt(std::string_view key, int value) { Set<int>(key, value); }
// JSON has no form for what is not finite.
void SetFloat(std::string_view key, float value) { Set<float>(key, std::isfinite(value) ? value : 0); }
void SetString(std::string_view key, std::string_view value) { Set<std::string>(key, value); }

bool HasKey(std::string_view key) { return TheStore().values.contains(key); }

void DeleteKey(std::string_view key) {
  if (const auto found = TheStore().values.find(key); found != TheStore().values.end()) {
    Changed(key);
    TheStore().values.erase(found);
  }
}

void DeleteAll() {
  Store& store = TheStore();
  store.values.clear();
  store.revisions.clear();
  store.readRevision = NextRevision();
  store.changed = true;
}

uint64_t Revision(std::string_view key) {
  const Store& store = TheStore();
  const auto found = store.revisions.find(key);
  return found == store.revisions.end() ? store.readRevision : found->second;
}

int64_t StringsHandedOut() { return TheStore().stringsHandedOut; }

bool Save() {
  Store& store = TheStore();
  if (store.file.empty()) return false;
  FinishWriting(store);
  if (store.changed || store.failing) StartWriting(store, std::launch::deferred);
  FinishWriting(store);
  return !store.failing;
}

// Of preferences.json: the values of a player at every limit of the game, the cloud copy among them, take a few MiB.
constexpr size_t kMaxFileBytes = 64 << 20;

void Open(const std::filesystem::path& file) {
  Store& store = TheStore();
  store = {};
  std::optional<Values> values;
  try {
    const auto text = Files::Read(file, kMaxFileBytes);
    values = text ? Parse(*text) : Values();
  } catch (const FileError& failure) {
    Log::Warning(failure.what());
  }
  try {
    if (values) {
      store.values = std::move(*values);
    } else {
      Log::Error("The preferences could not be read and were kept as {}", Log::Quote(Files::SetAside(file).string()));
    }
    store.file = file;
  } catch (const FileError& failure) {
    Log::Error("The preferences could not be read, and will not be saved: {}", failure.what());
  }
}

void EndFrame() {
  Store& store = TheStore();
  if (store.writing.valid() && store.writing.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return;
  FinishWriting(store);
  if (store.changed && !store.file.empty()) StartWriting(store, std::launch::async);
}

}  // namespace Engine::Preferences
