/*
 * Keeps the values in a vector and searches it from the front, which preserves the order of first
 * setting; a name set again changes its value in place.
 */
#include "services/analytics/event_parameters.h"

#include <fmt/format.h>

#include <algorithm>

namespace BrondelEngine::Analytics {

std::string ToText(const EventValue& value) {
  // Handled apart because fmt would print a bool in lower case, as "true".
  if (const bool* flag = std::get_if<bool>(&value)) return *flag ? "True" : "False";
  return std::visit([](const auto& held) { return fmt::format("{}", held); }, value);
}

void EventParameters::Set(std::string name, EventValue value) {
  const auto found = std::ranges::find(entries_, name, &Entry::first);
  if (found == entries_.end()) {
    entries_.emplace_back(std::move(name), std::move(value));
  } else {
    found->second = std::move(value);
  }
}

const EventValue* EventParameters::Find(std::string_view name) const {
  const auto found = std::ranges::find(entries_, name, &Entry::first);
  return found == entries_.end() ? nullptr : &found->second;
}

std::string EventParameters::Join(std::string_view separator) const {
  std::string text;
  for (const auto& [name, value] : entries_) {
    // The separator is left out while the text is empty, so none stands at the front.
    text += fmt::format("{}{}={}", text.empty() ? "" : separator, name, ToText(value));
  }
  return text;
}

}  // namespace BrondelEngine::Analytics
