/*
 * Checks, cuts and decorates text. Functions that work by position turn the UTF-8 input into ICU's
 * UTF-16 string, cut or filter there and convert back through ToUtf8. The markup functions all go
 * through the two Tag overloads, and those that take a float first write it with the player's
 * decimal mark.
 */
#include "engine_library/extensions/string_extensions.h"

#include <fmt/format.h>
#include <unicode/dcfmtsym.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <stdexcept>

#include "engine/app/app.h"
#include "engine/backends/desktop.h"
#include "engine/core/utf8.h"

namespace BrondelEngine::StringExtensions {
namespace {

using icu::UnicodeString;
using std::string;
using std::string_view;

// A cut between the halves of a surrogate pair leaves a lone half, which ICU writes as U+FFFD.
string ToUtf8(const UnicodeString& units) {
  string text;
  return units.toUTF8String(text);
}

// Only the decimal point is exchanged, so 1.5 becomes 1,5 for a German player. The point stays
// while the app is not running or if ICU fails to load the locale's symbols.
string InPlayersCulture(float number) {
  string text = fmt::to_string(number);
  const size_t point = text.find('.');
  if (point == string::npos || !Engine::App::IsRunning()) return text;
  UErrorCode status = U_ZERO_ERROR;
  const icu::DecimalFormatSymbols symbols(Engine::App::TheDesktop().System().locale.c_str(), status);
  if (U_FAILURE(status)) return text;
  return text.replace(point, 1, ToUtf8(symbols.getSymbol(icu::DecimalFormatSymbols::kDecimalSeparatorSymbol)));
}

string Tag(string_view name, string_view text) { return fmt::format("<{0}>{1}</{0}>", name, text); }
string Tag(string_view name, string_view value, string_view text) {
  return fmt::format("<{0}={1}>{2}</{0}>", name, value, text);
}

}  // namespace

// Decodes to code points first, since a space such as U+3000 takes several bytes in UTF-8. An
// empty text counts as blank.
bool IsNullOrWhiteSpace(MaybeText val) {
  return !val || std::ranges::all_of(Engine::Utf8::Decode(*val), u_isUWhiteSpace);
}

// The blank check comes first, so a blank text is returned whole even if it is longer than
// maxLength or maxLength is negative. A limit beyond the end keeps the whole text.
std::optional<string> Shorten(MaybeText val, int maxLength) {
  if (IsBlank(val)) return std::optional<string>(val);
  if (maxLength < 0) throw std::out_of_range("maxLength");
  return ToUtf8(UnicodeString::fromUTF8(*val).tempSubString(0, maxLength));
}

string Slice(MaybeText val, int startIndex, int endIndex) {
  if (IsBlank(val)) throw std::invalid_argument("val: Value cannot be null or empty.");
  const UnicodeString units = UnicodeString::fromUTF8(*val);
  if (startIndex < 0 || startIndex >= units.length()) throw std::out_of_range("startIndex");
  // For "abcdef" with 1 and -2 the end becomes 4 and the result is "bcd". An end still negative
  // after this lies below startIndex and throws.
  if (endIndex < 0) endIndex += units.length();
  if (endIndex > units.length() || endIndex < startIndex) throw std::out_of_range("endIndex");
  return ToUtf8(units.tempSubStringBetween(startIndex, endIndex));
}

string ConvertToAlphanumeric(MaybeText input, bool allowPeriods) {
  const UnicodeString units = UnicodeString::fromUTF8(input.value_or(""));
  UnicodeString kept;
  for (int i = 0; i < units.length(); ++i) {
    const char16_t unit = units[i];
    // Digits and periods count only once something has been kept, so the result cannot start with
    // one. With periods allowed, "1st. Item 2." becomes "st.Item2": the leading 1 and the spaces
    // go here, the last period below.
    const bool mayFollow = u_isdigit(unit) || (allowPeriods && unit == '.');
    if (u_isalpha(unit) || unit == '_' || (mayFollow && !kept.isEmpty())) kept += unit;
  }
  string text = ToUtf8(kept);
  return text.erase(text.find_last_not_of('.') + 1);
}

string RichColor(string_view text, string_view color) { return Tag("color", color, text); }
string RichSize(string_view text, int size) { return Tag("size", std::to_string(size), text); }
string RichBold(string_view text) { return Tag("b", text); }
string RichItalic(string_view text) { return Tag("i", text); }
string RichUnderline(string_view text) { return Tag("u", text); }
string RichStrikethrough(string_view text) { return Tag("s", text); }
string RichFont(string_view text, string_view font) { return Tag("font", font, text); }
string RichAlign(string_view text, string_view align) { return Tag("align", align, text); }
string RichGradient(string_view text, string_view color1, string_view color2) {
  return Tag("gradient", fmt::format("{},{}", color1, color2), text);
}
string RichRotation(string_view text, float angle) { return Tag("rotate", InPlayersCulture(angle), text); }
string RichSpace(string_view text, float space) { return Tag("space", InPlayersCulture(space), text); }

}  // namespace BrondelEngine::StringExtensions
