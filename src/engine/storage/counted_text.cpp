/*
 * Writes and reads a text with its byte count in front, so that texts can follow one another in
 * one string.
 */
#include "engine/storage/counted_text.h"

#include <cstdint>

#include "engine/storage/files.h"

namespace Engine::CountedText {

void Append(std::string& bytes, std::string_view text) {
  size_t size = text.size();
  // A size of 300 becomes 0xAC 0x02: the high bit says that another group follows.
  for (; size >= 0x80; size >>= 7) bytes += static_cast<char>(size | 0x80);
  bytes += static_cast<char>(size);
  bytes += text;
}

std::string_view Take(std::string_view& bytes) {
  constexpr int kCountBits = 32;
  uint64_t size = 0;
  // At most five groups are read; a longer count also ends in the throw.
  for (int shift = 0; shift < kCountBits && !bytes.empty(); shift += 7) {
    const auto group = static_cast<uint8_t>(bytes.front());
    bytes.remove_prefix(1);
    size |= uint64_t{group & 0x7Fu} << shift;
    if (group >= 0x80) continue;
    if (size > bytes.size()) break;
    const std::string_view text = bytes.substr(0, size);
    bytes.remove_prefix(size);
    return text;
  }
  throw FileError("a text is cut short");
}

}  // namespace Engine::CountedText
