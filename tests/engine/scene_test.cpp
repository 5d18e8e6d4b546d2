/*
 * Steps a whole app by hand to pin down the order of a frame, the life of components and scenes,
 * and how JSON content becomes objects. Components of type Witness and Stepper write their
 * callbacks into one journal per app, and a test reads it back as a list, so order is checked as
 * well as occurrence. Taking the journal also empties it, so tests take it once after setting up
 * and again after the step they examine. Link does no work of its own: it has a field of each kind
 * the loader must fill, so the tests can see how references, lists, parameters and overrides come
 * out.
 */
#include <gmock/gmock.h>

#include "engine/animation/tween.h"
#include "engine/physics/physics.h"
#include "engine/ui/widgets.h"
#include "support/test_app.h"

namespace Testing {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

// A type of its own because AppLocal is asked for its value by type alone; a plain vector of
// strings could be shared with some other use.
struct Journal : std::vector<std::string> {};

// The exchange leaves an empty journal behind, so each call returns only what was noted since the
// last one.
std::vector<std::string> TakeJournal() { return std::exchange(AppLocal<Journal>(), {}); }

class Witness : public Component {
 public:
  // Public, so that tweens and click handlers in a test can write to the same journal under this
  // object's name.
  void Note(const char* what) { AppLocal<Journal>().push_back(Object().name + " " + what); }
  void OnCreated() override { Note("created"); }
  void OnEnabled() override { Note("enabled"); }
  void OnStarted() override { Note("started"); }
  void OnDisabled() override { Note("disabled"); }
  void OnDestroyed() override { Note("destroyed"); }
};

// Adds a note for each phase of a frame. It isn't registered with Types as Witness is, so the
// tests create it with Make instead of naming it in content.
class Stepper : public Witness {
 public:
  void OnFixedStep() override { Note("fixed"); }
  void OnFrame() override { Note("frame"); }
  void OnLateFrame() override { Note("late"); }
  void OnTriggerEnter(Collider&) override { Note("contact"); }
  // Started between two steps, it writes both notes in the next one: the first wait ends among the
  // routines, the second after the late step.
  Routine Follow() {
    co_await NextFrame();
    Note("routine");
    co_await EndOfFrame();
    Note("end of frame");
  }
};

class Link : public Component {
 public:
  // Not a component, but its own Describe lets each entry of "legs" be read from a JSON object and
  // copied field by field. A leg without "length" keeps 1.
  struct Leg {
    Ref<SceneObject> to;
    float length = 1;
    void Describe(Fields& f) {
      f("to", to);
      f("length", length);
    }
  };
  Ref<SceneObject> target;
  Ref<Link> partner;
  std::vector<Leg> legs;
  std::string label;
  int count = 0;
  std::shared_ptr<Template> spawn;

  // These strings are the keys content may use, and error messages quote them, as in
  // "Link.legs[0].to". A key not listed here, such as "cuont", makes the load fail as an unknown
  // field.
  void Describe(Fields& f) override {
    f("target", target);
    f("partner", partner);
    f("legs", legs);
    f("label", label);
    f("count", count);
    f("spawn", spawn);
  }
};

class SceneTest : public testing::Test {
 protected:
  // The app member is built before this body runs, so the types are registered with the app
  // already there and before a test loads content that names them.
  SceneTest() { Types::Register<Witness, Link>(); }
  TestApp app;
};

TEST_F(SceneTest, AFrameRunsItsPhasesInOrderAndComponentsInCreationOrder) {
  // Fixed steps come 50 to the second, so a frame of 0.02 seconds holds exactly one and each
  // "fixed" note appears once.
  app.Clock().frameSeconds = 0.02;
  app.Load(R"([{"name": "wall", "BoxCollider": {}},
                {"Canvas": {}, "children": [{"name": "button", "RectTransform": {"size": 100}, "Button": {}}]}])");
  const Vec2 middle = Vec2(Screen::Size()) / 2.0f;
  // The press goes into an earlier frame, so that the release sent below completes the click
  // within the frame under test.
  Input::Send({.type = InputEvent::Type::FingerDown, .position = middle});
  app.Step();
  auto& a = Make<Stepper>("a");
  // The box and the wall's both stay at the default place and so overlap, which gives "a" its
  // contact in the first fixed step.
  a.Object().Add<BoxCollider>();
  a.Object().Add<ContactBody>();
  // Destroyed before its first frame, "b" still starts and runs every phase; its end comes only
  // after the end-of-frame routines.
  Make<Stepper>("b").Object().Destroy();
  a.StartRoutine(a.Follow());
  Tweens::Start(a, 1, [&a](float) { a.Note("tween"); });
  FindObject("button")->Get<Button>()->onClick.Add(nullptr, [&a] { a.Note("click"); });
  Input::Send({.type = InputEvent::Type::FingerUp, .position = middle});
  // Drops the "created" and "enabled" notes that Make has caused, so the list below begins with
  // "started".
  TakeJournal();
  app.Step();
  EXPECT_THAT(TakeJournal(),
              ElementsAre("a started", "b started", "a fixed", "b fixed", "a contact", "a click", "a frame", "b frame",
                          "a routine", "a tween", "a late", "b late", "a end of frame", "b disabled", "b destroyed"));
}

