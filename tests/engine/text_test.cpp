#include <gmock/gmock.h>

#include "engine/core/log.h"
#include "engine/core/utf8.h"

namespace Engine {
namespace {

TEST(Text, AQuotedTextIsCutBetweenCharactersAndSaysHowLongItWas) {
  EXPECT_EQ(Log::Quote("short"), "short");
  EXPECT_EQ(Log::Quote(std::string(Log::kQuotedBytes, 'a')), std::string(Log::kQuotedBytes, 'a')) << "just fits";

  const std::string newlines(8 << 20, '\n');
  const std::string quoted = Log::Quote(newlines);
  EXPECT_EQ(quoted, std::string(Log::kQuotedBytes, '\n') + "… (cut: 8,388,608 bytes in all)");

  // The "é" takes bytes 4 and 5, and the bird 6 to 9: a character that does not fit whole is left out.
  EXPECT_EQ(Log::Quote("abcé🐦tail", 4), "abc… (cut: 13 bytes in all)");
  EXPECT_EQ(Log::Quote("abcé🐦tail", 8), "abcé… (cut: 13 bytes in all)");
  EXPECT_EQ(Log::Quote("abcé🐦tail", 9), "abcé🐦… (cut: 13 bytes in all)");
  EXPECT_EQ(Log::Quote("1234567", 3), "123… (cut: 7 bytes in all)");
}

TEST(Text, APrefixCountsCharactersAndNeverSplitsOne) {
  const std::string name = "Ærø🐦Torrik";
  EXPECT_EQ(Utf8::Length(name), 10u);
  EXPECT_EQ(Utf8::Prefix(name, 4), "Ærø🐦");
  EXPECT_EQ(Utf8::Prefix(name, 4, 7), "Ærø") << "the bird would pass the bytes allowed";
  EXPECT_EQ(Utf8::Prefix(name, 40), name);
  EXPECT_EQ(Utf8::Prefix(name, 0), "");
  EXPECT_EQ(Utf8::Prefix("\xff\xfe"
                         "ab",
                         2),
            "\xff\xfe")
      << "a broken byte is one character";
  EXPECT_EQ(Utf8::Length("\xe2\x82"), 1u) << "so is a sequence that the text cuts short";
}

}  // namespace
}  // namespace Engine
