// Addresses, keys and switches: content/settings.json, with the file given by --settings laid over it. That file may
// name only settings that content/settings.json has. A name is a dotted path, such as "playFab.titleId".
#pragma once

#include <string>
#include <string_view>

#include "engine/core/data.h"

namespace Engine::Settings {

Data Get(std::string_view name);  // absent when not set
std::string Text(std::string_view name, std::string_view fallback = {});
// As Text, but the environment comes first: "twitter.consumerKey" is PELLOWIN_TWITTER_CONSUMER_KEY.
std::string Secret(std::string_view name);

void Load(const Data& defaults, const Data& overrides);  // for Application

}  // namespace Engine::Settings
