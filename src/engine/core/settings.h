// Addresses, keys and switches: content/settings.json, with the file given by --settings laid over it. That file may
// name only settings that content/settings.json has. A name is a dotted path, such as "playFab.titleId".
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "engine/core/data.h"

namespace Engine::Settings {

Data Get(std::string_view name);  // absent when not set
std::string Text(std::string_view name, std::string_view fallback = {});
// As Text, but the environment comes first: "twitter.consumerKey" is PELLOWIN_TWITTER_CONSUMER_KEY.
std::string Secret(std::string_view name);

// For Application. Each of `secureAddresses` names a setting that holds the address of a service that is sent keys or
// the player's data: in either file it must be empty, https, or plain http to this machine (Url::IsSecure).
void Load(const Data& defaults, const Data& overrides, std::span<const std::string> secureAddresses = {});

}  // namespace Engine::Settings
