// Ids that nobody can guess. They come from the system's generator, never from the game's seeded one.
#pragma once

#include <string>
#include <string_view>

namespace Engine {

std::string RandomBytes(size_t count);
std::string ToHex(std::string_view bytes);            // lower case
std::string Sha256(std::string_view bytes);           // 32 bytes
std::string NewGuid();                                // 8-4-4-4-12 lower-case digits
std::string StoredGuid(std::string_view preference);  // made and saved on first use

// 32 hexadecimal digits, made once and kept in the data folder, readable only by the user. It logs this device in to
// the cloud account, so it never goes anywhere else: not in analytics, reports or logs.
const std::string& DeviceUniqueId();

// Names this device to analytics: as lasting as the device id and as different from one device to the next, but it
// logs nobody in, and the device id cannot be worked back from it. 32 hexadecimal digits.
const std::string& DeviceAnalyticsId();

}  // namespace Engine
