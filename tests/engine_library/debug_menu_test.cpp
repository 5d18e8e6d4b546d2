/*
 * Drives the in-game debug menu through a simulated app, by synthetic taps, keys and fingers, and
 * checks what the menu did to a live component. Tuning supplies fields of several kinds; the
 * helpers below it turn page rows into screen points, press the toggle key and capture the screen.
 * Input takes effect as frames are stepped, so the helpers step the app before a test looks at the
 * result. Taps depend on the page left open by the taps before them, so their order matters. The
 * last test needs no app and compares header attributes with a table.
 */
#include "engine_library/debug/debug_menu.h"

#include "engine/render/graphics.h"
#include "engine/ui/ui.h"
#include "engine_library/extensions/geometry_extensions.h"
#include "support/test_app.h"

namespace Testing {
namespace {

using namespace BrondelEngine;
using Type = InputEvent::Type;

NAMED_ENUM(Weather, Sun, Rain, Fog, Snow)

struct Tuning : Component {
  // Starts off the 0.5 grid that Describe gives its slider, so a slider that snapped the value
  // merely by showing it would be caught.
  float speed = 1.26f;
  int lives = 1;
  bool invincible = false;
  std::string title = "Pim";
  Weather weather = Weather::Sun;
  float unbounded = 2.5f, distance = 12.34f;
  Vec3 wind;

  // Gives the menu one row per field in this order, and the row numbers passed to Tap follow it:
  // moving a line here shifts the rows below it. A plain EditableAttribute sets no range, while
  // ReadOnly shows distance without letting a tap change it.
  void Describe(Fields& f) override {
    f("speed", speed).editable = EditableAttribute{.Min = 0, .Max = 20, .Step = 0.5f};
    f("lives", lives).editable = EditableAttribute{.Min = 0, .Max = 9};
    f("invincible", invincible).editable = EditableAttribute();
    f("title", title).editable = EditableAttribute();
    f("weather", weather).editable = EditableAttribute();
    f("unbounded", unbounded).editable = EditableAttribute();
    f("distance", distance).editable = EditableAttribute{.ReadOnly = true};
    f("wind", wind).editable = EditableAttribute();
  }
};

// At x units from the left of a row of the page; row -1.6 is the header.
void Tap(TestApp& app, float x, float row) {
  // Positions are measured on a page 1080 by 1920 units and halved for the 540 by 960 screen, with
  // y counted upwards. Row 0 gives 1920 - 293 = 1627, so 813.5 on the screen, and each further row
  // lies 60 pixels lower.
  app.Tap(Vec2(x, 1920 - 293 - 120 * row) / 2.0f);
  app.Step(2);
}

void Toggle(TestApp& app) {
  app.Press(Key::F12);
  app.Step(2);
}

// PELLOWIN_SHOTS names a folder to keep the pictures in.
Bitmap Shot(const std::string& name) {
  Bitmap picture = Graphics::CaptureScreen();
  // The inner parentheses matter: "/" + name makes a std::string first, whereas folder + "/" would
  // try to add two pointers and not compile.
  if (const char* folder = std::getenv("PELLOWIN_SHOTS")) Graphics::SavePng(picture, folder + ("/" + name + ".png"));
  return picture;
}

TEST(DebugMenu, OpensOnF12AndEditsLiveValues) {
  TestApp app([](AppOptions&, Backends& backends) { backends = Backends::Offscreen({540, 960}); });
  Types::Register<Tuning>();
  // Tuning sits on two objects, one of them inactive. The reference is to the live component, so
  // the checks below see what the menu writes without loading anything again.
  const Tuning& tuning = *app.Load(R"([{"name": "Rules", "active": false, "Tuning": {}},
    {"name": "Second", "Tuning": {}}, {"name": "Menu", "DebugMenu": {}}])")
                              .Get<Tuning>();
  app.Step();
  const Bitmap hidden = Shot("debug_hidden");
  EXPECT_EQ(Ui::WidgetAt({1, 1}), nullptr);
  Toggle(app);
  EXPECT_TRUE(Shot("debug_root").pixels != hidden.pixels);
  EXPECT_NE(Ui::WidgetAt({1, 1}), nullptr) << "the game's widgets are blocked";

