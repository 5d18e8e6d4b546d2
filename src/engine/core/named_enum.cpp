/*
 * Turns the text of an enum's member list into names and values, then searches them in declaration
 * order, so that of two names with one value NameOf gives the first.
 */
#include "engine/core/named_enum.h"

#include <algorithm>

namespace Engine {

EnumTable::EnumTable(std::string_view declaration) {
  int next = 0;
  while (!declaration.empty()) {
    const size_t comma = std::min(declaration.find(','), declaration.size());
    std::string member(declaration.substr(0, comma));
    declaration.remove_prefix(std::min(comma + 1, declaration.size()));
    std::erase(member, ' ');
    if (member.empty()) continue;
    const size_t equals = member.find('=');
    // Base 0 also reads hex, but the value must be a number, as stoi throws on a name. "Any = -1,
    // A" gives -1 and 0.
    if (equals != std::string::npos) next = std::stoi(member.substr(equals + 1), nullptr, 0);
    members.push_back({member.substr(0, equals), next++});
  }
}

std::string EnumTable::NameOf(int value) const {
  for (const Member& member : members) {
    if (member.value == value) return member.name;
  }
  return std::to_string(value);
}

std::optional<int> EnumTable::ValueOf(std::string_view name) const {
  for (const Member& member : members) {
    if (member.name == name) return member.value;
  }
  return std::nullopt;
}

}  // namespace Engine
