/*
 * Puts object pools, singletons, the asset registry, quality presets, app tracking and two
 * collections through their edge cases. Tests that need scenes, frames or a device build a TestApp
 * first, add objects through app.Load() or Make(), and step the app so that deferred work shows.
 * An error that a test provokes is announced with ExpectError() before the call that logs it.
 */
#include "engine/render/graphics.h"
#include "engine_library/collection_extensions.h"
#include "engine_library/collections/safe_list.h"
#include "engine_library/collections/serializable.h"
#include "engine_library/device/app_quality_control.h"
#include "engine_library/device/device_info.h"
#include "engine_library/objects/object_pools.h"
#include "engine_library/objects/singletons.h"
#include "engine_library/privacy/app_tracking.h"
#include "engine_library/systems.h"
#include "support/test_app.h"

namespace Testing {
namespace {

using namespace BrondelEngine;

struct Spark : Component, IPoolable {
  // Takes one mark per callback: + for a spawn, - for a despawn, ? if the object was inactive at
  // that moment. The string thus proves the order and that OnDespawned() runs before the object is
  // switched off.
  std::string heard;
  void OnSpawned() override { heard += Object().ActiveSelf() ? "+" : "?"; }
  void OnDespawned() override { heard += Object().ActiveSelf() ? "-" : "?"; }
};
struct Newest : BrondelSingleton<Newest> {};
struct First : BrondelPersistentSingleton<First> {};

TEST(ObjectPools, ReuseInstancesUpToTheirLimit) {
  TestApp app;
  Types::Register<Spark>();
  app.WriteContent("spark.json", R"({"name": "Spark", "Spark": {}})");
  // Three of the four items are turned down with a log line each: one has no key, one no template,
  // and the last repeats a key. The third makes the pool, and its prewarming puts two instances
  // under the holder.
  SceneObject& holder = app.Load(R"([{"name": "Pools", "BrondelObjectPool": {"initialization": 1, "poolItems": [
    {"template": "spark"}, {"key": "none"},
    {"key": "spark", "template": "spark", "defaultSize": 2, "maxSize": 2, "prewarm": true},
    {"key": "spark", "template": "spark", "prewarm": true}]}}])");
  auto& pools = *holder.Get<BrondelObjectPool>();
  EXPECT_EQ(app.log.Count("[BrondelObjectPool]  "), 3);
  ASSERT_EQ(holder.ChildCount(), 2);
  EXPECT_EQ(holder.Child(0).name, "Spark (pooled)");

  SceneObject& spark = *pools.Spawn("spark", Vec3(1, 2, 3), {}, &SceneObject::Create("Elsewhere"));
  EXPECT_EQ(spark.Position(), Vec3(1, 2, 3));
  pools.Despawn(spark);
  EXPECT_THROW(pools.Despawn(spark), std::logic_error);
  // The first +- comes from prewarming, the second from the Spawn() and Despawn() above; the
  // refused second Despawn() adds nothing.
  EXPECT_EQ(spark.Get<Spark>()->heard, "+-+-");
  EXPECT_TRUE(spark.Parent() == &holder && !spark.ActiveSelf() && spark.LocalPosition() == Vec3());

  spark.DestroyNow();
  // The braced list is built before the loop starts, so three instances are out at once. With
  // maxSize 2, two of them go back to the holder.
  for (SceneObject* taken : {pools.Spawn("spark"), pools.Spawn("spark"), pools.Spawn("spark")}) pools.Despawn(*taken);
  const Ref<SceneObject> stranger = SceneObject::Create("Stranger");
  pools.Despawn(*stranger);
  app.Step();
  EXPECT_EQ(holder.ChildCount(), 2);
  EXPECT_FALSE(stranger);
  app.log.ExpectError("No pool registered with key none");
  EXPECT_EQ(pools.Spawn("none"), nullptr);
}

TEST(Singletons, TheNewestOrTheFirstWins) {
  TestApp app;
  // Made with no step between them, a and b both stay and a answers as the instance; c, made a
  // step later, displaces both.
  const Ref<Newest> a = Make<Newest>(), b = Make<Newest>();
  EXPECT_EQ(First::TryGetInstance(), nullptr);
  const Ref<First> first = First::Instance(), second = Make<First>();
  app.Step();
  EXPECT_TRUE(b && a.Get() == &Newest::Instance());
  const Ref<Newest> c = Make<Newest>();
  app.Step();
  EXPECT_TRUE(!a && !b && c.Get() == &Newest::Instance());

  Scenes::LoadNow("Next", {}, LoadMode::Single);
  app.Step();
  EXPECT_FALSE(second);
  EXPECT_EQ(first->Object().name, "First Auto-Generated");
}

TEST(AssetRegistry, FindsTheFirstAssetOfExactlyThatType) {
  TestApp app;
  EXPECT_FALSE(AssetRegistry::Get<GeneralSettingsExtension>());
  app.Load(R"([{"name": "Assets", "AssetRegistry": {"references": [null,
    {"type": "GeneralSettingsExtension", "projectCode": "a"}, {"type": "GeneralSettingsExtension"}]}}])");
  EXPECT_EQ(AssetRegistry::Get<GeneralSettingsExtension>()->projectCode, "a");
  app.log.ExpectError("No reference found for type 'IProjectSettingsExtension'.");
  EXPECT_FALSE(AssetRegistry::Get<IProjectSettingsExtension>());
}

