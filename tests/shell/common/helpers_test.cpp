/*
 * Pins down the edge cases of small shared helpers: which singleton survives, how layer masks are
 * read, shuffling, random texts and cached integers. The singleton test works through scene loads
 * and needs a step after each before it checks what was destroyed. The other tests call the
 * helpers directly and compare results.
 */
#include "shell/common/helpers.h"

#include <gmock/gmock.h>

#include <set>

#include "engine/storage/preferences.h"
#include "shell/common/singleton.h"
#include "support/test_app.h"

namespace Testing {
namespace {

using namespace Uvro;

struct Keeper : SingletonPattern<Keeper> {};

TEST(SingletonPattern, TheNewestWinsAndTakesTheOlderOnesObjectWithIt) {
  TestApp app;
  Types::Register<Keeper>();
  // This one outlasts the single-mode load below because of its flag, yet it still gives way when
  // newer keepers arrive.
  const Ref<SceneObject> kept = app.Load(R"([{"name": "kept", "Keeper": {"dontDestroyOnLoad": true}}])");
  Scenes::LoadNow("Next", {}, LoadMode::Single);
  app.Step();
  ASSERT_TRUE(kept) << "it was to outlast its scene";

  const Ref<SceneObject> first = app.Load(R"([{"name": "first", "Keeper": {}}])");
  const Ref<SceneObject> second = app.Load(R"([{"name": "second", "Keeper": {}}])");
  // The newest is the instance at once, but the older objects are only gone after the next step.
  EXPECT_EQ(Keeper::Instance.Get(), second->Get<Keeper>());
  app.Step();
  EXPECT_FALSE(kept);
  EXPECT_FALSE(first);
  ASSERT_TRUE(second);
  Scenes::LoadNow("Last", {}, LoadMode::Single);
  app.Step();
  EXPECT_FALSE(second) << "it was not to outlast its scene";
}

TEST(Extensions, CheckLayerWrapsTheIndexAndNeverAnswersForTheSignBit) {
  // The index is taken modulo 32, so 37 asks for bit 5 and 63 for bit 31, which answers false even
  // when it is set.
  const struct {
    uint32_t mask;
    int layer;
    bool answer;
  } cases[] = {{~0u, 0, true},          {~0u, 30, true},     {~0u, 31, false},    {~0u, 63, false},
               {1u << 5, 5, true},      {1u << 5, 37, true}, {1u << 5, 4, false}, {1u << 31, 31, false},
               {0x7FFFFFFFu, 30, true}, {0, 0, false}};
  for (const auto& [mask, layer, answer] : cases) {
    EXPECT_EQ(Extensions::CheckLayer({mask}, layer), answer) << std::hex << mask << " " << std::dec << layer;
  }
}

TEST(Extensions, ShuffleReachesEveryOrderAndLeavesShortArraysAlone) {
  TestApp app;
  std::set<std::vector<int>> seen;
  // With six equally likely orders, 600 rounds make missing one practically impossible.
  for (int round = 0; round < 600; ++round) {
    std::vector<int> items{1, 2, 3};
    Extensions::Shuffle(items);
    seen.insert(items);
  }
  EXPECT_EQ(seen.size(), 6u);

  std::vector<int> one{7}, none;
  Extensions::Shuffle(one);
  Extensions::Shuffle(none);
  EXPECT_EQ(one, std::vector<int>{7});
  EXPECT_TRUE(none.empty());
}

TEST(Helpers, RandomTextsAreEightLettersOrDigitsAndACachedIntWritesNothing) {
  TestApp app;
  const std::string a = Helpers::RandomString(), b = Helpers::RandomString();
  EXPECT_NE(a, b);
  for (const std::string& text : {a, b}) {
    EXPECT_THAT(text, testing::MatchesRegex("[A-Za-z0-9]{8}"));
  }

  EXPECT_EQ(Helpers::LoadCachedInt("NEVER_WRITTEN", 42), 42);
  EXPECT_FALSE(Preferences::HasKey("NEVER_WRITTEN"));
  // A stored 0 must win over the default, so what counts is that the key exists and not its value.
  Preferences::SetInt("NEVER_WRITTEN", 0);
  EXPECT_EQ(Helpers::LoadCachedInt("NEVER_WRITTEN", 42), 0);
}

}  // namespace
}  // namespace Testing