TEST_F(SceneTest, FixedStepsFollowScaledTimeAndALongFrameIsCapped) {
  app.RunFor(1);
  EXPECT_EQ(Time::FixedStepCount(), 50);
  Time::SetScale(0);
  app.RunFor(1);
  EXPECT_EQ(Time::FixedStepCount(), 50);
  Time::SetScale(1);
  // Five seconds would hold 250 fixed steps of 0.02 seconds, but the count rises only from 50 to
  // 66: the frame is cut to about a third of a second.
  app.Clock().frameSeconds = 5;
  app.Step();
  EXPECT_EQ(Time::FixedStepCount(), 66);
}

TEST_F(SceneTest, AComponentSleepsUnderAnInactiveHolderAndIsCreatedOnlyOnce) {
  SceneObject& holder =
      app.Load(R"([{"name": "holder", "active": false, "children": [{"name": "x", "Witness": {}}]}])");
  SceneObject& x = holder.Child(0);
  app.Step();
  EXPECT_TRUE(TakeJournal().empty());
  EXPECT_EQ(FindComponent<Witness>(), nullptr);
  EXPECT_NE(FindComponent<Witness>(Inactive::Include), nullptr);

  // Null makes x a root and so active, the holder puts it back to sleep, and null wakes it again
  // without a second "created" or "started". The casts are needed because a braced list must have
  // one element type, and a bare nullptr has another than &holder.
  for (SceneObject* parent : {static_cast<SceneObject*>(nullptr), &holder, static_cast<SceneObject*>(nullptr)}) {
    x.SetParent(parent);
    app.Step();
  }
  EXPECT_THAT(TakeJournal(), ElementsAre("x created", "x enabled", "x started", "x disabled", "x enabled"));
}

TEST_F(SceneTest, AHandleOutlivesItsObjectAndItsScene) {
  app.WriteContent("scenes/Level.json", R"({"objects": [{"name": "rock", "Link": {}}]})");
  const Future<> loading = Scenes::Load("Level");
  EXPECT_FALSE(loading.IsDone());
  app.Step();
  // Objects made from here on belong to Level, so "late" goes when it is unloaded, while "kept" is
  // taken out of its reach.
  Scenes::SetActive(*Scenes::Find("Level"));
  const Ref<Link> rock = FindComponent<Link>();
  const Ref<SceneObject> late = SceneObject::Create("late");
  const Ref<SceneObject> kept = SceneObject::Create("kept");
  kept->KeepAcrossScenes();

  Scenes::Unload("Level");
  // Unload only asks; the objects last until the next step. After that a Ref tests false, and
  // using it throws instead of reaching a dead object.
  EXPECT_TRUE(rock);
  app.Step();
  EXPECT_FALSE(rock);
  EXPECT_FALSE(late);
  EXPECT_TRUE(kept);
  EXPECT_THROW(rock->count = 1, NullReference);
}

TEST_F(SceneTest, UnloadingDestroysTheRootsInTheSceneOrder) {
  app.WriteContent("scenes/Level.json", R"({"objects": [{"name": "a", "Witness": {}}, {"name": "b", "Witness": {}},
    {"name": "c", "Witness": {}}]})");
  Scenes::Load("Level");
  app.Step();
  TakeJournal();
  // Each root is disabled and destroyed completely before the next one is touched, in the order of
  // the file.
  Scenes::Unload("Level");
  app.Step();
  EXPECT_THAT(TakeJournal(),
              ElementsAre("a disabled", "a destroyed", "b disabled", "b destroyed", "c disabled", "c destroyed"));
}

