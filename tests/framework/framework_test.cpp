/*
 * Drives a state machine, two message boards, an easing routine and a language manager by hand,
 * and compares what they did with exact expectations. For the state machine the evidence is a
 * journal: the probe states and the slow transition write a line at each callback, and a test
 * takes the lines out to compare them in order. The fixture registers the states and discards the
 * lines of its own start, so a test begins in state A with an empty journal.
 */
#include <gmock/gmock.h>

#include "engine/storage/preferences.h"
#include "framework/blackboard.h"
#include "framework/localization_manager.h"
#include "framework/menus.h"
#include "framework/messenger.h"
#include "framework/routines.h"
#include "support/test_app.h"

namespace Testing {
namespace {

using namespace DravelEngine;
using testing::ElementsAre;
using testing::FloatEq;

struct Journal : std::vector<std::string> {};

void Note(std::string what) { AppLocal<Journal>().push_back(std::move(what)); }
// Reading also empties the journal, so two checks in one test see separate stretches of it.
std::vector<std::string> TakeJournal() { return std::exchange(AppLocal<Journal>(), {}); }

struct Probe : PCState {
  Action onEnter, onExecute;
  void Initialize() override { Note(Id() + " init"); }
  void OnEnter() override {
    // A state entered without an int parameter is noted as "enter 0", the same as one that was
    // given 0.
    Note(fmt::format("{} enter {}", Id(), FindParameter<int>().value_or(0)));
    if (onEnter) onEnter();
  }
  void OnExecute() override {
    Note(Id() + " step");
    if (onExecute) onExecute();
  }
  void OnExit() override { Note(Id() + " exit"); }
  void SetBacktracking(PCState* old) override { Note(Id() + " from " + old->Id()); }
};

struct SlowTransition : PCTransition {
  void Initialize() override { Note("fade init"); }
  Routine BeforeExit() override {
    Note("fade out");
    // Suspends the change until the next frame, so ChangeState returns while it is still under way
    // and further requests can arrive in the middle.
    co_await NextFrame();
  }
  Routine AfterEnter() override {
    Note("fade in");
    // There is no co_await here, so this is a plain function that returns an empty routine and
    // adds no frame of waiting.
    return {};
  }
};

struct Host : MenusController {
  void InitializeMachine() override {
    for (const char* id : {"A", "B", "C", "X", "Y"}) AddState<Probe>(id);
    // Both transitions share one object, so "fade init" is noted at its first use and not again
    // when C goes to B.
    const auto fade = std::make_shared<SlowTransition>();
    AddTransition("A", "B", fade);
    AddTransition("C", "B", fade);
    SetInitialState("A");
  }
  // The id must be a registered one, since the result of FindState is dereferenced unchecked. A
  // state that is not a Probe throws std::bad_cast.
  Probe& operator[](const char* id) { return dynamic_cast<Probe&>(*FindState(id)); }
};

class StateMachine : public testing::Test {
 protected:
  StateMachine() {
    app.Step(2);
    TakeJournal();
  }
  TestApp app;
  // Must stay below app: members are built in the order of their declaration, and the host is made
  // within the running application.
  Host& host = Make<Host>();
};

TEST_F(StateMachine, AChangeWithoutWaitsIsCompleteOnReturnAndStopsTheOldStatesRoutines) {
  host["A"].StartRoutine(Routines::CallNextFrame([] { Note("stale routine"); }));
  EXPECT_TRUE(host.ChangeState("C", 7));
  EXPECT_TRUE(host["C"].Active);
  EXPECT_FALSE(host["A"].Active);
  // Forcing the current state leaves and enters it again without a second "init", and the 7 of the
  // earlier change is gone, hence "C enter 0".
  host.ForceChangeState("C");
  app.Step();
  EXPECT_THAT(TakeJournal(),
              ElementsAre("A exit", "C from A", "C init", "C enter 7", "C exit", "C from C", "C enter 0", "C step"));
}

// The change to B waits in its fade, so the requests for A and then C are only remembered, and C
// replaces A. B is refused as the state already being entered and does not displace C. One step
// then finishes B and goes on to C. B to C has no transition, so no second fade is noted.
TEST_F(StateMachine, OnlyTheLastRequestDuringAChangeIsCarriedOutAndNothingStepsMeanwhile) {
  app.log.ExpectError("trying to change to same state B");
  EXPECT_TRUE(host.ChangeState("B", 1));
  EXPECT_FALSE(host.ChangeState("A", 2));
  EXPECT_FALSE(host.ChangeState("C", 3));
  EXPECT_FALSE(host.ChangeState("B", 4));
  app.Step();
  EXPECT_THAT(TakeJournal(), ElementsAre("fade init", "fade out", "A exit", "B from A", "B init", "B enter 1",
                                         "fade in", "B exit", "C from B", "C init", "C enter 3"));
  host.ChangeState("B");
  EXPECT_THAT(TakeJournal(), ElementsAre("fade out"));
}

// X pops itself during the first step, which ends the pass before Y has its turn. The second step
// reaches C and Y. The repeated push of X is logged and adds nothing.
TEST_F(StateMachine, OverlaysSurviveAChangeAndOneThatPopsItselfEndsThePass) {
  host.PushSubState("X");
  host.PushSubState("Y");
  host.PushSubState("X");
  host.ChangeState("C");
  host["X"].onExecute = [&] { host.PopSubState("X"); };
  TakeJournal();
  app.Step(2);
  EXPECT_THAT(TakeJournal(), ElementsAre("C step", "X step", "X exit", "C step", "Y step"));
  EXPECT_EQ(app.log.Count("substate: X already added"), 1);
}

TEST_F(StateMachine, NeitherAnUnknownStateNorAFailingEntryLeavesItStuck) {
  app.log.ExpectError("Cannot make transition. State: Z does not exist.");
  app.log.ExpectError("the disk is full");
  host.ChangeState("Z");
  EXPECT_EQ(host.CurrentState()->Id(), "A");
  host["C"].onEnter = [] { throw FileError("the disk is full"); };
  host.ChangeState("C");
  // True shows that the exception thrown while entering C did not leave the machine busy with an
  // unfinished change.
  EXPECT_TRUE(host.ChangeState("A"));
}

TEST_F(StateMachine, AMenuFadesInRealTimeAndGoesBackOnEscape) {
  struct Menu : MenuState {
    void Initialize() override { LoadScreen<MenuScreen>(); }
  };
  SceneObject& panel = app.Load(R"([{"MenuScreen": {}, "children": [
    {"name": "Canvas", "Canvas": {}, "children": [{"name": "backButton", "Button": {}}]}]}])")
                           .Child(0);
  host.AddState<Menu>("MENU");
  const auto& menu = dynamic_cast<Menu&>(*host.FindState("MENU"));
  // With the scale at 0 scaled time stands still, so the fade can finish only if it counts real
  // time. It must take more than 0.15 s and be over by 0.25 s.
  Time::SetScale(0);
  host.ChangeState("MENU");
  app.RunFor(0.15);
  EXPECT_FALSE(menu.EnterCompleted());
  app.RunFor(0.1);
  EXPECT_TRUE(menu.EnterCompleted());

  app.Press(Key::Escape);
  EXPECT_EQ(host.CurrentState()->Id(), "A");
  // The state has already changed back, but the panel stays active until it has faded out.
  EXPECT_TRUE(panel.ActiveSelf());
  app.RunFor(0.25);
  EXPECT_FALSE(panel.ActiveSelf());
}

