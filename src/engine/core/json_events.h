// For a reader of the JSON parser's events: each value that is no container reaches the reader's Value as it came, so
// that a reader that passes it over need not make a JSON value of it, and a broken text throws the parser's complaint.
// The reader adds the events of containers and names, and makes this base a friend, as its Value is its own; it keeps
// to the limits that it is made with.
#pragma once

#include <fmt/core.h>

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <utility>

#include "engine/core/data.h"
#include "engine/core/log.h"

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

// Runs the parser over `text`, its events going to a Reader made of `limits` and `arguments`, and gives that reader.
// Every reader of a text from outside comes through here: bad syntax throws a ContentError that names `source` and
// quotes the parser's complaint, which ends with the token that it stopped at, and so may be megabytes long.
template <class Reader, class... Arguments>
Reader ReadJson(std::string_view text, std::string_view source, const JsonLimits& limits, Arguments&&... arguments) {
  constexpr size_t kQuotedComplaintBytes = 256;
  Reader reader(limits, std::forward<Arguments>(arguments)...);
  try {
    Json::sax_parse(text.begin(), text.end(), &reader, Json::input_format_t::json, /*strict=*/true, limits.comments);
  } catch (const Json::exception& failure) {
    const std::string_view what = failure.what();
    throw ContentError(
        fmt::format("{}: {}", source, Log::Quote(what.substr(what.find("] ") + 2), kQuotedComplaintBytes)));
  }
  return reader;
}

}  // namespace Engine
