#include <gmock/gmock.h>

#include <cstring>
#include <nlohmann/json.hpp>

#include "engine/animation/ease.h"
#include "engine/core/cloud_text.h"
#include "engine/core/data.h"
#include "engine/core/fields.h"
#include "engine/core/place_index.h"
#include "support/complaint.h"
#include "support/test_app.h"

namespace Engine {
namespace {

using Testing::ComplaintOf;
using testing::HasSubstr;

std::string Reading(std::string_view text, bool comments, bool ours) {
  try {
    return (ours ? ParseJson(text, {.comments = comments}) : Json::parse(text, nullptr, true, comments)).dump();
  } catch (const Json::exception& failure) {
    return failure.what();
  }
}

TEST(Json, ReadsWhatTheLibrarysParserReadsAndComplainsAsItDoes) {
  // A repeated name keeps its first place and takes the last value, also in an object large enough to be indexed.
  const char* indexed = R"({"a":1,"b":2,"c":3,"d":4,"e":5,"f":6,"g":7,"h":8,"i":9,"j":10,"b":20,"j":{"x":1,"x":2},
                            "k":11,"a":[{"y":1,"z":2,"y":3}]})";
  const std::pair<const char*, bool> cases[] = {
      {R"({"z":1,"a":2,"m":3})", false},
      {R"({"a":1,"b":2,"a":3})", false},
      {indexed, false},
      {R"([{}, [], [[{}]], {"a": {}}, null, true, -1, 18446744073709551615, 1.5e300, "\u00e9", ""])", false},
      {R"("text")", false},
      {"7", false},
      {"// a note\n{\"a\": /* here */ [1, 2]}", true},
      {"// a note\n{\"a\": 1}", false},
      {R"({"a":1,})", false},
      {"", false},
      {R"({"a" 1})", false},
      {"[1] 2", false},
      {"1e400", false},
      {"[[", false},
      {R"(["\ud800"])", false},
  };
  for (const auto& [text, comments] : cases) {
    EXPECT_EQ(Reading(text, comments, true), Reading(text, comments, false)) << text;
  }
}

TEST(Json, StopsAtItsLimits) {
  const JsonLimits limits{.maxDepth = 3, .maxTokens = 12, .tooMuch = "too much"};
  const std::pair<const char*, bool> cases[] = {
      {"[[[[]]]]", true},  // the deepest container lies at the limit
      {"[[[[[]]]]]", false},
      {"[[[[1]]]]", false},  // as does a value within it
      {R"({"a":{"b":{"c":{}}}})", true},
      {R"({"a":{"b":{"c":{"d":1}}}})", false},
      {"[1,2,3,4,5,6,7,8,9,10]", true},  // the ends, and each value
      {"[1,2,3,4,5,6,7,8,9,10,11]", false},
      {R"({"a":1,"b":2,"c":3,"d":4,"e":5})", true},  // each name counts too
      {R"({"a":1,"b":2,"c":3,"d":4,"e":5,"f":6})", false},
  };
  for (const auto& [text, read] : cases) {
    if (read) {
      EXPECT_EQ(ParseJson(text, limits), Json::parse(text)) << text;
    } else {
      EXPECT_THROW(
          {
            try {
              ParseJson(text, limits);
            } catch (const ContentError& error) {
              EXPECT_STREQ(error.what(), "too much");
              throw;
            }
          },
          ContentError)
          << text;
    }
  }
}

TEST(Json, AFileKeepsItsCommentsItsDepthLimitAndItsComplaints) {
  EXPECT_EQ(Data::Parse("{\"a\": 1 // one\n}", "a.json")["a"].Int(), 1);
  const std::string deepest = std::string(101, '[') + std::string(101, ']');
  EXPECT_TRUE(Data::Parse(deepest, "a.json").IsList());
  const std::pair<std::string, std::string> refused[] = {
      {"[" + deepest + "]", "a.json: nested too deeply"},
      {R"({"a": })",
       "a.json: parse error at line 1, column 7: syntax error while parsing value - unexpected '}'; "
       "expected '[', '{', or a literal"},
  };
  for (const auto& [text, complaint] : refused) {
    try {
      Data::Parse(text, "a.json");
      ADD_FAILURE() << text;
    } catch (const ContentError& error) {
      EXPECT_EQ(error.what(), complaint);
    }
  }
}