// The first ping runs on the list as it was: Shuffle, Count, Count give "scc", although Shuffle
// removes itself and one Count and adds Late meanwhile. The second ping finds Count and Late,
// "cl". The PongMsg has no subscriber and adds nothing.
TEST(Board, DeliversToASnapshotByExactTypeAndRemovesOneSubscriptionAtATime) {
  struct PingMsg {};
  struct PongMsg {};
  struct Listener : Tracked {
    Blackboard board;
    std::string heard;
    void Count(PingMsg) { heard += "c"; }
    void Late() { heard += "l"; }
    void Shuffle(PingMsg) {
      heard += "s";
      board.Unsubscribe<PingMsg>(this, &Listener::Shuffle);
      board.Unsubscribe<PingMsg>(this, &Listener::Count);
      board.Subscribe<PingMsg>(this, &Listener::Late);
    }
  } listener;
  for (const auto handler : {&Listener::Shuffle, &Listener::Count, &Listener::Count}) {
    listener.board.Subscribe<PingMsg>(&listener, handler);
  }
  listener.board.Broadcast<PongMsg>();
  listener.board.Broadcast<PingMsg>();
  listener.board.Broadcast<PingMsg>();
  EXPECT_EQ(listener.heard, "scccl");
}

TEST(MessengerTable, RefusesAnotherSignatureAndIsEmptiedByASceneLoad) {
  TestApp app;
  constexpr auto kEvent = MessageEventType::LanguageChanged;
  Make<MessengerHelper>();
  int calls = 0;
  const Callback<> listener([&] { ++calls; });
  Messenger::AddListener(kEvent, listener);
  EXPECT_THROW(Messenger::AddListener(kEvent, Callback<int>([](int) {})), Messenger::ListenerException);
  EXPECT_THROW(Messenger::Broadcast(kEvent, 1), Messenger::BroadcastException);
  Messenger::Broadcast(kEvent);
  app.Load("[{}]");
  Messenger::Broadcast(kEvent);
  // Only the broadcast before the scene load reached the listener. The one after it found no
  // listener and did not throw.
  EXPECT_EQ(calls, 1);
  EXPECT_THROW(Messenger::RemoveListener(kEvent, listener), Messenger::ListenerException);
}

