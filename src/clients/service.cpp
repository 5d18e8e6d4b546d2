#include "clients/service.h"

#include <nlohmann/json.hpp>

#include "engine/core/settings.h"

namespace Clients {

namespace {

constexpr int kMaxDepth = 64;  // copying a document recurses, so a hostile one must not be deep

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

Data ParseRecord(std::string_view text, std::string source) {
  const auto limitDepth = [&source](int depth, Json::parse_event_t, Json&) {
    if (depth > kMaxDepth) throw ContentError(source + " is nested too deeply");
    return true;
  };
  Json json = Json::parse(text, limitDepth, /*allow_exceptions=*/false);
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