// Of several objects of a name, a reference finds the one nearest to it: the shallowest below the object, then below
// each ancestor in turn, then a root of that name, then the shallowest below the first root that has one.
TEST_F(SceneTest, AReferenceFindsTheNearestOfSameNamedObjects) {
  app.Load(R"([
    {"name": "r1", "children": [
      {"name": "k", "children": [{"name": "y", "tag": "cousin"}]},
      {"name": "m", "Link": {"legs": [{"to": "x"}, {"to": "y"}, {"to": "z"}, {"to": "w"}, {"to": "deep/x"}]},
       "children": [{"name": "deep", "children": [{"name": "x", "tag": "deep"}, {"name": "target", "tag": "deep"}]},
                    {"name": "x", "tag": "shallow"}, {"name": "target", "tag": "shallow"}]},
      {"name": "y", "tag": "sibling"}]},
    {"name": "r2", "children": [{"name": "v", "children": [{"name": "w", "tag": "deeper below r2"}]},
                                {"name": "w", "tag": "below r2"}]},
    {"name": "r3", "children": [{"name": "w", "tag": "below r3"}, {"name": "z", "tag": "below r3"}]},
    {"name": "z", "tag": "root"}])");
  // Seen from m, "x" is the shallow one although the deep one is listed first. "y" isn't below m,
  // so it is sought below r1, where the sibling is shallower than the cousin. "z" is a root, which
  // beats the one below r3. "w" is no root, so r2, the first root holding one, gives its
  // shallowest. "deep/x" follows a path.
  const Link& link = *FindObject("m")->Get<Link>();
  std::vector<std::string> found;
  for (const Link::Leg& leg : link.legs) found.push_back(leg.to->tag);
  EXPECT_THAT(found, ElementsAre("shallow", "sibling", "root", "below r2", "deep"));
  EXPECT_EQ(link.target->tag, "shallow");  // a reference of no value takes the namesake below it
}

TEST_F(SceneTest, SetFindsTheShallowestOfANameAndSeesWhatEarlierEntriesChanged) {
  // The entries apply in the order written. "b" renames the shallow b, so "b/", a second key for
  // the same name, now finds the deep one. "new" is found only because the entry for "a" has just
  // added it.
  SceneObject& top = app.Load(R"([{"name": "top",
    "children": [{"name": "a", "children": [{"name": "b", "tag": "deep"}]}, {"name": "b", "tag": "shallow"}],
    "set": {"b": {"name": "renamed"}, "b/": {"tag": "deep, set"}, "a": {"children": [{"name": "new"}]},
            "new": {"tag": "added"}, "a/b": {"active": false}}}])");
  EXPECT_EQ(top.FindChild("renamed")->tag, "shallow");
  EXPECT_EQ(top.FindChild("a/b")->tag, "deep, set");
  EXPECT_FALSE(top.FindChild("a/b")->ActiveSelf());
  EXPECT_EQ(top.FindChild("a/new")->tag, "added");
}

TEST_F(SceneTest, AComponentRemovedAndAddedAgainComesAfterTheOthers) {
  app.WriteContent("base.json", R"({"Witness": {}, "Link": {"count": 1}})");
  app.WriteContent("bare.json", R"({"template": "base", "Witness": null})");
  // "bare" takes Witness out with null, leaving Link alone, so the Witness named here is appended
  // behind it. Link was there all along and keeps its place while its count changes from 1 to 2.
  SceneObject& object = app.Load(R"([{"template": "bare", "Witness": {}, "Link": {"count": 2}}])");
  ASSERT_EQ(object.Components().size(), 2u);
  EXPECT_EQ(object.Components()[0]->Type().name, "Link");
  EXPECT_EQ(object.Components()[1]->Type().name, "Witness");
  EXPECT_EQ(object.Get<Link>()->count, 2);
}

