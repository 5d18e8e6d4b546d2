#include "clients/service.h"

#include <nlohmann/json.hpp>

#include "engine/core/settings.h"

namespace Clients {

namespace {

// Copying a document recurses, and reading a record takes time by the square of its members.
constexpr int kMaxDepth = 64;
constexpr int kMaxTokens = 20'000;

}  // namespace

std::string AddressOf(std::string_view setting) {
  std::string address = Settings::Text(setting);
  while (address.ends_with('/')) address.pop_back();
  return address.empty() ? std::string(kStandInAddress) : address;
}

std::string ToJsonText(const Json& json) { return json.dump(-1, ' ', false, Json::error_handler_t::replace); }

WebRequest JsonPost(std::string url, const Json& body, TextPairs headers) {
  return WebRequest::Post(std::move(url), "application/json", ToJsonText(body), std::move(headers));
}

WebReply JsonReply(int status, const Json& body) {
  return {status, {{"Content-Type", "application/json"}}, ToJsonText(body)};
}

Data ParseRecord(std::string_view text, std::string source) {
  int tokens = 0;
  const auto limit = [&](int depth, Json::parse_event_t, Json&) {
    if (depth > kMaxDepth || ++tokens > kMaxTokens) throw ContentError(source + " is too deep or too long");
    return true;
  };
  Json json = Json::parse(text, limit, /*allow_exceptions=*/false);
  if (!json.is_object()) throw ContentError(source + " is not a JSON object");
  return Data(std::move(json), std::move(source));
}

std::string TextOrEmpty(const Data& value) { return value ? value.Text() : std::string(); }

std::string RequiredText(const Data& value) {
  std::string text = value.Text();
  if (text.empty()) value.Fail("it is empty");
  return text;
}

Data RecordOrAbsent(const Data& value) {
  if (value && !value.IsRecord()) value.Fail("a record is expected");
  return value;
}

}  // namespace Clients
