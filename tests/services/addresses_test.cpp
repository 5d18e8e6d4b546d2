/*
 * Holds the address settings in settings.json against the list that Clients::SecureAddressSettings
 * gives, then starts the game with plain http for each listed one and expects a refusal that names
 * it.
 */
#include <gmock/gmock.h>

#include <set>

#include "clients/service.h"
#include "support/game_app.h"

namespace Testing {
namespace {

using testing::HasSubstr;

void CollectAddresses(const Data& record, const std::string& prefix, std::set<std::string>& names) {
  for (const auto& [key, value] : record.Members()) {
    if (value.IsRecord()) CollectAddresses(value, prefix + key + ".", names);
    // Without its first letter, the ending matches both address and webAddress. Nested names are
    // joined by dots, as in clock.address.
    if (std::string_view(key).ends_with("ddress")) names.insert(prefix + key);
  }
}

// A service added later cannot slip past the check, and a renamed setting cannot leave it checking nothing.
TEST(ServiceAddresses, EachIsHeldToHttpsButThoseThatCarryNothingOfThePlayers) {
  std::set<std::string> all;
  CollectAddresses(Data::ReadFile(FindContentFolder() / "settings.json"), "", all);
  const auto secure = Clients::SecureAddressSettings();
  std::set<std::string> plain = all;
  for (const std::string& name : secure) EXPECT_EQ(plain.erase(name), 1u) << name << " is not a setting";
  EXPECT_THAT(plain, testing::ElementsAre("clock.address", "facebook.webAddress", "geolocation.address",
                                          "probe.address", "twitter.webAddress"));

  for (const std::string& name : secure) {
    const size_t dot = name.find('.');
    // Turns a name such as signIn.address into {"signIn": {"address": ...}}. The host ::2 is one
    // past the IPv6 loopback, ::1.
    const Json settings = {{name.substr(0, dot), {{name.substr(dot + 1), "http://[::2]:8080"}}}};
    try {
      GameApp game(settings.dump());
      ADD_FAILURE() << name << " took plain http";
    } catch (const ContentError& error) {
      EXPECT_THAT(error.what(), HasSubstr("the test's settings: " + name + ": keys or the player's data")) << name;
    }
  }
  GameApp game(R"({"probe": {"address": "http://example.org"}, "signIn": {"address": "http://127.0.0.1:9"},
                   "playFab": {"address": "https://example.org"}})");
}

}  // namespace
}  // namespace Testing