// Each entry of "set" that renames or adds objects has the tree looked through afresh, so there may be only so many.
TEST_F(SceneTest, SetRenamesOrAddsInAtMost256OfItsEntries) {
  // Builds children c0, c1 and so on, with one renaming entry for each, then a last entry that
  // finds c0 under its new name d0. Doubled braces are how fmt writes a single one.
  const auto scene = [](int entries) {
    std::string children, set;
    for (int i = 0; i < entries; ++i) {
      children += fmt::format(R"({}{{"name": "c{}"}})", i ? "," : "", i);
      set += fmt::format(R"({}"c{}": {{"name": "d{}", "tag": "t"}})", i ? "," : "", i, i);
    }
    return fmt::format(R"([{{"name": "top", "children": [{}], "set": {{{}, "d0": {{"tag": "u"}}}}}}])", children, set);
  };
  SceneObject& top = app.Load(scene(256));
  EXPECT_EQ(top.FindChild("d255")->tag, "t");
  EXPECT_EQ(top.FindChild("d0")->tag, "u");  // an entry that only changes an object does not count
  // Counting starts at 0, so c256 is the 257th renaming entry, the first beyond the limit.
  EXPECT_THAT([&] { app.Load(scene(257)); },
              testing::ThrowsMessage<ContentError>(HasSubstr("objects[top].set.c256: \"set\" may rename or add objects "
                                                             "in at most 256 of its entries")));
}

TEST_F(SceneTest, ACopyPointsIntoItselfAndKeepsReferencesToTheOutside) {
  SceneObject& original = app.Load(R"([
    {"name": "rig", "Link": {"target": "post", "partner": "arm", "legs": [{"to": "arm", "length": 3}]},
     "children": [{"name": "arm", "Link": {"partner": ".."}}]},
    {"name": "post"}])");
  // References to objects inside the rig must lead to their counterparts in the copy, so partner,
  // its way back through ".." and the leg are compared with the copy's own parts. The post lies
  // outside and stays shared.
  SceneObject& copy = Instantiate(original);
  const Link& link = *copy.Get<Link>();
  EXPECT_EQ(link.partner, copy.Child(0).Get<Link>());
  EXPECT_EQ(link.partner->partner, &link);
  EXPECT_EQ(link.legs.at(0).to, &copy.Child(0));
  EXPECT_EQ(link.legs.at(0).length, 3);
  EXPECT_EQ(link.target, FindObject("post"));
}

TEST_F(SceneTest, TemplatesNestTakeParametersAndCanBeOverridden) {
  app.WriteContent("parts/base.json", R"({"params": {"text": "plain"}, "Witness": {},
    "Link": {"label": "$text", "count": 1}, "children": [{"name": "target"}, {"name": "slot", "Link": {"count": 5}}]})");
  app.WriteContent("parts/fancy.json", R"({"params": {"word": "fancy"}, "template": "parts/base",
    "with": {"text": "$word"}, "Witness": null})");
  // "mine" replaces the default "fancy" of word, is handed on as text through "$word", replaces
  // "plain" there and ends up in label. The entry for slot changes only what it names, so its
  // count stays 5.
  SceneObject& object = app.Load(R"([{"template": "parts/fancy", "with": {"word": "mine"}, "Link": {"count": 2},
    "set": {"slot": {"Link": {"label": "set"}, "children": [{"name": "added"}]}}}])");
  const Link& link = *object.Get<Link>();
  EXPECT_EQ(link.label, "mine");
  EXPECT_EQ(link.count, 2);
  EXPECT_EQ(link.target, object.FindChild("target"));
  EXPECT_EQ(object.Get<Witness>(), nullptr);
  EXPECT_EQ(object.FindChild("slot")->Get<Link>()->count, 5);
  EXPECT_EQ(object.FindChild("slot")->Get<Link>()->label, "set");
  EXPECT_NE(object.FindChild("slot/added"), nullptr);
}

