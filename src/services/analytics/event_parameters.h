// The named values of an analytics event, in the order in which they were first set.
#pragma once

#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace BrondelEngine::Analytics {

using EventValue = std::variant<std::string, int, float, double, bool>;

std::string ToText(const EventValue& value);

class EventParameters {
 public:
  using Entry = std::pair<std::string, EventValue>;

  EventParameters() = default;
  EventParameters(std::initializer_list<Entry> entries) : entries_(entries) {}

  void Set(std::string name, EventValue value);  // a name that is present keeps its place
  const EventValue* Find(std::string_view name) const;
  std::string Join(std::string_view separator) const;  // "a=1;b=x"

  auto begin() const { return entries_.begin(); }
  auto end() const { return entries_.end(); }

 private:
  std::vector<Entry> entries_;
};

}  // namespace BrondelEngine::Analytics
