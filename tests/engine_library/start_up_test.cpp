/*
 * Follows an app from its start onwards: the initialisation queue, the declared systems, sessions,
 * the connectivity probe, server time and the country lookup, with the collection helpers at the
 * end. Start-up tests append to a Trace, + when something begins and - when it ends, and compare
 * the whole trace, so a wrong order or a second start shows. Time moves as the tests step or run
 * the app, and tests of web services set the replies in a ServicesApp before the request goes out.
 */
#include <gmock/gmock.h>

#include <list>
#include <set>

#include "engine/core/dates.h"
#include "engine/storage/preferences.h"
#include "engine_library/app_lifecycle_handler.h"
#include "engine_library/collection_extensions.h"
#include "engine_library/internet_checker.h"
#include "engine_library/locale.h"
#include "engine_library/session_monitor.h"
#include "engine_library/systems.h"
#include "engine_library/trusted_clock.h"
#include "support/services_app.h"

namespace Testing {
namespace {

using namespace BrondelEngine;
using namespace std::chrono_literals;
using testing::ElementsAre;
using testing::UnorderedElementsAre;
using Trace = std::vector<std::string>;

// The pause gets a frame of its own before the return, so that handlers see both changes; the
// frames after it let work begun on the return finish.
void GoAwayAndComeBack(TestApp& app) {
  App::SetPaused(true);
  app.Step();
  App::SetPaused(false);
  app.Step(3);
}

// Runs the app until the task is done, since a task that waits for frames gets no further while
// nothing steps the app.
template <class T>
T Finish(TestApp& app, Task<T> task) {
  const Future<T> result = Spawn(std::move(task));
  EXPECT_TRUE(app.RunUntil([&] { return result.IsDone(); }));
  return result.Result();
}

// Takes two frames to start.
struct SlowStarter : InitializationObject {
  Trace* trace = nullptr;
  bool fails = false;

  Task<> Initialize() override {
    trace->push_back("+" + Object().name);
    co_await NextFrame();
    // Thrown after the first frame, so a failing starter leaves its + in the trace without a -.
    if (fails) throw std::runtime_error("broken start");
    trace->push_back("-" + Object().name);
  }
};

class Queue : public testing::Test {
 protected:
  SlowStarter& Add(std::string name) {
    auto& starter = Make<SlowStarter>(std::move(name));
    starter.trace = &trace;
    return starter;
  }
  // The listener is set up after the test has added its components. Ten frames are enough for
  // several starters, which take two each.
  void Run() {
    InitialisationQueueCreator::SetupSceneListener();
    app.Step(10);
  }

