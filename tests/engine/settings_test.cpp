#include <gmock/gmock.h>

#include "engine/core/settings.h"
#include "support/test_app.h"

namespace Testing {
namespace {

using testing::HasSubstr;

constexpr char kDefaults[] = R"({"standIn": true, "cloud": {"address": "", "titleId": "LOCAL"}, "developer": {}})";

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
  EXPECT_FALSE(Settings::Get("cloud.port"));
}

TEST(Settings, AMisspeltOrUnknownNameIsRefusedWithItsPlace) {
  TestApp app;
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

}  // namespace
}  // namespace Testing
