/*
 * Gives the service clients their base addresses, builds JSON requests and replies, and reads JSON
 * that comes back. Incoming text is parsed under limits of depth and length, checked for its
 * outermost kind and wrapped together with the name of its source; small readers then take
 * optional or required values from it. Unusable input is reported by throwing, so a caller that
 * wants a plain failure has to catch ContentError.
 */
#include "clients/service.h"

#include <openssl/evp.h>

#include <nlohmann/json.hpp>

#include "engine/core/settings.h"

namespace Clients {

namespace {

constexpr int kMaxDepth = 64;

// Bad syntax gives a value that is neither a record nor a list.
Json ParseWithinLimits(std::string_view text, const std::string& source, int maxTokens) {
  try {
    return ParseJson(text,
                     {.maxDepth = kMaxDepth, .maxTokens = maxTokens, .tooMuch = source + " is too deep or too long"});
  } catch (const Json::exception&) {
    // The parser's exception is dropped because its message can quote the text. The discarded
    // value fails both the object and the list test, so the callers throw an error that names only
    // the source.
    return Json(Json::value_t::discarded);
  }
}

}  // namespace

std::span<const std::string> SecureAddressSettings() {
  // Static, because the returned span only points at these strings.
  static const std::string names[] = {"playFab.address",
                                      "firebase.installationsAddress",
                                      "firebase.remoteConfigAddress",
                                      "firebase.analyticsAddress",
                                      "functions.address",
                                      "byteBrew.address",
                                      "singular.address",
                                      "signIn.address",
                                      "twitter.address",
                                      "twitter.uploadAddress"};
  return names;
}

std::string AddressOf(std::string_view setting) {
  std::string address = Settings::Text(setting);
  while (address.ends_with('/')) address.pop_back();
  return address.empty() ? std::string(kStandInAddress) : address;
}

// Without the replace handler, dump throws on invalid UTF-8.
std::string ToJsonText(const Json& json) { return json.dump(-1, ' ', false, Json::error_handler_t::replace); }

WebRequest JsonPost(std::string url, const Json& body, TextPairs headers) {
  return WebRequest::Post(std::move(url), "application/json", ToJsonText(body), std::move(headers));
}

WebReply JsonReply(int status, const Json& body) {
  return {status, {{"Content-Type", "application/json"}}, ToJsonText(body)};
}

Data ParseRecord(std::string_view text, std::string source, int maxTokens) {
  Json json = ParseWithinLimits(text, source, maxTokens);
  if (!json.is_object()) throw ContentError(source + " is not a JSON object");
  return Data(std::move(json), std::move(source));
}

Data ParseList(std::string_view text, std::string source, int maxTokens) {
  Json json = ParseWithinLimits(text, source, maxTokens);
  if (!json.is_array()) throw ContentError(source + " is not a JSON list");
  return Data(std::move(json), std::move(source));
}

std::string ToBase64(std::string_view bytes) {
  // Each 3 bytes, or a shorter rest, become 4 characters, and EVP_EncodeBlock also writes a
  // closing zero: 20 bytes need 7 * 4 + 1 = 29. The resize to the returned length drops that zero
  // and leaves 28.
  std::string text((bytes.size() + 2) / 3 * 4 + 1, '\0');
  text.resize(EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()),
                              reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size())));
  return text;
}

std::string TextOrEmpty(const Data& value) { return value ? value.Text() : std::string(); }

std::string RequiredText(const Data& value) {
  std::string text = value.Text();
  if (text.empty()) value.Fail("it is empty");
  return text;
}

// An absent value passes through unchanged, so the caller still has to test for it.
Data RecordOrAbsent(const Data& value) {
  if (value && !value.IsRecord()) value.Fail("a record is expected");
  return value;
}

}  // namespace Clients
