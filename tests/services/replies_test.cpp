#include <gmock/gmock.h>

#include "clients/service.h"

namespace Clients {
namespace {

std::string Complaint(std::string_view text, bool list, int maxTokens) {
  try {
    (list ? ParseList : ParseRecord)(text, "the reply", maxTokens);
    return "";
  } catch (const ContentError& error) {
    return error.what();
  }
}

TEST(Replies, KeepTheirLimitsAndSayWhatIsWrong) {
  const std::string deepest = std::string(65, '[') + std::string(65, ']');
  struct Case {
    std::string text;
    bool list;
    int maxTokens;
    std::string complaint;  // none when it is read
  };
  const Case cases[] = {
      {R"({"a": [1]})", false, 6, ""},
      {R"({"a": [1]})", false, 5, "the reply is too deep or too long"},
      {deepest, true, kMaxTokens, ""},
      {"[" + deepest + "]", true, kMaxTokens, "the reply is too deep or too long"},
      {"// a note\n{}", false, kMaxTokens, "the reply is not a JSON object"},
      {R"({"a": 1)", false, kMaxTokens, "the reply is not a JSON object"},
      {"[]", false, kMaxTokens, "the reply is not a JSON object"},
      {"{}", true, kMaxTokens, "the reply is not a JSON list"},
  };
  for (const auto& [text, list, maxTokens, complaint] : cases) {
    EXPECT_EQ(Complaint(text, list, maxTokens), complaint) << text;
  }
}

// Work that grew with the square of the count would take hours here; read in linear time it takes under a second.
TEST(Replies, ManyEmptyObjectsReadInLinearTime) {
  constexpr int kObjects = 3'000'000;
  std::string text = "[{}";
  for (int i = 1; i < kObjects; ++i) text += ",{}";
  EXPECT_EQ(ParseList(text + "]", "the reply", 2 * kObjects + 2).Items().size(), size_t{kObjects});
}

}  // namespace
}  // namespace Clients
