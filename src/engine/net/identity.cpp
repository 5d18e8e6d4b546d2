#include "engine/net/identity.h"

#include <fmt/format.h>
#include <openssl/sha.h>

#include <random>

#include "engine/app/app.h"
#include "engine/core/app_local.h"
#include "engine/core/log.h"
#include "engine/storage/files.h"
#include "engine/storage/preferences.h"

namespace Engine {

namespace {

constexpr size_t kIdBytes = 16;
constexpr size_t kMaxFileBytes = 4096;  // the id is 33

// What cannot be read as an id (a damaged one, or anything but a file at its name) is set aside for a new one.
std::optional<std::string> ReadDeviceId(const std::filesystem::path& file) {
  std::string damage = "it is not an id";
  try {
    auto text = Files::Read(file, kMaxFileBytes);
    if (!text) return std::nullopt;
    text->erase(text->find_last_not_of(" \r\n") + 1);
    if (text->size() == 2 * kIdBytes && text->find_first_not_of("0123456789abcdef") == text->npos) return text;
  } catch (const FileError& failure) {
    damage = failure.what();
  }
  Log::Warning("The device id is damaged ({}). It is kept as {}, and a new one is made.", damage,
               Log::Quote(Files::SetAside(file).string()));
  return std::nullopt;
}

struct DeviceId {
  std::string text = ToHex(RandomBytes(kIdBytes));

  DeviceId() {
    const auto file = App::DataFolder() / "device_id";
    try {
      if (const auto stored = ReadDeviceId(file)) {
        text = *stored;
      } else {
        Files::Replace(file, text + '\n');
      }
    } catch (const FileError& error) {
      Log::Error("The device id lasts only until the game ends: {}", error.what());
    }
  }
};

}  // namespace

std::string RandomBytes(size_t count) {
  std::random_device source("/dev/urandom");
  std::string bytes(count, '\0');
  for (char& byte : bytes) byte = static_cast<char>(source());
  return bytes;
}

std::string ToHex(std::string_view bytes) {
  std::string hex;
  for (const char byte : bytes) hex += fmt::format("{:02x}", static_cast<unsigned char>(byte));
  return hex;
}

std::string Sha256(std::string_view bytes) {
  std::string digest(SHA256_DIGEST_LENGTH, '\0');
  if (!SHA256(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(),
              reinterpret_cast<unsigned char*>(digest.data()))) {
    throw std::runtime_error("SHA-256 is not available");
  }
  return digest;
}

std::string NewGuid() {
  std::string bytes = RandomBytes(kIdBytes);
  bytes[6] = static_cast<char>((bytes[6] & 0x0F) | 0x40);  // version 4
  bytes[8] = static_cast<char>((bytes[8] & 0x3F) | 0x80);
  std::string guid = ToHex(bytes);
  for (const size_t at : {8, 13, 18, 23}) guid.insert(at, 1, '-');
  return guid;
}

std::string StoredGuid(std::string_view preference) {
  if (Preferences::GetString(preference).empty()) {
    Preferences::SetString(preference, NewGuid());
    Preferences::Save();
  }
  return Preferences::GetString(preference);
}

const std::string& DeviceUniqueId() { return AppLocal<DeviceId>().text; }

// The device id is 128 random bits, so a hash of it cannot be reversed by guessing and needs no salt. The label keeps
// this hash apart from any other that might one day be made of the same id.
const std::string& DeviceAnalyticsId() {
  struct AnalyticsId {
    std::string text = ToHex(Sha256("analytics device\n" + DeviceUniqueId())).substr(0, 2 * kIdBytes);
  };
  return AppLocal<AnalyticsId>().text;
}

}  // namespace Engine