// A complaint says what it found, which may have come from outside: a name in its path, a value that is no member, the
// token that the parser stopped at. Each is quoted where it enters, so that the complaint is one short line.
TEST(Json, AComplaintQuotesWhatTheTextHeld) {
  const std::string hostile = "\nexception: FORGED\x1b[2J" + std::string(4'000'000, 'x');
  const struct {
    const char* found;
    std::function<void()> read;
    bool cut = true;
  } cases[] = {
      {"last read: '\"xxx", [] { Data::Parse(R"({"a": ")" + std::string(4'000'000, 'x'), "a reply"); }},
      {"a reply: parse error at line 1, column 4000008: syntax error while parsing value - invalid string: missing "
       "closing quote; last read: '\"xxx",
       [] { ReadShaped(R"({"a": ")" + std::string(4'000'000, 'x'), "a reply", {.members = {"a"}}); }},
      {"last read: '\"\uFFFD", [] { Data::Parse("{\"a\": \"\xff\xfe" + std::string(4'000'000, 'x'), "a reply"); },
       false},
      {"a reply: [\\nexception: FORGED\\x1b[2Jxxx",
       [&] {
         Data(Json::array({{{"name", hostile}}}), "a reply").Items()[0]["count"].Int();
       }},
      {"a reply: \\nexception: FORGED\\x1b[2Jxxx",
       [&] {
         Data(Json{{hostile, 1}}, "a reply").Members()[0].second.Text();
       }},
      {"\"\\nexception: FORGED\\x1b[2Jxxx", [&] { ReadAs<Ease>(Data(Json(hostile), "a reply")); }},
  };
  for (const auto& [found, read, cut] : cases) {
    const std::string complaint = ComplaintOf(read, found);
    if (complaint.empty()) continue;
    EXPECT_THAT(complaint, HasSubstr(found));
    if (cut) EXPECT_THAT(complaint, HasSubstr("… (cut: 4,000,"));
    EXPECT_LT(complaint.size(), 400u) << found;
    EXPECT_EQ(Log::Quote(complaint), complaint) << "one line of valid UTF-8";
  }
}

// Work that grew with the square of the size would take hours at this size, which is near that of the largest
// reply; read in linear time it takes a fraction of a second.
TEST(Json, TheCostliestShapesReadInLinearTime) {
  constexpr int kEmptyObjects = 3'000'000, kNames = 1'000'000;
  std::string empties = "[{}";
  for (int i = 1; i < kEmptyObjects; ++i) empties += ",{}";
  EXPECT_EQ(Data::Parse(empties + "]", "empties").Raw().size(), size_t{kEmptyObjects});
  std::string wide = "{";
  for (int i = 0; i < kNames; ++i) wide += fmt::format("{}\"{}\":0", i ? "," : "", i);
  const Data read = Data::Parse(wide + "}", "wide");
  EXPECT_EQ(read.Raw().size(), size_t{kNames});
  EXPECT_EQ(read.Members().back().first, std::to_string(kNames - 1));
}

// The indexed merge keeps the order and the meaning of the library's own: a null removes, an object merges, anything
// else replaces, and the nulls of a new object are left out of it.
TEST(Json, AMergePatchDoesWhatTheLibrarysDoes) {
  const std::pair<const char*, const char*> cases[] = {
      {R"({"a": 1, "b": 2, "c": 3})", R"({"b": null, "d": 4, "a": 5, "e": null})"},
      {R"({"a": {"x": 1, "y": [1]}, "b": 2})", R"({"a": {"x": null, "y": [null], "z": {"w": null, "v": 1}}, "b": {}})"},
      {R"({"a": {"x": 1}})", R"({"a": 2, "b": {"c": {"d": null}}})"},
      {R"([1, 2])", R"({"a": null, "b": 1})"},
      {R"({"a": 1})", R"([1])"},
      {R"({"a": 1, "b": 2})", R"({"a": null, "b": null})"},
  };
  for (const auto& [target, patch] : cases) {
    Json expected = Json::parse(target), merged = expected;
    expected.merge_patch(Json::parse(patch));
    MergePatch(merged, Json::parse(patch));
    EXPECT_EQ(merged.dump(), expected.dump()) << target << " with " << patch;
  }
}

}  // namespace
}  // namespace Engine

namespace Engine {
namespace {

// Names of 16 bytes that the standard library's unkeyed string hash gives one value, made by undoing its mixing of
// the second 8 bytes: what a stranger can do to any hash whose key is known.
std::vector<std::string> NamesOfOneStandardHash(int count) {
  constexpr uint64_t kMul = 0xc6a4a7935bd1e995ULL, kSeed = 0xc70f6907ULL;
  uint64_t inverse = kMul;
  for (int i = 0; i < 5; ++i) inverse *= 2 - kMul * inverse;
  const auto shiftMix = [](uint64_t v) { return v ^ (v >> 47); };
  std::vector<std::string> names;
  for (int i = 0; i < count; ++i) {
    const std::string first = fmt::format("k{:07}", i);
    uint64_t block = 0;
    std::memcpy(&block, first.data(), 8);
    const uint64_t afterFirst = ((kSeed ^ (16 * kMul)) ^ (shiftMix(block * kMul) * kMul)) * kMul;
    const uint64_t second = shiftMix((afterFirst ^ 0x5eed) * inverse) * inverse;  // so that the state becomes 0x5eed
    names.push_back(first + std::string(reinterpret_cast<const char*>(&second), 8));
  }
  return names;
}

TEST(PlaceIndex, NamesPickedToShareTheStandardHashAreStillFoundAtOnce) {
  constexpr int kNames = 4000;
  const auto names = NamesOfOneStandardHash(kNames);
  const std::hash<std::string> standard;
  if (standard(names[0]) != standard(names[1]) || standard(names[0]) != standard(names.back())) {
    GTEST_SKIP() << "this standard library hashes text otherwise";
  }
  int64_t comparisons = 0;
  const auto nameAt = [&](size_t place) -> const std::string& {
    ++comparisons;
    return names[place];
  };
  PlaceIndex<std::string> index;
  for (size_t i = 0; i < names.size(); ++i) ASSERT_EQ(index.FindOrAdd(names[i], i, nameAt), index.kNone);
  for (size_t i = 0; i < names.size(); ++i) ASSERT_EQ(index.Find(names[i], nameAt), i);
  EXPECT_LT(comparisons, 4 * kNames) << "one shared hash would make about " << int64_t{kNames} * kNames;
}

// Drawn from the system's randomness and not from the launch seed, which tests and replays fix. An index that was made
// before a start keeps the key that it was made with.
TEST(PlaceIndex, EachStartHashesNamesUnderAKeyOfItsOwn) {
  Testing::TestApp app([](AppOptions& options, Backends&) { options.seed = 7; });
  const std::vector<std::string> names = {"feathers", "inventorySaves", "GOLD_SKIN_ID"};
  const auto nameAt = [&](size_t place) -> const std::string& { return names[place]; };
  PlaceIndex<std::string> index;
  for (size_t i = 0; i < names.size(); ++i) index.FindOrAdd(names[i], i, nameAt);
  const KeyedTextHash first;
  app.Relaunch();
  const KeyedTextHash second;
  for (const std::string& name : names) EXPECT_NE(first(name), second(name)) << name;
  for (size_t i = 0; i < names.size(); ++i) EXPECT_EQ(index.Find(names[i], nameAt), i) << names[i];
}

}  // namespace
}  // namespace Engine
