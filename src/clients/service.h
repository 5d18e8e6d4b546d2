// What the clients of outside services share: where a service is, and JSON in both directions.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "engine/core/data.h"
#include "engine/net/web.h"

namespace Clients {

using namespace Engine;

inline constexpr std::string_view kStandInAddress = "local://stand-in";

// The base address in that setting, without a closing slash; the local stand-in's when it is not set.
std::string AddressOf(std::string_view setting);

// The settings of the services that are sent passwords, tickets, keys or the player's data, which therefore refuse a
// plain http address other than this machine's (AppOptions::secureAddresses). The connectivity probe, the clock and
// the geolocation carry nothing of the player's and may use plain http.
std::span<const std::string> SecureAddressSettings();

std::string ToJsonText(const Json& json);  // compact; broken UTF-8 is replaced
WebRequest JsonPost(std::string url, const Json& body, TextPairs headers = {});
WebReply JsonReply(int status, const Json& body);

// Reads a JSON object that came from outside, of at most `maxTokens` names, values, openings and closings. Throws a
// ContentError, which quotes nothing of the text. Copying a document recurses, and reading a record takes time by the
// square of its members, so a reply has limits.
inline constexpr int kMaxTokens = 20'000;
Data ParseRecord(std::string_view text, std::string source, int maxTokens = kMaxTokens);
Data ParseList(std::string_view text, std::string source, int maxTokens = kMaxTokens);  // the same for a JSON list

std::string ToBase64(std::string_view bytes);

// Services leave out what is empty. Each of these throws a ContentError for a value of the wrong kind.
std::string TextOrEmpty(const Data& value);
std::string RequiredText(const Data& value);  // also throws for empty text
Data RecordOrAbsent(const Data& value);

}  // namespace Clients
