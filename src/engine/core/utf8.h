// Texts are UTF-8 throughout.
#pragma once

#include <string>
#include <string_view>

namespace Engine::Utf8 {

std::u32string Decode(std::string_view text);  // a broken sequence becomes U+FFFD
std::string Encode(std::u32string_view text);
std::string ToUpper(std::string_view text);  // character by character, whatever the player's language

}  // namespace Engine::Utf8
