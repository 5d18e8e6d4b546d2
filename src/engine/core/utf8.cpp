/*
 * Converts between UTF-8 and code points and cuts text at character boundaries, with ICU's macros
 * doing the stepping. Broken input does not stop a call: walks step past it, while decoding and
 * encoding put U+FFFD in its place.
 */
#include "engine/core/utf8.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

namespace Engine::Utf8 {

std::u32string Decode(std::string_view text) {
  std::u32string decoded;
  const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
  for (size_t at = 0; at < text.size();) {
    UChar32 character = 0;
    U8_NEXT_OR_FFFD(bytes, at, text.size(), character);
    decoded += static_cast<char32_t>(character);
  }
  return decoded;
}

std::string Encode(std::u32string_view text) {
  std::string encoded;
  for (const char32_t character : text) {
    // U8_APPEND_UNSAFE checks nothing, so surrogates and values above 0x10ffff are replaced
    // beforehand.
    const bool valid = character <= 0x10ffff && !U_IS_SURROGATE(character);
    char bytes[U8_MAX_LENGTH];
    size_t length = 0;
    U8_APPEND_UNSAFE(bytes, length, valid ? character : U'\ufffd');
    encoded.append(bytes, length);
  }
  return encoded;
}

std::string ToUpper(std::string_view text) {
  std::u32string characters = Decode(text);
  // This maps one code point to one, so ß stays as it is instead of growing into SS.
  for (char32_t& character : characters) character = static_cast<char32_t>(u_toupper(static_cast<UChar32>(character)));
  return Encode(characters);
}

size_t Length(std::string_view text) {
  size_t count = 0;
  const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
  for (size_t at = 0; at < text.size(); ++count) U8_FWD_1(bytes, at, text.size());
  return count;
}

std::string_view Prefix(std::string_view text, size_t count, size_t maxBytes) {
  const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
  size_t end = 0;
  for (size_t at = 0; at < text.size() && count > 0; --count) {
    U8_FWD_1(bytes, at, text.size());
    // Leaves end at the last character that fitted: "aé" with maxBytes 2 gives "a", as é ends at
    // byte 3.
    if (at > maxBytes) break;
    end = at;
  }
  return text.substr(0, end);
}

}  // namespace Engine::Utf8
