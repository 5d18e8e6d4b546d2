#include <gmock/gmock.h>

#include <cstdio>
#include <future>
#include <thread>

#include "engine/core/workers.h"
#include "support/loopback_server.h"
#include "support/test_app.h"

namespace Testing {
namespace {

using testing::ElementsAre;

class Actor : public Component {
 public:
  std::vector<std::string> did;

  Routine Inner() {
    co_await NextFrame();
    did.push_back("inner");
  }
  Routine Outer() {
    did.push_back("begin");
    co_await Inner();
    did.push_back("outer");
  }
  Routine StopSelf(std::shared_ptr<int> held) {
    co_await NextFrame();
    StopAllRoutines();
    did.push_back("after stopping " + std::to_string(*held));
    co_await NextFrame();
    did.push_back("never");
  }
  Routine After(Wait wait, std::string what) {
    co_await wait;
    did.push_back(what);
  }
};

Task<int> Answer(double delay, bool fail) {
  co_await Seconds(delay);
  if (fail) throw std::runtime_error("no answer");
  co_return 42;
}

TEST(Routines, RunAtOnceAndResumeTheirCallerInTheSameFrame) {
  TestApp app;
  auto& actor = Make<Actor>();
  const RoutineHandle outer = actor.StartRoutine(actor.Outer());
  EXPECT_THAT(actor.did, ElementsAre("begin"));
  app.Step();
  EXPECT_THAT(actor.did, ElementsAre("begin", "inner", "outer"));
  EXPECT_FALSE(outer.Running());
}

TEST(Routines, OneThatStopsItselfRunsOnToItsNextWaitAndIsThenFreed) {
  TestApp app;
  auto& actor = Make<Actor>();
  const auto held = std::make_shared<int>(7);
  actor.StartRoutine(actor.StopSelf(held));
  app.Step(3);
  EXPECT_THAT(actor.did, ElementsAre("after stopping 7"));
  EXPECT_EQ(held.use_count(), 1);
}

TEST(Routines, StopWithTheirObjectButNotWithTheirComponent) {
  TestApp app;
  auto& disabled = Make<Actor>();
  auto& hidden = Make<Actor>();
  for (Actor* actor : {&disabled, &hidden}) actor->StartRoutine(actor->After(NextFrame(), "went on"));
  disabled.SetEnabled(false);
  hidden.SetActive(false);
  hidden.SetActive(true);
  app.Step();
  EXPECT_THAT(disabled.did, ElementsAre("went on"));
  EXPECT_THAT(hidden.did, ElementsAre());
}

TEST(Routines, OnlyRealTimeWaitsEndWhileTimeStandsStill) {
  TestApp app;
  auto& actor = Make<Actor>();
  Time::SetScale(0);
  actor.StartRoutine(actor.After(Seconds(0.5), "scaled"));
  actor.StartRoutine(actor.After(RealSeconds(0.5), "real"));
  app.Step(29);
  EXPECT_THAT(actor.did, ElementsAre());
  app.Step(60);
  EXPECT_THAT(actor.did, ElementsAre("real"));
  Time::SetScale(1);
  app.Step(30);
  EXPECT_THAT(actor.did, ElementsAre("real", "scaled"));
}

TEST(Tasks, CarryTheirResultOrTheirFailure) {
  TestApp app;
  app.log.ExpectError("no answer");
  const auto slow = Spawn(Answer(1, false)), failing = Spawn(Answer(0.5, true));
  const auto first = Spawn(WhenAny(slow, failing));
  const auto all = Spawn(WhenAll(std::vector{failing, slow}));
  Forget(Answer(0, true));
  app.RunFor(0.75);
  EXPECT_EQ(first.Result(), 1);
  EXPECT_FALSE(all.IsDone());
  app.RunFor(0.5);
  EXPECT_EQ(slow.Result(), 42);
  EXPECT_THROW(all.Result(), std::runtime_error);
  EXPECT_EQ(app.log.Count("no answer"), 1);
}

// Work on the worker ends on a later frame of the main thread, with its result or its failure, and in the order given.
// At quit, what has not begun is dropped and what is under way is asked to stop, so quitting waits for neither.
TEST(Workers, AnswerOnTheMainThreadAndAreLetGoAtQuit) {
  auto app = std::make_unique<TestApp>();
  std::promise<void> release;
  const auto released = release.get_future().share();
  const auto main = std::this_thread::get_id();
  const auto answer = Spawn(Workers::Run<std::thread::id>([released](const std::stop_token&) {
    released.wait();
    return std::this_thread::get_id();
  }));
  const auto failing =
      Spawn(Workers::Run<int>([](const std::stop_token&) -> int { throw std::runtime_error("it broke"); }));
  app->Step(3);
  EXPECT_FALSE(answer.IsDone()) << "frames go on while the worker is busy";
  release.set_value();
  ASSERT_TRUE(WaitInRealTime(*app, [&] { return failing.IsDone(); }));
  EXPECT_NE(answer.Result(), main);
  EXPECT_THROW(failing.Result(), std::runtime_error);

  std::promise<void> begun;
  std::atomic<bool> stopped = false, ranAfter = false;
  Forget(Workers::Run<int>([&](const std::stop_token& stop) {
    begun.set_value();
    for (int waited = 0; !stop.stop_requested() && waited < 10'000; ++waited) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    stopped = stop.stop_requested();
    return 0;
  }));
  Forget(Workers::Run<int>([&](const std::stop_token&) { return ranAfter = true, 0; }));
  begun.get_future().wait();
  app.reset();
  EXPECT_TRUE(stopped);
  EXPECT_FALSE(ranAfter);
}

Routine Awaiting(std::function<int(const std::stop_token&)> work) { co_await Workers::Run<int>(std::move(work)); }

// A routine stopped before quit takes its work with it: what has not begun is dropped, and what is under way is asked
// to stop. A job posted by itself that throws ends in the log, and the worker goes on.
TEST(Workers, GiveUpTheWorkOfAStoppedRoutineAndLogWhatAJobThrows) {
  TestApp app;
  app.log.ExpectError("it broke");
  auto& actor = Make<Actor>();
  std::promise<void> begun;
  std::atomic<bool> stopped = false, droppedRan = false, nextRan = false;
  const RoutineHandle underWay = actor.StartRoutine(Awaiting([&](const std::stop_token& stop) {
    begun.set_value();
    for (int waited = 0; !stop.stop_requested() && waited < 5'000; ++waited) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    stopped = stop.stop_requested();
    return 0;
  }));
  const RoutineHandle waiting =
      actor.StartRoutine(Awaiting([&](const std::stop_token&) { return droppedRan = true, 0; }));
  Workers::Post([](const std::stop_token&) { throw std::runtime_error("it broke"); });
  Workers::Post([&](const std::stop_token&) { nextRan = true; });
  begun.get_future().wait();
  waiting.Stop();
  underWay.Stop();
  ASSERT_TRUE(WaitInRealTime(app, [&] { return nextRan.load(); }));
  EXPECT_TRUE(stopped);
  EXPECT_FALSE(droppedRan);
  EXPECT_EQ(app.log.Count("it broke"), 1);
}

// A quit that comes as the worker ends its work, just before it waits for more, is not missed. Each quit is watched
// from a second thread: one that has not ended in five seconds never will, and ends the test program with a failure.
TEST(Workers, AQuitAsTheWorkEndsIsNeverMissed) {
  using Clock = std::chrono::steady_clock;
  constexpr int kQuits = 5'000;
  std::atomic<Clock::rep> quitBegan = 0;
  std::atomic<int> quits = 0;
  std::jthread watch([&](const std::stop_token& stop) {
    while (!stop.stop_requested()) {
      const Clock::rep began = quitBegan;
      if (began != 0 && Clock::now() - Clock::time_point(Clock::duration(began)) > std::chrono::seconds(5)) {
        std::fprintf(stderr, "FAILED: quit %d of %d has waited five seconds for the worker\n", quits + 1, kQuits);
        std::_Exit(1);
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  });
  for (int quit = 0; quit < kQuits; quits = ++quit) {
    // The work lets the quit begin, and ends a little later each time, so that some of its ends meet the quit's stop.
    std::atomic<bool> ended = false;
    Workers::Post([&ended, steps = quit % 500](const std::stop_token&) {
      ended = true;
      for (std::atomic<int> step = 0; step.fetch_add(1, std::memory_order_relaxed) < steps;) {
      }
    });
    while (!ended) {
    }
    quitBegan = Clock::now().time_since_epoch().count();
    ResetAppLocals();
    quitBegan = 0;
  }
}

TEST(Events, CallASnapshotAndSkipListenersWhoseOwnerIsGone) {
  Event<int> event;
  std::string heard;
  Tracked stays;
  auto goes = std::make_unique<Tracked>();
  event.Add(&stays, [&, word = std::string("a word too long to be stored in place")](int) {
    event.Clear();
    goes.reset();
    heard += word.front();
  });
  event.Add(goes.get(), [&](int) { heard += "b"; });
  event.Add(&stays, [&](int n) { heard += std::to_string(n); });
  event.Invoke(1);
  event.Invoke(2);
  EXPECT_EQ(heard, "a1");
}

TEST(InputEvents, APressReachesExactlyOneFixedStepAndAQuickTapShowsBothPhases) {
  struct Reader : Component {
    int presses = 0, beginnings = 0;
    std::vector<TouchPhase> phases;
    void OnFixedStep() override {
      presses += Input::KeyDown(Key::Up);
      for (const Touch& touch : Input::Touches()) beginnings += touch.phase == TouchPhase::Began;
    }
    void OnFrame() override {
      for (const Touch& touch : Input::Touches()) phases.push_back(touch.phase);
    }
  };
  for (const double frameSeconds : {0.004, 0.1}) {
    TestApp app;
    app.Clock().frameSeconds = frameSeconds;
    const auto& reader = Make<Reader>();
    app.Press(Key::Up);
    app.Tap({10, 10});
    app.RunFor(0.3);
    EXPECT_EQ(reader.presses, 1);
    EXPECT_EQ(reader.beginnings, 1);
    EXPECT_THAT(reader.phases, ElementsAre(TouchPhase::Began, TouchPhase::Ended));
  }
}

}  // namespace
}  // namespace Testing
