// For a reader of the JSON parser's events: each value that is no container reaches the reader's Value as it came, so
// that a reader that passes it over need not make a JSON value of it, and a broken text throws the parser's complaint.
// The reader adds the events of containers and names, and makes this base a friend, as its Value is its own.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <utility>

#include "engine/core/data.h"

namespace Engine {

template <class Reader>
class JsonValueEvents {
 public:
  bool null() { return Self().Value(nullptr); }
  bool boolean(bool value) { return Self().Value(value); }
  bool number_integer(Json::number_integer_t value) { return Self().Value(value); }
  bool number_unsigned(Json::number_unsigned_t value) { return Self().Value(value); }
  bool number_float(Json::number_float_t value, const std::string&) { return Self().Value(value); }
  bool string(std::string& value) { return Self().Value(std::move(value)); }
  bool binary(Json::binary_t& value) { return Self().Value(Json::binary(std::move(value))); }  // JSON text has none

  template <class Exception>
  bool parse_error(size_t, const std::string&, const Exception& error) {
    throw error;
  }

 private:
  Reader& Self() { return static_cast<Reader&>(*this); }
};

}  // namespace Engine