TEST_F(SceneTest, BrokenContentNamesTheFileAndThePlaceAndWakesNothing) {
  app.WriteContent("loop.json", R"({"children": [{"template": "loop"}]})");
  app.WriteContent("typo.json", R"({"Link": {"cuont": 1}})");
  app.WriteContent("param.json", R"({"params": {"a": 1}, "Link": {"count": "$a"}})");
  // Each pair holds members to splice into the object "bad" and a part of the message they must
  // cause.
  const std::pair<const char*, const char*> cases[] = {
      {R"("Nothing": {})", "Test: objects[bad].Nothing: unknown component type"},
      {R"("Link": {"count": "three"})", "objects[bad].Link.count: expected a whole number"},
      {R"("Link": {"legs": [{"to": "nobody"}]})", "Link.legs[0].to: there is no object \"nobody\""},
      {R"("Link": {"partner": "good"})", "good has no Link"},
      {R"("Link": {"spawn": "missing"})", "Link.spawn: missing.json: there is no such file"},
      {R"("template": "typo")", "typo.json: Link.cuont: unknown field"},
      {R"("template": "loop")", "the template contains itself"},
      {R"("template": "../outside")", "outside the game's content"},
      {R"("template": "param", "with": {"a": 2, "b": 3})", "objects[bad].with.b: param.json has no such parameter"},
      {R"("children": [{"name": "b"}], "set": {"a": {}})", "set.a: there is no such object below bad"},
      {R"("layer": "Nope")", "no layer \"Nope\""},
      {R"("position": [1, 2,)", "Test: parse error at line 1"},
  };
  for (const auto& [members, complaint] : cases) {
    const std::string scene = fmt::format(R"([{{"name": "good", "Witness": {{}}}}, {{"name": "bad", {}}}])", members);
    EXPECT_THAT([&] { app.Load(scene); }, testing::ThrowsMessage<ContentError>(HasSubstr(complaint)));
  }
  // "good" is valid and has a Witness, so a load that woke objects before all content was checked
  // would have left notes here.
  EXPECT_TRUE(TakeJournal().empty());
  // Half a million nested arrays would overrun the stack of a parser that recursed without a
  // limit; the depth has to end in an ordinary ContentError.
  const std::string deep = std::string(500'000, '[') + std::string(500'000, ']');
  EXPECT_THROW(Data::Parse(R"({"a": )" + deep + R"(, "b": 1, "c": 2})", "deep"), ContentError);
}

TEST_F(SceneTest, AnExceptionInOneStepIsLoggedAndTheFrameGoesOn) {
  struct Faulty : Component {
    void OnFrame() override { throw std::runtime_error("out of seeds"); }
  };
  app.log.ExpectError("out of seeds");
  // Made first, so it throws before "next" has its turn, and the note of "next" proves that the
  // phase went on.
  Make<Faulty>();
  Make<Stepper>("next");
  app.Step();
  EXPECT_THAT(TakeJournal(), testing::Contains("next frame"));
}

TEST_F(SceneTest, ANewParentKeepsTheWorldPlacement) {
  SceneObject& parent = app.Load(R"([{"position": [1, 0, 0], "rotation": [0, 90, 0], "scale": 2}])");
  SceneObject& child = SceneObject::Create("child");
  child.SetPosition({5, 0, 0});
  child.SetParent(&parent);
  // The child is 4 to the right of the parent; scale 2 halves that to 2, and undoing the quarter
  // turn about y moves it from x to z.
  EXPECT_LT(glm::distance(child.LocalPosition(), Vec3(0, 0, 2)), 1e-4f);
  EXPECT_LT(glm::distance(child.Forward(), kForward), 1e-4f);
  parent.SetLocalPosition({1, 3, 0});
  EXPECT_LT(glm::distance(child.Position(), Vec3(5, 3, 0)), 1e-4f);
  // Angles come back between 0 and 360, so -20 returns as 340.
  EXPECT_LT(glm::distance(ToEuler(FromEuler({-20, 200, 35})), Vec3(340, 200, 35)), 1e-2f);
}

TEST_F(SceneTest, WhatMovesInFixedStepsIsDrawnMovingEvenly) {
  struct Runner : Component {
    void OnFixedStep() override {
      Object().SetLocalPosition(Object().LocalPosition() + kForward * (6 * Time::Delta()));
    }
  };
  // The rider never moves itself, so this also checks that a parent's smoothed motion reaches its
  // children.
  const SceneObject& rider = SceneObject::Create("rider", &Make<Runner>().Object());
  app.Step(3);
  for (int frame = 0; frame < 12; ++frame) {
    const float before = rider.DrawMatrix()[3].z;
    app.Step();
    // At 6 units a second a frame of 1/60 second covers 0.1, while a fixed step of 0.02 seconds
    // covers 0.12. Drawn without blending between steps, the rider would advance by 0.12 in some
    // frames and 0 in others.
    EXPECT_NEAR(rider.DrawMatrix()[3].z - before, 0.1f, 1e-4f);
  }
}

}  // namespace
}  // namespace Testing