  TestApp app;
  Trace trace;
};

TEST_F(Queue, StartsOneAtATimeAfterDependenciesAndElseInCreationOrder) {
  SlowStarter &a = Add("a"), &b = Add("b"), &c = Add("c"), &done = Add("done"), &hidden = Add("hidden");
  // Puts c first among the siblings, yet b still starts before it: what counts is the order of
  // creation. Only a, made before both, is held back, as it waits for c.
  c.Object().SetSiblingIndex(0);
  done.SetState(InitializableState::Finished);
  hidden.SetActive(false);
  // The repeated c starts once, and done counts as met because it is finished. The inactive one
  // and the null are logged and passed over, so a still starts.
  a._dependencies = {c, c, done, hidden, nullptr};
  Run();
  EXPECT_THAT(trace, ElementsAre("+b", "-b", "+c", "-c", "+a", "-a"));
  EXPECT_EQ(b.State(), InitializableState::Finished);
  EXPECT_EQ(app.log.Count("Missing dependency 'hidden' for 'a'. Skipping."), 1);
  EXPECT_EQ(app.log.Count("Skipping a null dependency for 'a'."), 1);

  app.Load(R"([{"name": "later"}])");
  EXPECT_EQ(FindComponents<InitializationQueue>().size(), 1u);
}

TEST_F(Queue, ACycleStartsNothing) {
  SlowStarter &a = Add("a"), &b = Add("b");
  Add("bystander");
  a._dependencies = {b};
  b._dependencies = {a};
  app.log.ExpectError("A cycle was detected");
  Run();
  // Even the bystander, which is no part of the cycle, is not started.
  EXPECT_TRUE(trace.empty());
}

TEST_F(Queue, AFailureEndsTheRunButADestroyedComponentDoesNot) {
  SlowStarter &gone = Add("gone"), &broken = Add("broken");
  Add("last");
  broken.fails = true;
  app.log.ExpectError("broken start");
  InitialisationQueueCreator::SetupSceneListener();
  // By now gone has begun and is waiting for its next frame, so its + is in the trace and its -
  // will not come. The queue moves on to broken, whose exception ends the run before last.
  gone.Object().DestroyNow();
  app.Step(10);
  EXPECT_THAT(trace, ElementsAre("+gone", "+broken"));
  EXPECT_EQ(broken.State(), InitializableState::Initialising);
}

// The name is taken by value because the coroutine uses it again after a frame, when a reference
// to the caller's string might be dead.
Task<> StartSystem(Trace* trace, std::string name) {
  trace->push_back("+" + name);
  co_await NextFrame();
  trace->push_back("-" + name);
}

TEST(Systems, EnabledOnesStartOnceInTheirOrder) {
  TestApp app;
  Trace trace;
  for (const auto& [name, order] : {std::pair("late", 325), {"off", 1}, {"early", 10}, {"equal", 10}}) {
    BrondelSystems::Declare({name, order, std::bind_front(StartSystem, &trace, name)});
  }
  auto& systems = Make<BrondelSystems>();
  // The list switches systems on but does not order them: early and equal share order 10 and start
  // as declared. The unknown name is removed, and the repeated late stays in the list but starts
  // once.
  systems.systemToggleDict = {"equal", "late", "unknown", "early", "late"};
  Finish(app, systems.Initialize());
  Finish(app, systems.Initialize());
  EXPECT_THAT(trace, ElementsAre("+early", "-early", "+equal", "-equal", "+late", "-late"));
  EXPECT_THAT(systems.systemToggleDict, ElementsAre("equal", "late", "early", "late"));
  EXPECT_EQ(systems.initializationOrderList.at(1), "10 → early");
}

struct Registered : Tracked {
  static inline int resets = 0;
  static void ResetStatics() { ++resets; }
};

TEST(Systems, TheRegistryKeepsTheFirstAndResetsAtTheEnd) {
  TestApp app;
  Registered first, second;
  // The counter is static and outlives a test, so it is set back before use. Registering the type
  // twice must still give one reset at the end.
  Registered::resets = 0;
  SystemRegistry::Register(&first);
  SystemRegistry::Register(&second);
  // The registry holds first, so taking out second must leave it in place.
  SystemRegistry::Unregister(&second);
  EXPECT_EQ(SystemRegistry::Get<Registered>(), &first);
  SystemRegistry::Unregister(&first);
  EXPECT_EQ(SystemRegistry::Get<Registered>(), nullptr);
  SystemRegistry::RegisterForStaticReset<Registered>();
  SystemRegistry::RegisterForStaticReset<Registered>();
  app.Quit();
  EXPECT_EQ(Registered::resets, 1);
}

TEST(Sessions, GoingAwayEndsOneAndItsTimeOutlastsTheLaunch) {
  TestApp app([](AppOptions& options, Backends&) { Uvro::AddStartUpHooks(options); });
  Make<AppLifecycleHandler>();
  Trace trace;
  AppLifecycleHandler::OnAppPaused().Add(nullptr, [&] { trace.push_back("paused"); });
  BrondelSessionMonitor::OnSessionBegin().Add(nullptr, [&] { trace.push_back("begin"); });
  BrondelSessionMonitor::OnSessionEnd().Add(
      nullptr, [&](float length, float total) { trace.push_back(fmt::format("{:.0f} of {:.0f}", length, total)); });
  const UtcTime installed = BrondelSessionMonitor::InstallDateUtc();
  EXPECT_TRUE(BrondelSessionMonitor::IsfirstLaunch());

  app.RunFor(3);
  EXPECT_NEAR(BrondelSessionMonitor::CumulativeSessionTime(), 3, 0.1);
  GoAwayAndComeBack(app);
  app.RunFor(2);
  App::SetPaused(true);
  app.Step();
  app.Relaunch();
  // The second session lasts 2 seconds and brings the total to 3 + 2 = 5. It ended with the pause,
  // so the relaunch does not report it again.
  EXPECT_THAT(trace, ElementsAre("paused", "3 of 3", "begin", "paused", "2 of 5"));
  EXPECT_NEAR(BrondelSessionMonitor::CumulativeSessionTime(), 5, 0.2);
  EXPECT_FALSE(BrondelSessionMonitor::IsfirstLaunch());
  EXPECT_EQ(BrondelSessionMonitor::InstallDateUtc(), installed);

  Preferences::SetString("BrnSesMon_InstallDateUtc", "yesterday");
  app.Relaunch();
  // An install date that cannot be read counts as none, which makes this a first launch.
  EXPECT_TRUE(BrondelSessionMonitor::IsfirstLaunch());
}

TEST(Connectivity, ProbesEveryTenSecondsOfGameTimeAndLogsOnlyChanges) {
  ServicesApp services;
  TestApp& app = services.app;
  BrondelInternetChecker::Init();
  EXPECT_FALSE(BrondelInternetChecker::IsConnected());
  app.RunFor(11);
  EXPECT_TRUE(BrondelInternetChecker::IsConnected());
  Time::SetScale(0);
  app.RunFor(20);
  // Eleven seconds hold the probe at the start and the one after ten. The 20 seconds at scale 0
  // add none, as game time stands still.
  ASSERT_EQ(services.Requests("/generate_204").size(), 2u);
  EXPECT_EQ(services.Requests("/generate_204")[0].timeoutSeconds, 5);

  Time::SetScale(10);
  services.Answer("/generate_204", WebReply::Failed("too slow"));
  // Three seconds at scale 10 are 30 of game time, enough for several failed probes, but the
  // failure is logged once.
  app.RunFor(3);
  EXPECT_FALSE(BrondelInternetChecker::IsConnected());
  EXPECT_EQ(app.log.Count("Internet check failed: too slow"), 1);
  EXPECT_EQ(app.log.Count("restored"), 1);

  app.WriteContent("resources/ProjectSettings.json", R"({"extensions": [
      {"type": "GeneralSettingsExtension", "projectCode": "p", "enableInternetCheck": false},
      {"type": "GeneralSettingsExtension"}]})");
  services.ForgetRequests();
  app.Relaunch();
  app.RunFor(1);
  EXPECT_TRUE(services.Requests("/generate_204").empty());
}

