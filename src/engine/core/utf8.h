// Texts are UTF-8 throughout.
#pragma once

#include <string>
#include <string_view>

namespace Engine::Utf8 {

std::u32string Decode(std::string_view text);  // a broken sequence becomes U+FFFD
std::string Encode(std::u32string_view text);
std::string ToUpper(std::string_view text);  // character by character, whatever the player's language

size_t Length(std::string_view text);  // in characters; a broken sequence counts as one
// The first `count` characters, and at most `maxBytes` bytes, never ending inside a character.
std::string_view Prefix(std::string_view text, size_t count, size_t maxBytes = std::string_view::npos);

}  // namespace Engine::Utf8
