// Addresses, keys and switches: content/settings.json, with the file given by --settings laid over it. That file may
// name only settings that content/settings.json has. A name is a dotted path, such as "playFab.titleId".
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/core/data.h"

namespace Engine::Settings {

Data Get(std::string_view name);  // absent when not set
std::string Text(std::string_view name, std::string_view fallback = {});
// As Text, but the environment comes first: "twitter.consumerKey" is PELLOWIN_TWITTER_CONSUMER_KEY.
std::string Secret(std::string_view name);

Data In(const Data& file, std::string_view name);  // a dotted name in one file of settings

// For Application. `check` sees each file before it is taken, the defaults first, and fails on what it refuses.
void Load(const Data& defaults, const Data& overrides, const std::function<void(const Data& file)>& check = {});

}  // namespace Engine::Settings
