// For keywords, ids and protocol text. Other characters pass unchanged; what a player reads goes through Utf8.
#pragma once

#include <string>
#include <string_view>

namespace Engine::Ascii {

std::string ToLower(std::string_view text);
std::string ToUpper(std::string_view text);
std::string_view Trimmed(std::string_view text);  // without the white space at both ends

}  // namespace Engine::Ascii
