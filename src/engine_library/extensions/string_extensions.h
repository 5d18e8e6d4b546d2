// Shaping text. Texts are UTF-8, but positions and lengths count UTF-16 units.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace BrondelEngine::StringExtensions {

using MaybeText = std::optional<std::string_view>;

bool IsNullOrWhiteSpace(MaybeText val);
inline bool IsNullOrEmpty(MaybeText value) { return !value || value->empty(); }
inline bool IsBlank(MaybeText val) { return IsNullOrWhiteSpace(val); }
inline std::string OrEmpty(MaybeText val) { return std::string(val.value_or("")); }

std::optional<std::string> Shorten(MaybeText val, int maxLength);  // a blank text stays as it is
// A negative end counts from the end. Throws std::invalid_argument for a blank text, std::out_of_range for an index.
std::string Slice(MaybeText val, int startIndex, int endIndex);
std::string ConvertToAlphanumeric(MaybeText input, bool allowPeriods = false);  // what could be an identifier

// Markup around the text. Nothing is escaped.
std::string RichColor(std::string_view text, std::string_view color);
std::string RichSize(std::string_view text, int size);
std::string RichBold(std::string_view text);
std::string RichItalic(std::string_view text);
std::string RichUnderline(std::string_view text);
std::string RichStrikethrough(std::string_view text);
std::string RichFont(std::string_view text, std::string_view font);
std::string RichAlign(std::string_view text, std::string_view align);
std::string RichGradient(std::string_view text, std::string_view color1, std::string_view color2);
std::string RichRotation(std::string_view text, float angle);  // these two with the player's decimal mark
std::string RichSpace(std::string_view text, float space);

}  // namespace BrondelEngine::StringExtensions