TEST(EaseRoutine, StartsAtZeroAndEndsAtExactlyOne) {
  TestApp app;
  app.Clock().frameSeconds = 0.3;
  app.Step();
  std::vector<float> slow, instant;
  auto& owner = Make<Component>();
  owner.StartRoutine(Routines::Ease(1, [&](float t) { slow.push_back(t); }));
  owner.StartRoutine(Routines::Ease(0, [&](float t) { instant.push_back(t); }));
  app.Step(6);
  // At 0.3 s a frame the fifth value would be 1.2 and is held to 1. The ends are compared exactly,
  // the sums between them with a tolerance. A duration of 0 still gives both ends.
  EXPECT_THAT(slow, ElementsAre(0, FloatEq(0.3f), FloatEq(0.6f), FloatEq(0.9f), 1));
  EXPECT_THAT(instant, ElementsAre(0, 1));
}

TEST(Languages, StartWithTheSystemsAndGoRoundAllEight) {
  // A locale whose language is not offered, such as ja_JP, falls back to English. The locale is
  // set before the manager is made, because the manager chooses its language at its start.
  for (const auto& [locale, language] : {std::pair{"pt_BR", "Portuguese"}, {"ja_JP", "English"}}) {
    TestApp app;
    app.Desktop().system.locale = locale;
    EXPECT_EQ(Make<LocalizationManager>().GetCurrentLanguageName(), language);
  }
  TestApp app;
  auto& languages = Make<LocalizationManager>();
  // Going back from the first language wraps to index 7, German. Eight steps forward then start at
  // index 0 and end on German again.
  languages.ChangePreviousLanguage();
  EXPECT_EQ(Preferences::GetInt("Current_Language"), 7);
  EXPECT_EQ(languages.CulturalInfoFormat().FormatNumber(1234.5), "1.234,5");
  EXPECT_EQ(languages.GetTranslation("NO_SUCH_KEY"), "KEY_NOT_FOUND");
  for (const char* culture : {"en-GB", "es-ES", "fr-FR", "it-IT", "pt-PT", "ru-RU", "tr-TR", "de-DE"}) {
    languages.ChangeNextLanguage();
    EXPECT_EQ(languages.CulturalInfoFormat().name, culture);
  }
}

}  // namespace
}  // namespace Testing