  Tap(app, 720, 0);
  Tap(app, 250, 0);
  ASSERT_EQ(DebugMenu::Instance()->CurrentPage(), "LiveValues/Tuning");
  // Thirty idle frames give the page time to write back a value it has merely shown.
  app.Step(30);
  EXPECT_EQ(tuning.speed, 1.26f) << "showing a value off the slider's grid leaves it as it is";
  EXPECT_EQ(tuning.unbounded, 2.5f);
  EXPECT_EQ(tuning.lives, 1);
  EXPECT_EQ(tuning.title, "Pim");
  // The taps go down the rows: the middle of the 0 to 20 slider gives 10, the right end of the 0
  // to 9 slider gives 9, then the switch and the text box follow. The text is sent after the tap
  // on the box, which gives it the focus, and is appended to "Pim".
  Tap(app, 640, 0);
  Tap(app, 835, 1);
  Tap(app, 480, 2);
  Tap(app, 820, 3);
  Input::Send({.type = Type::Text, .text = "my"});
  app.Step();
  Tap(app, 950, 3.8f);
  Shot("debug_live_values");
  EXPECT_EQ(tuning.speed, 10);
  EXPECT_EQ(tuning.lives, 9);
  EXPECT_TRUE(tuning.invincible);
  EXPECT_EQ(tuning.title, "Pimmy");
  EXPECT_EQ(tuning.weather, Weather::Fog);
  EXPECT_EQ(tuning.distance, 12.34f);

  Toggle(app);
  EXPECT_EQ(Ui::WidgetAt({1, 1}), nullptr);
  Toggle(app);
  for (int depth = 0; depth < 3; ++depth) Tap(app, 250, 0);
  EXPECT_EQ(DebugMenu::Instance()->CurrentPage(), "System");
  Shot("debug_device");

  // Kept as a pointer to compare identities: a menu built anew after the unload would pass a mere
  // null check. The tuning reference must not be read from here on, since its scene goes away.
  const DebugMenu* menu = DebugMenu::Instance();
  (void)Scenes::Unload("Test");
  app.Step(2);
  EXPECT_EQ(Scenes::Find("Test"), nullptr);
  EXPECT_EQ(DebugMenu::Instance(), menu) << "it outlives the scene that placed it";
  EXPECT_NE(Ui::WidgetAt({1, 1}), nullptr) << "and so does its blocker";
  Toggle(app);
  EXPECT_FALSE(DebugMenu::IsVisible());
}

TEST(DebugMenu, GroupsButtonsAndKeepsItsPageWhenHiddenByTouch) {
  TestApp app;
  int presses = 0;
  DebugMenu::AddButton("A/B", "Go", [&] { ++presses; });
  // The same group and label as the button before. The callbacks add 1 and 100 so that the total
  // tells which of them ran: 1 means the first ran once and this one did not.
  DebugMenu::AddButton("A/B", "Go", [&] { presses += 100; });
  // Puts three fingers down, waits five frames, lifts them and waits again. One call toggles the
  // menu, so the three calls below open, hide and reopen it.
  const auto threeFingers = [&] {
    for (const Type type : {Type::FingerDown, Type::FingerUp}) {
      for (int id = 1; id <= 3; ++id) Input::Send({.type = type, .fingerId = id, .position = {5, 5}});
      app.Step(5);
    }
  };
  threeFingers();
  Tap(app, 720, 0);
  Tap(app, 250, 0);
  threeFingers();
  EXPECT_FALSE(DebugMenu::IsVisible());
  threeFingers();
  Tap(app, 250, 0);
  Tap(app, 720, 0);
  EXPECT_EQ(presses, 1);
  // The left end of the header leads from A/B up to A, which also shows that the page was still
  // A/B after the menu had been hidden. The right end closes the menu.
  Tap(app, 68, -1.6f);
  EXPECT_EQ(DebugMenu::Instance()->CurrentPage(), "A");
  Tap(app, 1012, -1.6f);
  EXPECT_FALSE(DebugMenu::IsVisible());
}

TEST(NiceHeaderAttribute, KeepsItsHeightAndFallsBackToLightBlue) {
  const NiceHeaderAttribute cases[] = {NiceHeaderAttribute("Speed"), NiceHeaderAttribute("Speed", "red"),
                                       NiceHeaderAttribute("Speed", 0.5f, "no colour", 2),
                                       NiceHeaderAttribute("", 3, "#00ff0080")};
  // Columns are colour name, height increase, text position and parsed colour. The numbers 0.5 and
  // 3 both end as a height of 1, and an unknown colour name is replaced by "lightblue" in the
  // string as well as in the colour.
  const std::tuple<std::string, float, float, std::string> expected[] = {{"lightblue", 1.5f, 5.5f, "#ADD8E6FF"},
                                                                         {"red", 1, 5.5f, "#FF0000FF"},
                                                                         {"lightblue", 1, 2, "#ADD8E6FF"},
                                                                         {"#00ff0080", 1, 5.5f, "#00FF0080"}};
  for (int i = 0; i < std::ssize(cases); ++i) {
    const auto& [name, height, position, hex] = expected[i];
    EXPECT_EQ(cases[i].colorString, name) << i;
    EXPECT_EQ(cases[i].textHeightIncrease, height) << i;
    EXPECT_EQ(cases[i].textYPosition, position) << i;
    EXPECT_EQ(ColourExtensions::ToHex(cases[i].color), hex) << i;
  }
}

}  // namespace
}  // namespace Testing