TEST(Quality, FollowsTheDeviceScore) {
  using enum AppQualityControl::Preset;
  TestApp app;
  auto& control = Make<AppQualityControl>();
  ASSERT_EQ(Graphics::Device().memoryMegabytes, 512);
  // The cases sit in pairs around a limit: 294 is Low and 300 Medium, 599 Medium and 600 High, 899
  // High and 900 Ultra, so a limit belongs to the upper preset.
  const std::tuple<int, int, int, AppQualityControl::Preset> cases[] = {{1, 548, 294, Low},     {1, 650, 300, Medium},
                                                                        {6, 2098, 599, Medium}, {6, 2100, 600, High},
                                                                        {8, 3597, 899, High},   {8, 3600, 900, Ultra}};
  for (const auto& [processors, memory, score, preset] : cases) {
    app.Desktop().system.processorCount = processors;
    app.Desktop().system.memoryMegabytes = memory;
    DeviceInfo::Initialise();
    control.SelectPresetFromDevice();
    EXPECT_EQ(DeviceInfo::OverallScore(), score);
    EXPECT_EQ(control.options.preset, preset) << score;
  }

  app.RunFor(1);
  control.options.fixedDeltaTime = 0.01f;
  Spawn(control.Initialize()).Result();
  app.RunFor(1);
  // One second at the earlier step length gave 50 fixed steps, and one second at 0.01 gives 100.
  EXPECT_EQ(Time::FixedStepCount(), 150);
  EXPECT_EQ(Time::TargetFrameRate(), 120);
  EXPECT_EQ(SystemRegistry::Get<AppQualityControl>(), &control);
  control.SetPreset(Low);
  control.DecreaseQuality();
  EXPECT_EQ(DeviceInfo::QualityLevel(), 5) << "at the bottom, nothing is applied";
  control.IncreaseQuality();
  EXPECT_EQ(DeviceInfo::QualityLevel(), 1);
}

TEST(Tracking, IsUnsupportedOnceRequested) {
  using Tracking = Privacy::BrondelAppTracking;
  TestApp app;
  EXPECT_FALSE(Tracking::HasRequested());
  EXPECT_EQ(Spawn(Tracking::RequestAsync()).Result(), Tracking::TrackingStatus::Unsupported);
  EXPECT_TRUE(Tracking::HasRequested() && Tracking::Status() == Tracking::TrackingStatus::Unsupported);
}

TEST(SafeList, KnowsItsLoopsHoweverTheyEnd) {
  const auto inner = std::make_shared<std::vector<int>>(2, 7);
  SafeList<int> list(inner);
  for (const int item : list) {
    for (const int other : list) EXPECT_EQ(other, item);
    // The inner loop is over but the outer one still runs. A plain flag, cleared by the inner
    // loop, would let this removal through.
    EXPECT_FALSE(ListExtensions::SafeRemove(&list, item));
    break;
  }
  // The break has ended the loop, so the removal works now and leaves {7}. The next loop throws
  // but its Add() stays, giving {7, 7}; Insert() at 2, the end, then makes {7, 7, 9}.
  EXPECT_TRUE(ListExtensions::SafeRemove(&list, 7));
  EXPECT_THROW(for (const int item : list) list.Add(item), std::logic_error);
  EXPECT_FALSE(list.IsEnumerating());
  list.Insert(2, 9);
  EXPECT_THROW(list.RemoveAt(3), std::out_of_range);
  EXPECT_EQ(*inner, (std::vector{7, 7, 9}));
  EXPECT_EQ(list.Find([](int item) { return item > 9; }), 0);
}

TEST(SerializableDictionary, IsReadFromPairsWhichTheTableEdits) {
  using Dictionary = SerializableDictionary<int, int>;
  auto dictionary = ReadAs<Dictionary>(Data::Parse(R"([{"Key": 1, "Value": 5}, {"Key": 1, "Value": 6}])", "test"));
  EXPECT_TRUE(dictionary.size() == 1 && dictionary[1] == 5 && dictionary._serializedList.empty());

  dictionary._serializedList = {{1, 1}, {2, 2}, {1, 3}};
  DictionaryLookupTable table(dictionary);
  table.RecalculateOccurences();
  EXPECT_EQ(table.GetOccurences(1), (std::vector{0, 2}));
  EXPECT_TRUE(table.GetOccurences("no number").empty());
  table.RemoveDuplicates();
  table.RemoveKey(2);
  EXPECT_EQ(dictionary._serializedList, (decltype(dictionary._serializedList){{1, 1}}));

  SerializableDictionary<Ref<Tracked>, int> byObject;
  // The temporary object dies at the end of this statement, so the first key is a dead reference.
  // RemoveDuplicates() drops that entry and keeps the one with the null key.
  byObject._serializedList = {{std::make_unique<Tracked>().get(), 1}, {nullptr, 2}};
  DictionaryLookupTable(byObject).RemoveDuplicates();
  EXPECT_TRUE(byObject._serializedList.size() == 1 && byObject._serializedList[0].Value == 2);
}

}  // namespace
}  // namespace Testing
