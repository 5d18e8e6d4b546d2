/*
 * Supplies the functions that carry a marked field to and from JSON; UtcTime has its own overload,
 * which stores round-trip text.
 */
#include "engine_library/save_data/saveable.h"

#include <nlohmann/json.hpp>

#include "engine/core/dates.h"

namespace BrondelEngine::SaveData {

std::function<void(Json&)> SaveFields::Reader(void* value, const ValueType& type) {
  // Holds the field and its type by address, so both must outlive the returned function.
  return [value, &type](Json& json) { json = WriteValue(value, type); };
}

void SaveFields::operator()(std::string key, UtcTime& value) {
  const auto write = [&value](const Data& data) {
    const auto time = data ? Dates::ParseRoundTrip(data.Text()) : UtcTime();
    if (!time) data.Fail("expected a date and time");
    value = *time;
  };
  fields_.push_back({std::move(key), {}, [&value](Json& json) { json = Dates::ToRoundTrip(value); }, write});
}

}  // namespace BrondelEngine::SaveData
