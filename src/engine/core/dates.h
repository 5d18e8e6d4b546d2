// Dates as text, whatever the player's language. A text that is not a real date gives none.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/core/time.h"

namespace Engine::Dates {

std::string ToRoundTrip(UtcTime time);                         // 2025-06-15T12:00:00.0000000Z
std::optional<UtcTime> ParseRoundTrip(std::string_view text);  // the fraction may be missing, the zone an offset

std::string ToHttp(UtcTime time);  // Sun, 15 Jun 2025 12:00:00 GMT
std::optional<UtcTime> ParseHttp(std::string_view text);

}  // namespace Engine::Dates