TEST(TrustedClock, FollowsTheServerUntilARequestFails) {
  ServicesApp services;
  TestApp& app = services.app;
  app.Step(3);
  const auto isOnServerTime = [] { return Dates::ToRoundTrip(BrondelTime::GetTimeUtc()).starts_with("1994"); };

  services.Answer("/", WebReply{200, {{"Date", "Tue, 15 Nov 1994 08:12:31 GMT"}}});
  app.Clock().frameSeconds = 0.4;
  EXPECT_TRUE(Finish(app, BrondelTime::SyncServerTimeAsync()));
  // The reply takes one frame of 0.4 seconds. Half of that is added to the server's 31 seconds,
  // hence 31.2.
  EXPECT_LT(std::chrono::abs(BrondelTime::GetTimeUtc() - *Dates::ParseRoundTrip("1994-11-15T08:12:31.2Z")), 1ms);

  app.log.ExpectError("Date header missing from response.");
  services.Answer("/", WebReply{200});
  GoAwayAndComeBack(app);
  // A reply without the header is logged and the earlier server time stays in use; the unreadable
  // date below drops it for the device's own clock.
  EXPECT_TRUE(isOnServerTime());

  app.log.ExpectError("Exception during time sync");
  services.Answer("/", WebReply{200, {{"Date", "soon"}}});
  GoAwayAndComeBack(app);
  EXPECT_EQ(BrondelTime::GetTimeUtc(), Time::UtcNow());
}

// Stays in Initializing even after Start(), which forces the caller into its time-out. The running
// flag then tells whether the caller stopped the service.
struct StuckLocation : LocationService {
  bool running = false;
  bool IsEnabledByUser() const override { return true; }
  void Start() override { running = true; }
  void Stop() override { running = false; }
  Status CurrentStatus() const override { return Status::Initializing; }
};

