// Enumerations whose member names are also ids, keys and the words of content files.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// NAMED_ENUM(Zones, FOREST, COASTLINE) declares the enum class. A member may set its value: `Any = -1`.
#define NAMED_ENUM(Name, ...)      \
  enum class Name { __VA_ARGS__ }; \
  [[maybe_unused]] constexpr const char* DeclaredMembers(Name) { return #__VA_ARGS__; }

// The same inside a class.
#define NAMED_MEMBER_ENUM(Name, ...) \
  enum class Name { __VA_ARGS__ };   \
  [[maybe_unused]] friend constexpr const char* DeclaredMembers(Name) { return #__VA_ARGS__; }

namespace Engine {

struct EnumTable {
  struct Member {
    std::string name;
    int value;
  };
  std::vector<Member> members;

  explicit EnumTable(std::string_view declaration);
  std::string NameOf(int value) const;  // the number as text when no member has it
  std::optional<int> ValueOf(std::string_view name) const;
};

template <class E>
concept NamedEnum = requires(E e) {
  DeclaredMembers(e);
};

template <NamedEnum E>
const EnumTable& EnumTableOf() {
  static const EnumTable table(DeclaredMembers(E{}));
  return table;
}

template <NamedEnum E>
std::string EnumName(E value) {
  return EnumTableOf<E>().NameOf(static_cast<int>(value));
}

template <NamedEnum E>
std::optional<E> ParseEnum(std::string_view name) {
  const auto value = EnumTableOf<E>().ValueOf(name);
  return value ? std::optional(static_cast<E>(*value)) : std::nullopt;
}

template <NamedEnum E>
std::vector<E> EnumValues() {
  std::vector<E> values;
  for (const auto& member : EnumTableOf<E>().members) values.push_back(static_cast<E>(member.value));
  return values;
}

}  // namespace Engine
