/*
 * Changes the case of ASCII letters and trims ASCII blanks byte by byte, whatever the locale, so
 * the bytes of longer UTF-8 characters stay as they are.
 */
#include "engine/core/ascii.h"

#include <algorithm>

namespace Engine::Ascii {
namespace {

std::string WithAlphabet(std::string_view text, char from, char to) {
  std::string changed(text);
  for (char& c : changed) {
    if (c >= from && c <= from + ('z' - 'a')) c = static_cast<char>(c - from + to);
  }
  return changed;
}

}  // namespace

std::string ToLower(std::string_view text) { return WithAlphabet(text, 'A', 'a'); }
std::string ToUpper(std::string_view text) { return WithAlphabet(text, 'a', 'A'); }

std::string_view Trimmed(std::string_view text) {
  constexpr std::string_view kBlanks = " \t\r\n\f\v";
  text.remove_prefix(std::min(text.find_first_not_of(kBlanks), text.size()));
  // For blank text the search gives npos, and npos + 1 wraps to 0: an empty view.
  return text.substr(0, text.find_last_not_of(kBlanks) + 1);
}

}  // namespace Engine::Ascii
