/*
 * Lays a text of overrides over a text of defaults with Settings::Load and reads the result back
 * by dotted names such as cloud.address. The defaults serve as the list of known names: an
 * override outside it ends in a ContentError that gives the file and the path. A check handed to
 * Load as a third argument can refuse values too. Settings are reached through static calls, so a
 * read shows what the last Load left behind.
 */
#include <gmock/gmock.h>

#include "engine/core/settings.h"
#include "engine/net/url.h"
#include "support/test_app.h"

namespace Testing {
namespace {

using testing::HasSubstr;

// The empty "developer" object accepts names that it does not list, as firstState shows below,
// while "cloud" accepts none beyond its own two.
constexpr char kDefaults[] = R"({"standIn": true, "cloud": {"address": "", "titleId": "LOCAL"}, "developer": {}})";

// The second argument of each Parse is the name under which errors report that text, hence
// "mine.json" in the expected places.
void LoadOver(std::string_view overrides) {
  Settings::Load(Data::Parse(kDefaults, "settings.json"), Data::Parse(overrides, "mine.json"));
}

TEST(Settings, AFileLaidOverTheDefaultsChangesOnlyWhatItNames) {
  TestApp app;
  LoadOver(R"({"cloud": {"address": "https://example.org"}, "developer": {"firstState": "TITLE"}})");
  EXPECT_EQ(Settings::Text("cloud.address"), "https://example.org");
  EXPECT_EQ(Settings::Text("cloud.titleId"), "LOCAL");
  EXPECT_EQ(Settings::Text("developer.firstState"), "TITLE");
  EXPECT_TRUE(Settings::Get("standIn").Bool());
  // A name found in neither text gives a value that tests as false, and no exception.
  EXPECT_FALSE(Settings::Get("cloud.port"));
}

TEST(Settings, AMisspeltOrUnknownNameIsRefusedWithItsPlace) {
  TestApp app;
  // The second case differs from a known name only in its capital. In the third a known name
  // stands beside the unknown one, and the unknown one is reported. An array at the top has no
  // path to give, so the file alone is named.
  const std::pair<std::string, std::string> cases[] = {
      {R"({"cloud": {"adress": "https://example.org"}})", "mine.json: cloud.adress"},
      {R"({"Cloud": {"address": "https://example.org"}})", "mine.json: Cloud"},
      {R"({"standIn": false, "stand_in": false})", "mine.json: stand_in"},
      {R"(["cloud"])", "mine.json"},
  };
  for (const auto& [overrides, place] : cases) {
    try {
      LoadOver(overrides);
      ADD_FAILURE() << overrides << " was taken";
    } catch (const ContentError& error) {
      EXPECT_THAT(error.what(), HasSubstr(place)) << overrides;
    }
  }
}

TEST(Settings, AnAddressThatIsSentSecretsIsRefusedUnlessItIsHttpsOrThisMachine) {
  TestApp app;
  const std::vector<std::string> names = {"cloud.address"};
  // Load runs this on the defaults as well as on the overrides, which is why a refusal can name
  // either file.
  const auto secure = [&](const Data& file) { Url::CheckSecureSettings(file, names); };
  const auto load = [&](std::string_view defaults, std::string_view address) {
    // Built as a value and not as JSON text, so an address with a backslash needs no escaping.
    const Json overrides = {{"cloud", {{"address", address}}}};
    Settings::Load(Data::Parse(defaults, "settings.json"), Data(overrides, "mine.json"), secure);
  };
  for (const char* taken :
       {"https://example.org", "HTTPS://example.org/base", "", "http://127.0.0.1:8080", "http://127.5.5.5",
        "http://[::1]:8080", "http://[0:0:0:0:0:0:0:1]/a?b#c", "http://localhost", "HTTP://LocalHost:9/path"}) {
    EXPECT_NO_THROW(load(kDefaults, taken)) << taken;
    EXPECT_EQ(Settings::Text("cloud.address"), taken);
  }
  // What a reader of the address takes for the host is written after the arrow.
  for (const char* refused : {
           "http://example.org",
           "example.org",     // no scheme: plain http
           "127.0.0.1:8080",  // the same
           "ftp://127.0.0.1",
           " http://127.0.0.1",
           "http://127.0.0.1.example.org",  // -> 127.0.0.1.example.org
           "http://localhost.evil",         // -> localhost.evil
           "http://localhost./",            // -> a name the resolver may look up elsewhere
           "http://[::2]",                  // -> another IPv6 host
           "http://[::ffff:8.8.8.8]",
           "http://127.1",  // -> 127.0.0.1 to some, a name to others
           "http://0x7f.0.0.1",
           "http://user@127.0.0.1@evil.org",  // -> evil.org
           "http://127.0.0.1@evil.org",       // -> evil.org
           "http://127.0.0.1:80@evil.org/",   // -> evil.org
           "http://127.0.0.1\\@evil.org",     // -> evil.org or 127.0.0.1, by reader
           "http://127.0.0.1:http",
           "http://127.0.0.1:80:80",
           "http://evil.org#@127.0.0.1",  // -> evil.org
           "http://evil.org/@127.0.0.1",  // -> evil.org
           "http://127.0.0.1%2eevil.org",
           "http://127.0.0.1 .evil.org",
       }) {
    try {
      load(kDefaults, refused);
      ADD_FAILURE() << refused << " was taken";
    } catch (const ContentError& error) {
      EXPECT_THAT(error.what(), HasSubstr("mine.json: cloud.address: keys or the player's data go there")) << refused;
    }
  }
  // The file of defaults is held to it too, and other settings are not.
  EXPECT_THROW(load(R"({"cloud": {"address": "http://example.org", "titleId": ""}})", ""), ContentError);
  // The same plain http address passes as a titleId, because names lists cloud.address alone.
  EXPECT_NO_THROW(Settings::Load(Data::Parse(kDefaults, "settings.json"),
                                 Data::Parse(R"({"cloud": {"titleId": "http://example.org"}})", "mine.json"), secure));
}

}  // namespace
}  // namespace Testing
