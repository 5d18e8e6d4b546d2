// Addresses, queries and forms.
#pragma once

#include <span>

#include "engine/core/data.h"
#include "engine/net/message.h"

namespace Engine::Url {

std::string Encode(std::string_view text);  // every byte but A-Z a-z 0-9 - . _ ~ becomes %XX
std::string Decode(std::string_view text);  // also reads + as a blank; a broken escape stays as it is

inline constexpr const char* kFormType = "application/x-www-form-urlencoded";
std::string EncodeForm(const TextPairs& fields);  // "a=1&b=2"
TextPairs DecodeForm(std::string_view form);

std::string WithQuery(std::string address, const TextPairs& fields);  // adds to any query that it has
std::string PathOf(std::string_view address);                         // "/a/b", and "/" when there is none

// Whether nobody on the network between can read what goes to that address: https, or plain http to this machine
// (127.0.0.0/8, [::1] or localhost, with a port or without). An address without a scheme is plain http to the network.
bool IsSecure(std::string_view address);
// Checked before anything is sent: a mistyped scheme would otherwise send passwords and tickets in the clear. Fails,
// naming the file and the setting, when one of these settings in a file of settings holds an address IsSecure refuses.
void CheckSecureSettings(const Data& file, std::span<const std::string> names);

}  // namespace Engine::Url