TEST(Locale, FallsBackFromTheWebToTheDeviceToTheLanguage) {
  ServicesApp services(Failing("/json"));
  TestApp& app = services.app;
  // No frame has run yet, so the language is all there is to go by. After the web lookup has
  // failed, the device's region gives US.
  EXPECT_EQ(BrondelLocale::CountryCode(), "en");
  app.Step(5);
  EXPECT_EQ(BrondelLocale::CountryCode(), "US");
  EXPECT_EQ(app.log.Count("Country=US, Language=en-US, Success=False"), 1);

  // White space around the answer is cut off, and a page in place of a country code gives an empty
  // country.
  for (const auto& [answer, country] : TextPairs{{" NZ\n", "NZ"}, {"<html>", ""}}) {
    services.Answer("/country", WebReply{200, {}, answer});
    EXPECT_EQ(Finish(app, BrondelLocale::GetExactLocationAsync()).CountryCode, country);
  }

  Web::AssumeReachable(false);
  services.ForgetRequests();
  EXPECT_EQ(Finish(app, BrondelLocale::GetExactLocationAsync()).Error,
            "Location services are disabled on this device.");
  // The reference is to the pointer held by the back ends, so the check below looks at the very
  // service that the lookup used.
  auto& location = Application::Current().GetBackends().location = std::make_unique<StuckLocation>();
  EXPECT_EQ(Finish(app, BrondelLocale::GetExactLocationAsync()).Error, "Timed out initializing GPS.");
  EXPECT_FALSE(static_cast<StuckLocation&>(*location).running);
  EXPECT_TRUE(services.Requests("/country").empty());
}

TEST(CollectionExtensions, ListsLoseTheFirstOccurrenceAndArraysAll) {
  using namespace ListExtensions;
  std::vector<int> list = {1, 2, 1};
  EXPECT_FALSE(SafeAdd(list, 2));
  EXPECT_FALSE(SafeRemove(list, 9));
  // Copies the list while it is still {1, 2, 1}. The list then loses its first 1 and keeps {2, 1};
  // removing 1 from the array gives a new one with just the 2.
  const SharedArray<int> array = std::make_shared<const std::vector<int>>(list);
  EXPECT_TRUE(SafeRemove(list, 1));
  EXPECT_THAT(list, ElementsAre(2, 1));
  EXPECT_THAT(*SafeRemove(array, 1), ElementsAre(2));
  // The 2 is already there, so the same array comes back and no copy is made; the comparison is of
  // pointers.
  EXPECT_EQ(SafeAdd(array, 2), array);
  EXPECT_THAT(*SafeAdd(SharedArray<int>(), 5), ElementsAre(5));
  std::set<int> set;
  EXPECT_TRUE(SafeAdd(set, 1) && !SafeAdd(set, 1) && SafeRemove(set, 1) && IsNullOrEmpty(&set));
  EXPECT_THROW(GetRandom(SharedArray<int>()), std::logic_error);
  EXPECT_THROW(Swap(list, 0, 2), std::out_of_range);
}

TEST(CollectionExtensions, RandomPicksAndShufflesReachEveryOutcome) {
  TestApp app;
  std::set<int> fromList, fromSequence, firstInQueue;
  // With three values and 200 rounds, the chance that one of them fails to turn up is far below
  // one in a billion.
  for (int round = 0; round < 200; ++round) {
    fromList.insert(EnumerableExtensions::Random(std::vector{1, 2, 3}));
    fromSequence.insert(EnumerableExtensions::Random(std::list{1, 2, 3}));
    std::queue<int> queue(std::deque{1, 2, 3});
    ListExtensions::Shuffle(queue);
    ASSERT_EQ(queue.size(), 3u);
    firstInQueue.insert(queue.front());
  }
  for (const auto& seen : {fromList, fromSequence, firstInQueue}) EXPECT_THAT(seen, UnorderedElementsAre(1, 2, 3));
  EXPECT_THROW(EnumerableExtensions::Random(std::list<int>()), std::logic_error);
}

TEST(CollectionExtensions, AnEnumeratorIsWalkedOnce) {
  struct {
    int at = 0;
    bool MoveNext() { return ++at <= 3; }
    int Current() const { return at; }
  } counter;
  const auto sequence = EnumeratorExtensions::ToEnumerable(counter);
  EXPECT_THAT(ListExtensions::Clone(sequence), ElementsAre(1, 2, 3));
  // Both walks share one counter. The first leaves it at 4, so the second moves to 5 and ends at
  // once.
  EXPECT_THAT(ListExtensions::Clone(sequence), ElementsAre());
}

}  // namespace
}  // namespace Testing
