// A text in a binary file: its byte count in groups of seven bits, low group first, and then its bytes.
#pragma once

#include <string>
#include <string_view>

namespace Engine::CountedText {

void Append(std::string& bytes, std::string_view text);
std::string_view Take(std::string_view& bytes);  // off the front; throws FileError when it is cut short

}  // namespace Engine::CountedText
