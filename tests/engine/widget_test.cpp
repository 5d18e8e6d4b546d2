/*
 * Builds small scenes from JSON, drives them with simulated input and reads back rectangles,
 * clicks, texts and the list of what would be drawn. Most tests share the Widgets fixture, whose
 * null window leaves new pixels waiting in their textures, where a test can look at them. The
 * later tests follow pictures from file to raster to texture. They hold weak pointers to see when
 * a texture is let go, and rewrite or remove the content files between frames. A step lets the app
 * handle input and time, while Drawn paints the interface once more into a fresh list.
 */
#include <gmock/gmock.h>

#include <array>
#include <set>

#include "engine/backends/gpu.h"
#include "engine/core/time.h"
#include "engine/render/draw_list.h"
#include "engine/ui/ui.h"
#include "engine/ui/widgets.h"
#include "support/test_app.h"

namespace Testing {
namespace {

using testing::ElementsAre;

// At the reference size a unit is a pixel.
class Widgets : public testing::Test {
 protected:
  // The size reaches the window through the callback, before the app has started. The wide fixture
  // below uses this to test another shape.
  explicit Widgets(Int2 size = {1080, 1920})
      : app([size](AppOptions&, Backends& backends) { backends.window = MakeNullWindow(size); }) {}

  // Wraps the children in one canvas and points root at it. An earlier scene is not removed, so
  // tests that show several destroy the last one first.
  void Show(const std::string& children) { root = app.Load(R"([{"Canvas": {}, "children": [)" + children + "]}]"); }
  template <class T>
  T& The(std::string_view name) {
    // Nothing is checked here: the name must exist below root, and the object must have a T.
    return *root->FindDescendant(name)->Get<T>();
  }
  // Gives left, bottom, right and top in window pixels, with y going up. Rounding hides small
  // errors of the floating-point layout.
  Vec4 Corners(std::string_view name) {
    const Rect rect = The<RectTransform>(name).ScreenRect();
    return glm::round(Vec4(rect.min, rect.max));
  }
  void CountClicks(const std::string& name) {
    The<Button>(name).onClick.Add(nullptr, [this, name] { clicks.push_back(name); });
  }
  void Finger(InputEvent::Type type, Vec2 pixel) {
    // Each event gets a step of its own, so it is handled before the next is sent, as a real
    // finger would move over several frames.
    Input::Send({type, Key::None, 0, pixel});
    app.Step();
  }
  void Drag(Vec2 from, Vec2 to) {
    Finger(InputEvent::Type::FingerDown, from);
    // Ten moves, from a tenth of the way to the whole. The bound lies between 1.0 and 1.1, so that
    // rounding in t can neither drop the last move nor add one.
    for (float t = 0.1f; t < 1.05f; t += 0.1f) Finger(InputEvent::Type::FingerMove, Lerp(from, to, t));
    Finger(InputEvent::Type::FingerUp, to);
  }
  void Type(std::string text) {
    Input::Send({.type = InputEvent::Type::Text, .text = std::move(text)});
    app.Step();
  }
  DrawList Drawn() {
    DrawList list;
    Ui::Draw(list);
    return list;
  }

  // Declared before root and clicks, so it is destroyed after them.
  TestApp app;
  Ref<SceneObject> root;
  std::vector<std::string> clicks;
};

struct WidgetsInAWideWindow : Widgets {
  WidgetsInAWideWindow() : Widgets({1920, 960}) {}
};

TEST_F(Widgets, AnchorsPlaceRectangles) {
  // Some cases worked out: "top-right" starts from (1080, 1920), moves by (-20, -30) and grows 100
  // back, to 960..1060 by 1790..1890. The four margins are left, top, right and bottom. A size of
  // -20 between spread anchors takes 10 off each side, so 540..1080 becomes 550..1070. In the last
  // case the 100 by 50 box is doubled and turned about its lower left corner, so it reaches 100 to
  // the left and 200 up.
  const std::pair<std::string, Vec4> cases[] = {
      {R"({})", {0, 0, 1080, 1920}},
      {R"({"size": [200, 100]})", {440, 910, 640, 1010}},
      {R"({"anchor": "top-right", "at": [-20, -30], "size": 100})", {960, 1790, 1060, 1890}},
      {R"({"anchor": "bottom", "size": [0, 200], "margin": [40, 10]})", {40, 10, 1040, 210}},
      {R"({"margin": [1, 2, 3, 4]})", {1, 4, 1077, 1918}},
      {R"({"anchor": [0.5, 0, 1, 0.5], "size": -20})", {550, 10, 1070, 950}},
      {R"({"anchor": "left", "pivot": "right", "at": [300, 0], "size": 100})", {200, 910, 300, 1010}},
      {R"({"anchor": "bottom-left", "size": [100, 50]}, "scale": 2, "rotation": [0, 0, 90])", {-100, 0, 0, 200}}};
  std::string children;
  for (size_t i = 0; i < std::size(cases); ++i) {
    // Each rectangle is named by its index, by which the checks below find it again.
    children += fmt::format(R"({}{{"name": "{}", "RectTransform": {}}})", i ? "," : "", i, cases[i].first);
  }
  Show(children);
  for (size_t i = 0; i < std::size(cases); ++i)
    EXPECT_EQ(Corners(std::to_string(i)), cases[i].second) << cases[i].first;

  // The upper right corner moves from (1080, 1920) by (-30, -50).
  The<RectTransform>("0").SetOffsetMax({-30, -50});
  EXPECT_EQ(Corners("0"), Vec4(0, 0, 1050, 1870));
  // In the JSON of the "bottom" case a width of 0 means the full width. Set from code it means no
  // width at all.
  The<RectTransform>("1").SetSizeDelta({0, 100});
  EXPECT_EQ(Corners("1"), Vec4(540, 910, 540, 1010)) << "a bar that shrinks to nothing must not stretch";
}

TEST_F(WidgetsInAWideWindow, TheCanvasIsCentredAndABackdropHidesTheWorld) {
  Show(R"({"name": "column", "RectTransform": {}, "Image": {}},
          {"name": "backdrop", "active": false, "RectTransform": {"anchor": "window"}, "Image": {}, "CanvasGroup": {}},
          {"name": "mover", "RectTransform": {"anchor": "top", "size": 10}})");
  // The canvas keeps its 1080 by 1920 shape: at a height of 960 the scale is 0.5 and the width
  // 540, which leaves (1920 - 540) / 2 = 690 on each side. The "window" anchor ignores this and
  // covers the full 1920.
  EXPECT_EQ(Corners("column"), Vec4(690, 0, 1230, 960));
  EXPECT_EQ(Corners("backdrop"), Vec4(0, 0, 1920, 960));
  // Window pixels become canvas units from the anchor at (960, 960): (1000 - 960) / 0.5 = 80 and
  // (900 - 960) / 0.5 = -120.
  EXPECT_EQ(The<RectTransform>("mover").AnchoredPositionAt({1000, 900}), Vec2(80, -120));

  EXPECT_FALSE(Drawn().hidesWorld);
  The<Image>("backdrop").SetActive(true);
  EXPECT_TRUE(Drawn().hidesWorld);
  // Four vertices are one quad, the backdrop's own. The column below it adds none.
  EXPECT_EQ(Drawn().vertices.size(), 4u) << "what it covers is not drawn";
  The<CanvasGroup>("backdrop").alpha = 0.9f;
  EXPECT_FALSE(Drawn().hidesWorld);
}

TEST_F(Widgets, LayoutsFollowTheirActiveChildren) {
  // The column has five children at this level or below that matter: a fixed box, one that the
  // layout ignores, a row whose last child takes the free width, and a grid of three cells.
  Show(R"({"name": "column", "RectTransform": {"anchor": "top-left", "size": [500, 0], "fit": "Height"},
           "VerticalLayout": {"padding": 10, "spacing": 20}, "children": [
            {"name": "a", "RectTransform": {"size": [100, 50]}},
            {"RectTransform": {"size": 999, "ignoreLayout": true}},
            {"name": "row", "RectTransform": {}, "HorizontalLayout": {"spacing": 10}, "children": [
              {"name": "b", "RectTransform": {"size": [70, 80]}}, {"name": "c", "RectTransform": {"grow": 1}}]},
            {"RectTransform": {}, "GridLayout": {"cell": [200, 30], "align": "left"}, "children": [
              {"RectTransform": {}}, {"RectTransform": {}}, {"name": "d", "RectTransform": {}}]}]})");
  // The box is 100 wide, centred in 500, and starts 10 below the top edge at 1920.
  EXPECT_EQ(Corners("a"), Vec4(200, 1860, 300, 1910));
  EXPECT_EQ(Corners("b"), Vec4(10, 1760, 80, 1840));
  // The row is as high as its tallest child, 80. The growing child starts after 10 + 70 + 10 = 90
  // and ends at the padding, 490.
  EXPECT_EQ(Corners("c"), Vec4(90, 1760, 490, 1840));
  // The inner width of 480 holds two cells of 200, so the third cell opens a second row, at 1710
  // down to 1680. The column then ends 10 lower, at 1670.
  EXPECT_EQ(Corners("d"), Vec4(10, 1680, 210, 1710));
  EXPECT_EQ(Corners("column"), Vec4(0, 1670, 500, 1920));
  The<RectTransform>("a").SetActive(false);
  // Hiding the box removes its 50 and one spacing of 20, so the lower edge rises from 1670 to
  // 1740.
  EXPECT_EQ(Corners("column"), Vec4(0, 1740, 500, 1920));
}

TEST_F(Widgets, TheTopmostWidgetTakesThePointer) {
  // The Blocker inside "play" does not take the tap from the button it belongs to, and the plain
  // Image over everything takes no pointer at all.
  Show(R"({"name": "popup", "active": false, "Canvas": {"order": 5}, "CanvasGroup": {}, "Blocker": {},
           "children": [{"name": "ok", "RectTransform": {"size": 100}, "Button": {}}]},
          {"name": "play", "RectTransform": {"size": 400}, "Button": {}, "children": [{"Blocker": {}}]},
          {"Image": {}})");
  CountClicks("ok");
  CountClicks("play");
  app.Tap({540, 960});
  The<Canvas>("popup").SetActive(true);
  app.Tap({540, 960});
  // This point lies on "play", which spans 340 to 740, but outside "ok", which spans 490 to 590.
  // The popup's Blocker takes the tap, so no click is added.
  app.Tap({400, 960});
  EXPECT_THAT(clicks, ElementsAre("play", "ok"));
  EXPECT_FALSE(Ui::FindTapPoint("play"));
  EXPECT_TRUE(Ui::FindTapPoint("popup/ok"));

  clicks.clear();
  // A group that is not interactable still stops the pointer: its own button does not click, and
  // neither does the one behind it.
  The<CanvasGroup>("popup").interactable = false;
  app.Tap({540, 960});
  EXPECT_TRUE(Ui::Tappables().empty());
  // Now the pointer passes through the popup. The drag presses "play" but lets go at y = 100,
  // outside the button.
  The<CanvasGroup>("popup").blocksPointer = false;
  Drag({540, 960}, {540, 100});
  EXPECT_THAT(clicks, ElementsAre()) << "released outside";
  app.Tap({540, 960});
  EXPECT_THAT(clicks, ElementsAre("play"));
}

TEST_F(Widgets, AButtonHiddenOrDestroyedUnderTheFingerDoesNotClick) {
  Show(R"({"name": "a", "Button": {}}, {"name": "b", "Button": {}})");
  CountClicks("a");
  CountClicks("b");
  Finger(InputEvent::Type::FingerDown, {5, 5});
  // The button that took the press is hidden before the release. "a" now lies uncovered under the
  // finger, but it was not the one pressed and must not click either.
  The<Button>("b").SetActive(false);
  Finger(InputEvent::Type::FingerUp, {5, 5});
  Finger(InputEvent::Type::FingerDown, {5, 5});
  // The pressed object is gone when the release arrives, so the release has to cope with a press
  // whose target no longer exists.
  The<Button>("a").Object().DestroyNow();
  Finger(InputEvent::Type::FingerUp, {5, 5});
  EXPECT_THAT(clicks, ElementsAre());
}

TEST_F(Widgets, AListScrollsWithoutClickingWhatWasGrabbed) {
  std::string rows;
  for (int i = 0; i < 20; ++i) {
    rows +=
        fmt::format(R"({}{{"name": "row{}", "RectTransform": {{"size": [0, 200]}}, "Button": {{}}}})", i ? "," : "", i);
  }
  // Twenty rows of 200 make a content of 4000 in a list of 1000, which shows the window from y =
  // 920 to 1920. The offset therefore runs from 0 to 3000.
  Show(R"({"name": "list", "RectTransform": {"anchor": "top", "size": [0, 1000]}, "ScrollView": {}, "children": [
           {"name": "content", "RectTransform": {"anchor": "top", "fit": "Height"}, "VerticalLayout": {},
            "children": [)" +
       rows + "]}]}");
  for (int i = 0; i < 20; ++i) CountClicks(fmt::format("row{}", i));
  const ScrollView& list = The<ScrollView>("list");

  // At y = 500 there is a row by position, but the list's lower edge at 920 cuts it off, so it
  // takes no tap.
  app.Tap({540, 500});
  Drag({540, 1000}, {540, 1300});
  EXPECT_THAT(clicks, ElementsAre()) << "neither a masked row nor a dragged one";
  app.RunFor(3);
  // The finger moved the list by 300. What goes beyond that is the glide after the release.
  EXPECT_GT(list.Offset(), 500) << "it glides on";

  // Pulls the content down by 1900, past its start.
  Drag({540, 1900}, {540, 0});
  app.RunFor(3);
  EXPECT_EQ(list.Offset(), 0) << "it springs back from beyond the end";

  // The wheel acts on what lies under the pointer, so the pointer is first brought over the list.
  // The large step is held to the last offset, 4000 - 1000.
  Finger(InputEvent::Type::Hover, {540, 1500});
  Finger(InputEvent::Type::Wheel, {0, -100});
  EXPECT_EQ(list.Offset(), 3000);
  // At this offset rows 15 to 19 are in view. The search for a tap point has to bring row 7 back
  // into view for the tap to reach it.
  app.Tap(Ui::FindTapPoint("row7").value());
  EXPECT_THAT(clicks, ElementsAre("row7"));
}

TEST_F(Widgets, AToggleGroupKeepsOneOnAndASliderFollowsTheFinger) {
  Show(R"({"ToggleGroup": {}, "children": [
            {"name": "a", "RectTransform": {"anchor": "top", "size": 100}, "Toggle": {"isOn": true}},
            {"name": "b", "RectTransform": {"size": 100}, "Toggle": {}, "children": [{"name": "whenOn"}]}]},
          {"name": "slider", "RectTransform": {"anchor": "bottom-left", "size": [1000, 100]},
           "Slider": {"maxValue": 10, "wholeNumbers": true}, "children": [{"name": "fill", "RectTransform": {}}]})");
  std::vector<bool> heard;
  for (const char* name : {"a", "b"})
    The<Toggle>(name).onValueChanged.Add(nullptr, [&](bool on) { heard.push_back(on); });
  EXPECT_FALSE(The<Toggle>("b").whenOn->ActiveSelf());
  app.Tap({540, 960});
  app.Tap({540, 960});
  // The first tap turns "a" off and then "b" on, each heard once. The second tap on "b" changes
  // nothing, as the group does not let its last toggle go off.
  EXPECT_THAT(heard, ElementsAre(false, true));
  EXPECT_TRUE(The<Toggle>("b").whenOn->ActiveSelf());

  // The finger leaves the slider upwards and still drives it. At x = 680 of 1000 the value is 6.8,
  // which whole numbers round to 7.
  Drag({100, 50}, {680, 400});
  EXPECT_EQ(The<Slider>("slider").Value(), 7);
  EXPECT_EQ(Corners("fill"), Vec4(0, 0, 700, 100));
}

TEST_F(Widgets, AnInputFieldEditsWholeCharactersAndKeepsASecret) {
  Show(R"({"name": "field", "RectTransform": {"size": [600, 100]}, "InputField": {"masked": true, "characterLimit": 6},
           "children": [{"name": "label", "Text": {}}]})");
  InputField& field = The<InputField>("field");
  // Nothing has the focus yet, so this text is dropped. The tap gives it to the field.
  Type("unheard");
  app.Tap({540, 960});
  Type("añé");
  app.Press(Key::Left);
  // The caret stands before "é", and one press removes the "ñ" whole, although it takes two bytes.
  app.Press(Key::Backspace);
  EXPECT_EQ(field.text, "aé");

  // The paste goes in at the caret without its line break. With two characters present and a limit
  // of 6, four of the six digits fit.
  app.Desktop().clipboard = "1\n23456";
  Input::Send({InputEvent::Type::KeyDown, Key::LeftControl});
  app.Press(Key::V);
  // Control is still held, so this is a copy. A masked field gives nothing away: the clipboard
  // keeps its earlier text, and the label shows one dot for each character.
  app.Press(Key::C);
  EXPECT_EQ(field.text, "a1234é");
  EXPECT_EQ(app.Desktop().clipboard, "1\n23456");
  EXPECT_THAT(Ui::VisibleTexts(), ElementsAre("••••••"));
  app.Tap({5, 5});
  EXPECT_FALSE(Ui::IsTyping());
}

TEST_F(Widgets, TextWrapsThenShrinksThenEndsInAnEllipsis) {
  Show(R"({"name": "label", "RectTransform": {"size": [400, 100]}, "Text": {"size": 80}})");
  Text& label = The<Text>("label");
  const auto expectInside = [&] {
    const DrawList list = Drawn();
    EXPECT_FALSE(list.vertices.empty());
    for (const auto& vertex : list.vertices) {
      // The box spans 340..740 by 910..1010. The 8 and 10 pixels around it leave room for glyph
      // quads that reach a little past their letters. The inner parentheses keep the commas in the
      // braces from splitting the macro's argument.
      ASSERT_TRUE((Rect{{332, 900}, {748, 1020}}.Contains(vertex.position))) << label.text;
    }
  };
  label.text = "one two three four five";
  // A width of 0 asks for the size without wrapping. One line at size 80 is 96 high, and at a
  // width of 400 the text needs three.
  EXPECT_FLOAT_EQ(label.PreferredSize(0).y, 96);
  EXPECT_FLOAT_EQ(label.PreferredSize(400).y, 3 * 96);
  // Three lines of 96 do not fit into a height of 100, so the letters have shrunk and none are
  // lost. The 300 letters below do not fit even then.
  EXPECT_FALSE(label.IsCutShort());
  expectInside();
  for (const bool wrap : {true, false}) {
    label.wrap = wrap;
    label.text = std::string(300, 'W');
    EXPECT_TRUE(label.IsCutShort());
    expectInside();
  }
}

TEST_F(Widgets, MarkupIsReadOnlyWhereItIsMeant) {
  Show(R"({"name": "label", "Text": {}})");
  Text& label = The<Text>("label");
  // Tags that are unknown or have a value that cannot be read stay as text, while closing tags
  // with nothing to close vanish. Sizes of 1e30 and -5 are accepted and must still draw something.
  // The last text has 10 bytes with a null among them, hence the stated length: its broken byte is
  // replaced and its two control characters are dropped.
  const std::pair<std::string, std::string> cases[] = {
      {"a<color=#f00>b</color><br><size=20>c</size><sprite=7>", "ab\nc"},
      {"1 < 2 <b> <color=nonsense> <size=nan> <", "1 < 2 <b> <color=nonsense> <size=nan> <"},
      {"</color></size><size=1e30>x<size=-5>y", "xy"},
      {Text::Escape("<size=900>me"), "<size=900>me"},
      {std::string("\xff\0\x07z\u0416\U0010FFFF", 10), "\uFFFDz\u0416\U0010FFFF"}};
  for (const auto& [text, shown] : cases) {
    label.text = text;
    EXPECT_EQ(label.Shown(), shown);
    EXPECT_FALSE(Drawn().vertices.empty());
  }
  label.text = "AV<color=#00000000>AV</color>";
  // Two visible letters of four vertices each. The transparent pair is left out of the drawing but
  // keeps its place in the width.
  EXPECT_EQ(Drawn().vertices.size(), 8u);
  const float typing = label.PreferredSize(0).x;
  label.text = "AVAV";
  EXPECT_EQ(label.PreferredSize(0).x, typing) << "letters must not move as they are revealed";
  label.rich = false;
  label.text = "<br>";
  EXPECT_EQ(label.Shown(), "<br>");
}

TEST_F(Widgets, FillsShowTheirShareOfAPicture) {
  app.WriteContent("square.svg", R"(<svg viewBox="0 0 10 10"><rect width="10" height="10" fill="red"/></svg>)");
  Show(R"({"name": "image", "RectTransform": {"size": 100}, "Image": {"sprite": "square.svg"}})");
  Image& image = The<Image>("image");
  // The centres are measured from the middle of a square of 100. Half from the left has its centre
  // at -25, and a fifth from the top lies between 30 and 50, so at 40. Clockwise starts at the
  // top, so a quarter is the upper right one. Three quarters the other way leave out just that
  // one: -25 / 3 is -8.33.
  for (const auto& [direction, amount, centerOfMass] : {std::tuple{FillDirection::Right, 0.5f, Vec2(-25, 0)},
                                                        {FillDirection::Down, 0.2f, {0, 40}},
                                                        {FillDirection::Clockwise, 0.25f, {25, 25}},
                                                        {FillDirection::Anticlockwise, 0.75f, {-8.33f, -8.33f}}}) {
    image.fillDirection = direction;
    image.fillAmount = amount;
    const DrawList list = Drawn();
    float area = 0;
    Vec2 moment;
    for (size_t i = 0; i < list.indices.size(); i += 3) {
      const auto corner = [&](size_t n) { return list.vertices[list.indices[i + n]].position - Vec2(540, 960); };
      // Half the determinant of two sides is the area of a triangle. Its sign depends on the
      // winding, which does not matter here.
      const float part = std::abs(glm::determinant(glm::mat2(corner(1) - corner(0), corner(2) - corner(0)))) / 2;
      area += part;
      // The centre of each triangle is weighted by its area, so the sum divided by the whole area
      // is the centre of the shape, however it was cut into triangles.
      moment += part * (corner(0) + corner(1) + corner(2)) / 3.0f;
    }
    EXPECT_NEAR(area, amount * 10000, 1);
    EXPECT_LT(glm::distance(moment / area, centerOfMass), 0.1f) << EnumName(direction);
  }
}

TEST_F(Widgets, PicturesAreRasterisedOnceAtTheSizeTheyAreDrawn) {
  app.WriteContent("wide.svg", R"(<svg viewBox="0 0 40 10"><rect width="40" height="10" fill="red"/></svg>)");
  Show(R"({"name": "image", "RectTransform": {"size": 800}, "Image": {"sprite": "wide.svg"}})");
  const auto texture = Drawn().batches.at(0).texture;
  // The picture is four times as wide as it is high and fits into the box of 800 as 800 by 200.
  EXPECT_EQ(texture->Size(), Int2(800, 200));
  The<Image>("image").Object().SetLocalScale(Vec3(1.1f));
  // Holding the first texture keeps it alive, so an equal pointer really means the same texture. A
  // small zoom does not make a new one.
  EXPECT_EQ(Drawn().batches.at(0).texture, texture);

  The<Image>("image").mode = ImageMode::Cover;
  // To cover a box of 880 by 880 the whole picture would have to be 3520 wide.
  EXPECT_LT(Drawn().batches.at(0).texture->Size().x, 900) << "only the part that shows";

  EXPECT_FALSE(Sprite::FromBytes("<svg viewBox='0 0 1 1'/>"));
  // The bytes start as a PNG of 1 by 1 pixel and then break off. The nulls inside need the stated
  // length of 30.
  EXPECT_FALSE(Sprite::FromBytes(std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\1\0\0\0\1broken", 30)));
}

// Takes what is uploaded, as a GPU would, and puts it together.
class UploadedPixels : public Gpu {
 public:
  const GpuInfo& Info() const override { return info_; }
  void DrawFrame(Int2) override {}
  Bitmap ReadFrame(Int2) override { return {}; }
  void Upload(Texture& texture) override {
    // A texture of another size starts a new picture.
    if (texture.Size() != Int2(whole.width, whole.height)) whole = Bitmap(texture.Size().x, texture.Size().y);
    // Taking the pieces removes them from the texture, as a real upload would. The test relies on
    // this to show that nothing is left waiting.
    for (const auto& [topLeft, bitmap] : texture.TakePending()) {
      largest = std::max(largest, bitmap.pixels.size());
      for (int y = 0; y < bitmap.height; ++y) {
        // Copies one row to its place in the whole. In a picture 900 wide, the first row of a
        // piece at (0, 80) goes to byte 4 * 900 * 80 = 288,000.
        std::ranges::copy_n(&bitmap.pixels[size_t{4} * bitmap.width * y], ptrdiff_t{4} * bitmap.width,
                            &whole.pixels[size_t{4} * (whole.width * (topLeft.y + y) + topLeft.x)]);
      }
    }
  }

  Bitmap whole;
  size_t largest = 0;  // bytes of the largest piece

 private:
  GpuInfo info_;
};

// A large picture goes to the GPU a band of rows at a time, each as soon as it is made: what waits for the GPU is never
// more than a band. Its file is decoded once for all the bands, and they make the same picture as one piece would,
// without seams.
TEST(PictureBands, ALargePictureGoesToTheGpuABandAtATime) {
  UploadedPixels* gpu = nullptr;
  TestApp app([&](AppOptions&, Backends& backends) {
    backends.window = MakeNullWindow({1080, 1920});
    backends.gpu = std::make_unique<UploadedPixels>();
    // The app owns the object from here on. This pointer is good for as long as app lives.
    gpu = static_cast<UploadedPixels*>(backends.gpu.get());
  });
  // Edges across the rows, between the lines at which a row is sampled: a band put out of place would move them.
  app.WriteContent("stripes.svg", R"(<svg viewBox="0 0 10 10"><rect y="0.5133" width="10" height="1.1111"/>
      <rect y="2.3578" width="10" height="0.8"/><rect y="4.7133" width="10" height="2.2"/><rect y="7.9022" width="10"
      height="0.6444"/></svg>)");
  app.Load(R"([{"Canvas": {}, "children": [{"RectTransform": {"size": 900}, "Image": {"sprite": "stripes.svg"}}]}])");
  const auto stripes = Assets::Load<Sprite>("stripes.svg");
  DrawList list;
  Ui::Draw(list);
  ASSERT_EQ(gpu->whole.width, 900);
  // 80 rows are 288,000 bytes, where the whole picture takes 3,240,000.
  EXPECT_LE(gpu->largest, size_t{4} * 900 * 80) << "a band at a time";
  EXPECT_TRUE(list.batches.at(0).texture->TakePending().empty()) << "nothing is left waiting for the frame";
  // Read before the picture is rasterised again below, so the count covers the bands alone.
  EXPECT_EQ(stripes->Decodes(), 1) << "one decoding for all the bands";

  const Bitmap single = stripes->Rasterise({900, 900});
  // Compares each byte, so a band that is shifted or has a seam shows up.
  EXPECT_TRUE(single.pixels == gpu->whole.pixels) << "the same picture";
}

// A glow has no edges to keep sharp: it is made at half the pixels it covers, and a zoom does not make it larger.
TEST_F(Widgets, ASoftPictureIsMadeAtHalfItsPixelsWhateverItsZoom) {
  app.WriteContent("glow.svg", R"(<svg viewBox="0 0 10 10"><circle cx="5" cy="5" r="5" fill="white"/></svg>)");
  Show(R"({"name": "sharp", "RectTransform": {"size": 800}, "Image": {"sprite": "glow.svg"}},
          {"name": "soft", "RectTransform": {"size": 800}, "Image": {"sprite": "glow.svg", "soft": true}})");
  const auto sizes = [&] {
    const DrawList list = Drawn();
    std::vector<int> sides;
    for (const DrawList::Batch& batch : list.batches) sides.push_back(batch.texture->Size().x);
    return sides;
  };
  EXPECT_THAT(sizes(), ElementsAre(800, 400));
  for (const char* name : {"sharp", "soft"}) The<Image>(name).Object().SetLocalScale(Vec3(1.5f));
  // The sharp picture now covers 1200 pixels and gets a raster of twice its first size. The soft
  // one keeps its 400.
  EXPECT_THAT(sizes(), ElementsAre(1600, 400));
}

// The pictures of a screen that closes are let go in the first frame that does not show them, before that frame's
// pictures are made, and not at the next periodic trim: a player's memory would otherwise hold both screens.
TEST_F(Widgets, AClosedScreensPicturesAreLetGoBeforeTheNextScreensAreMade) {
  for (const char* name : {"a.svg", "b.svg", "next.svg"}) {
    app.WriteContent(name, R"(<svg viewBox="0 0 10 10"><rect width="10" height="10" fill="red"/></svg>)");
  }
  Show(R"({"name": "closing", "children": [
            {"RectTransform": {"size": 1200}, "Image": {"sprite": "a.svg"}},
            {"RectTransform": {"size": 1200}, "Image": {"sprite": "b.svg"}}]},
          {"name": "next", "active": false, "RectTransform": {"size": 1200}, "Image": {"sprite": "next.svg"}})");
  // Weak pointers watch the textures without keeping them, so expired tells whether the cache has
  // let go.
  std::vector<std::weak_ptr<Texture>> closing;
  for (const DrawList::Batch& batch : Drawn().batches) closing.push_back(batch.texture);
  ASSERT_EQ(closing.size(), 2u);
  while (Time::FrameCount() % 30 != 10) app.Step();
  // The wait above ends 10 frames past a multiple of 30, so the next frames are meant to fall
  // between two periodic trims, and a trim cannot be what frees the pictures.
  root->FindDescendant("closing")->SetActive(false);
  root->FindDescendant("next")->SetActive(true);
  app.Step();
  const DrawList list = Drawn();
  ASSERT_EQ(list.batches.size(), 1u);
  // Each picture has 1200 * 1200 = 1,440,000 pixels. A screen has 1080 * 1920 = 2,073,600, less
  // than two of them.
  EXPECT_TRUE(closing[0].expired() && closing[1].expired()) << "two such pictures are more than a screen holds";
}

// A screen under an opaque popup is not painted, but it shows again when the popup closes: its pictures are kept
// meanwhile, up to a few screens' worth, and drawn again then rather than made anew. A larger one is let go, and so is
// a screen that closes under the popup.
TEST_F(Widgets, AScreenUnderAnOpaquePopupKeepsItsPicturesForWhenThePopupCloses) {
  const auto play = [&](int frames) {
    for (int i = 0; i < frames; ++i) {
      app.Step();
      Drawn();
    }
  };
  // Two pictures come to about 1.4 screens and are kept. Seven come to almost five and are not.
  for (const auto& [pictures, kept] : {std::pair(2, true), std::pair(7, false)}) {
    std::string card;
    for (int i = 0; i < pictures; ++i) {
      const std::string name = fmt::format("card{}.svg", i);
      app.WriteContent(name, R"(<svg viewBox="0 0 10 10"><rect width="10" height="10" fill="red"/></svg>)");
      card +=
          fmt::format(R"({}{{"RectTransform": {{"size": 1200}}, "Image": {{"sprite": "{}"}}}})", i ? "," : "", name);
    }
    Show(R"({"name": "card", "children": [)" + card + R"(]},
            {"name": "popup", "active": false, "RectTransform": {"anchor": "window"}, "Image": {"color": "#1d1650"}})");
    std::vector<std::weak_ptr<Texture>> drawn;
    for (const DrawList::Batch& batch : Drawn().batches) drawn.push_back(batch.texture);
    // One batch for each picture shows that every one has a texture of its own and none went into
    // the atlas.
    ASSERT_EQ(std::ssize(drawn), pictures);
    const auto keptOnes = [&] { return std::ranges::count_if(drawn, [](const auto& t) { return !t.expired(); }); };

    root->FindDescendant("popup")->SetActive(true);
    // Forty frames are enough for a periodic trim to have passed.
    play(40);
    ASSERT_TRUE(Drawn().hidesWorld);
    EXPECT_EQ(keptOnes(), kept ? pictures : 0) << pictures << " pictures under the popup";
    root->FindDescendant("popup")->SetActive(false);
    // The same texture and not merely an equal picture: it was not made anew.
    if (kept) EXPECT_EQ(Drawn().batches.at(0).texture, drawn[0].lock()) << "drawn again as it was";

    root->FindDescendant("popup")->SetActive(true);
    play(2);
    // The card closes while the popup still hides it. One frame later its pictures must be gone,
    // although they would have been within the amount kept a moment ago.
    root->FindDescendant("card")->SetActive(false);
    play(1);
    EXPECT_EQ(keptOnes(), 0) << "closed under the popup";
    // Clears the scene, so that the next round finds one card and one popup.
    root->DestroyNow();
  }
}

TEST_F(Widgets, PicturesOffScreenAreKeptUpToAScreensWorth) {
  for (const char* name : {"older.svg", "newer.svg"}) {
    app.WriteContent(name, R"(<svg viewBox="0 0 10 10"><rect width="10" height="10" fill="red"/></svg>)");
  }
  Show(R"({"name": "older", "RectTransform": {"size": 1200}, "Image": {"sprite": "older.svg"}},
          {"name": "newer", "RectTransform": {"size": 1200}, "Image": {"sprite": "newer.svg"}})");
  std::weak_ptr<Texture> older, newer;
  {
    // The list holds its textures, so it lives in a block of its own. Kept any longer, it would
    // stop them from expiring.
    const DrawList list = Drawn();
    ASSERT_EQ(list.batches.size(), 2u);
    older = list.batches[0].texture;
    newer = list.batches[1].texture;
  }
  const auto play = [&](int frames) {
    for (int i = 0; i < frames; ++i) {
      app.Step();
      Drawn();
    }
  };
  The<Image>("older").Object().SetActive(false);
  // The five frames between the two make it plain which picture was seen last.
  play(5);
  The<Image>("newer").Object().SetActive(false);
  play(40);
  EXPECT_TRUE(older.expired()) << "two pictures of this size are more than a screen holds";
  EXPECT_FALSE(newer.expired()) << "the one last seen is kept";
}

// Under an opaque backdrop over the whole window, a box or a picture already drawn once, nothing is painted, so the
// pictures of the screen below are not made. The picture below is drawn once, its file is removed and it is given a
// new size: it is painted when a warning says that it cannot be read again.
TEST_F(Widgets, WhatAnOpaqueBackdropOverTheWindowHidesIsNotPainted) {
  // The second value says whether the cover hides what lies below. Those that do not each leave
  // something open: an alpha below ff in one of the two colours, rounded corners, a partial fill,
  // 20 pixels of height, a group's alpha, a square picture fitted into a tall window, or the
  // corners around a circle.
  const std::pair<const char*, bool> covers[] = {
      {R"("RectTransform": {"anchor": "window"}, "Image": {"color": "#1d1650", "bottomColor": "#5a2aa8"})", true},
      {R"("RectTransform": {"anchor": "window"}, "Image": {"sprite": "tall.svg", "mode": "Cover"})", true},
      {R"("RectTransform": {"anchor": "window"}, "Image": {"color": "#1d1650f0"})", false},
      {R"("RectTransform": {"anchor": "window"}, "Image": {"color": "#1d1650", "bottomColor": "#5a2aa8c0"})", false},
      {R"("RectTransform": {"anchor": "window"}, "Image": {"color": "#1d1650", "radius": 40})", false},
      {R"("RectTransform": {"anchor": "window"}, "Image": {"color": "#1d1650", "fillAmount": 0.9})", false},
      {R"("RectTransform": {"size": [1080, 1900]}, "Image": {"color": "#1d1650"})", false},
      {R"("RectTransform": {"anchor": "window"}, "CanvasGroup": {"alpha": 0.9}, "Image": {"color": "#1d1650"})", false},
      {R"("RectTransform": {"anchor": "window"}, "Image": {"sprite": "navy.svg"})", false},
      {R"("RectTransform": {"anchor": "window"}, "Image": {"sprite": "ring.svg", "mode": "Stretch"})", false},
  };
  app.WriteContent("navy.svg", R"(<svg viewBox="0 0 4 4"><rect width="4" height="4" fill="navy"/></svg>)");
  app.WriteContent("tall.svg", R"(<svg viewBox="0 0 9 16"><rect width="9" height="16" fill="navy"/></svg>)");
  app.WriteContent("ring.svg", R"(<svg viewBox="0 0 4 4"><circle cx="2" cy="2" r="2" fill="navy"/></svg>)");
  // Counts the warnings so far. It goes up by one in each round and so also gives each round a
  // file name of its own.
  int painted = 0;
  for (const auto& [cover, hides] : covers) {
    const std::string below = fmt::format("below{}.svg", painted);
    app.WriteContent(below, R"(<svg viewBox="0 0 4 4"><rect width="4" height="4" fill="red"/></svg>)");
    Show(fmt::format(R"({{"name": "below", "RectTransform": {{"size": 300}}, "Image": {{"sprite": "{}"}}}},
                        {{"name": "cover", {}}})",
                     below, cover));
    // This first drawing lets a picture used as a cover get its raster, since one that has not
    // been drawn yet hides nothing.
    Drawn();
    app.RemoveContent(below);
    // With a new size the old raster no longer serves. If the picture is painted, its file has to
    // be read, and the removed file gives the warning.
    The<RectTransform>("below").SetSizeDelta(Vec2(200));
    EXPECT_EQ(Drawn().hidesWorld, hides) << cover;
    if (hides) {
      EXPECT_EQ(app.log.Count("cannot be read again"), painted) << cover;
      // A cover that hides is now made translucent, so the picture below must be painted and the
      // warning arrive after all. This shows that its absence before was due to the cover.
      The<Image>("cover").color.a = 0.5f;
      Drawn();
    }
    EXPECT_EQ(app.log.Count("cannot be read again"), ++painted) << cover;
    root->DestroyNow();
  }
}

// A picture that grows is rasterised anew for its first sizes, and then somewhat larger, so that one raster serves
// several frames. Sizes it has grown out of are let go at once, not when the cache is next trimmed.
TEST_F(Widgets, APictureThatGrowsHoldsOneRasterAndSoonServesSeveralFramesFromIt) {
  app.WriteContent("rays.svg", R"(<svg viewBox="0 0 10 10"><circle cx="5" cy="5" r="5" fill="gold"/></svg>)");
  Show(R"({"name": "rays", "RectTransform": {"size": 600}, "Image": {"sprite": "rays.svg"}})");
  std::vector<std::weak_ptr<Texture>> made;
  int reused = 0;
  for (int frame = 0; frame < 20; ++frame) {
    // Grows by 4 percent a frame, from 600 to about 1264 in the last.
    The<RectTransform>("rays").SetSizeDelta(Vec2(600.0f * std::pow(1.04f, static_cast<float>(frame))));
    app.Step();
    const auto texture = Drawn().batches.at(0).texture;
    // The newest raster is compared with the one just drawn. Another texture means that a new
    // raster was made.
    if (!made.empty() && made.back().lock() == texture) {
      ++reused;
    } else {
      made.push_back(texture);
    }
    // At most the raster in use and the one before it may be alive.
    EXPECT_LE(std::ranges::count_if(made, [](const auto& t) { return !t.expired(); }), 2) << "frame " << frame;
  }
  // Ten reuses in 20 frames mean that at most ten rasters were made.
  EXPECT_GE(reused, 10) << "once it is seen to grow, a larger raster serves the next frames";
}

// Makes an opaque picture of one colour, four bytes to a pixel.
Bitmap Solid(int width, int height, std::array<uint8_t, 3> color) {
  Bitmap bitmap(width, height);
  for (size_t i = 0; i < bitmap.pixels.size(); i += 4) {
    std::copy(color.begin(), color.end(), &bitmap.pixels[i]);
    bitmap.pixels[i + 3] = 255;
  }
  return bitmap;
}
Bitmap Red(int side) { return Solid(side, side, {255, 0, 0}); }

// A picture from outside is shrunk to its box as it is decoded, each new pixel the mean of the premultiplied ones that
// it covers, and is never enlarged.
TEST(PicturesFromOutside, AreDecodedToFitTheirBox) {
  Bitmap halfSeen(2, 1);
  halfSeen.pixels = {255, 255, 255, 255, 255, 0, 0, 0};  // white, and a red that cannot be seen
  const std::string wide = Graphics::EncodePng(Solid(1600, 600, {0, 0, 255}));
  const Bitmap shrunk = Sprite::DecodeToFit(Graphics::EncodePng(halfSeen), {1, 1});
  // The red has an alpha of 0 and counts as nothing once premultiplied. Each channel is then the
  // mean of 255 and 0, rounded down to 127. Without that step the pixel would be tinted red.
  EXPECT_EQ(shrunk.pixels, (std::vector<uint8_t>{127, 127, 127, 127}));
  const Bitmap fitted = Sprite::DecodeToFit(wide, {788, 591});
  // The width is the tighter side: 788 / 1600 = 0.4925, and 600 * 0.4925 = 295.5 is rounded to
  // 296.
  EXPECT_EQ(Int2(fitted.width, fitted.height), Int2(788, 296));
  EXPECT_EQ(fitted.pixels, Solid(788, 296, {0, 0, 255}).pixels);
  // A picture of 4 by 4 is smaller than the box and keeps its size.
  EXPECT_EQ(Sprite::DecodeToFit(Graphics::EncodePng(Red(4)), {788, 591}).pixels, Red(4).pixels);
  EXPECT_EQ(Sprite::DeclaredSize(wide), Int2(1600, 600));

  std::stop_source stopped;
  // The stop is asked for before the decoding begins. It gives an empty picture, as do a file cut
  // short and an SVG, which is not accepted from outside.
  stopped.request_stop();
  EXPECT_TRUE(Sprite::DecodeToFit(wide, {788, 591}, stopped.get_token()).pixels.empty());
  EXPECT_TRUE(Sprite::DecodeToFit(wide.substr(0, 100), {788, 591}).pixels.empty());
  EXPECT_TRUE(Sprite::DecodeToFit("<svg width=\"4\" height=\"4\"></svg>", {788, 591}).pixels.empty());
}

// Content pictures are not held in memory: each new size reads the file again. A file replaced by a whole picture of
// the same proportions is drawn from then on; one that is gone or of another shape is not, and is said so once.
TEST_F(Widgets, APictureIsReadAgainForEachSizeAndFollowsItsFileWhileItFits) {
  app.WriteContent("red.svg", R"(<svg viewBox="0 0 4 4"><rect width="4" height="4" fill="red"/></svg>)");
  app.WriteContent("red.png", Graphics::EncodePng(Red(4)));
  const auto vector = Assets::Load<Sprite>("red.svg"), photo = Assets::Load<Sprite>("red.png");
  for (const auto& sprite : {vector, photo}) {
    EXPECT_EQ(sprite->Rasterise({4, 4}).pixels, Red(4).pixels);
    EXPECT_EQ(sprite->Rasterise({2, 2}).pixels, Red(2).pixels);
  }

  // The new files are 8 by 8, still square, so they replace the old ones. The rectangle names no
  // fill and is black by default.
  app.WriteContent("red.svg", R"(<svg width="8" height="8" viewBox="0 0 8 8"><rect width="8" height="8"/></svg>)");
  app.WriteContent("red.png", Graphics::EncodePng(Solid(8, 8, {0, 0, 255})));
  EXPECT_EQ(vector->Rasterise({2, 2}).pixels, Solid(2, 2, {0, 0, 0}).pixels);
  EXPECT_EQ(photo->Rasterise({2, 2}).pixels, Solid(2, 2, {0, 0, 255}).pixels);
  EXPECT_EQ(app.log.Count("cannot be read again"), 0);

  // One file now has the proportions 2 to 1 and the other is gone. Neither can stand for the
  // square that was loaded.
  app.WriteContent("red.svg", R"(<svg viewBox="0 0 8 4"><rect width="8" height="4" fill="red"/></svg>)");
  app.RemoveContent("red.png");
  // Two rounds, to show that the warning is not repeated: the count below is still one for each
  // picture.
  for (int round = 0; round < 2; ++round) {
    for (const auto& sprite : {vector, photo}) {
      // With no usable file, Rasterise gives a blank picture of the size asked for. Keeping the
      // earlier pixels on the screen is left to the drawing, which a later test covers.
      EXPECT_EQ(sprite->Rasterise({3, 3}).pixels, Bitmap(3, 3).pixels);
      EXPECT_TRUE(sprite->FileChanged());
    }
  }
  EXPECT_EQ(app.log.Count("cannot be read again"), 2) << "once for each picture";
}

// The pixels that the quad drawn in that place shows, as they wait for the GPU: the null one takes none.
Bitmap ShownBy(const DrawList& list, size_t quad, Int2* textureSize = nullptr) {
  // A quad takes 6 indices and 4 vertices, so quad 3 begins at index 18 and has the vertices 12 to
  // 15. The batch that holds its first index has its texture.
  const auto batch = std::ranges::find_if(list.batches, [&](const DrawList::Batch& b) {
    return b.firstIndex <= 6 * quad && 6 * quad < b.firstIndex + b.indexCount;
  });
  if (batch == list.batches.end() || !batch->texture) return {};
  const Texture& texture = *batch->texture;
  if (textureSize) *textureSize = texture.Size();
  // Starts from the opposite ends, so the first vertex sets both corners.
  Vec2 low(1), high(0);
  for (size_t i = 4 * quad; i < 4 * quad + 4; ++i) {
    low = glm::min(low, list.vertices.at(i).uv);
    high = glm::max(high, list.vertices.at(i).uv);
  }
  // The corners in texture coordinates, times the texture's size, give the pixels. In an atlas
  // this picks out the one picture among the others.
  const Int2 from(glm::round(low * Vec2(texture.Size()))), to(glm::round(high * Vec2(texture.Size())));
  return texture.PendingPixels(from, to - from);
}

// A file that is removed, cut short or given another shape while the game runs: the screen keeps what it drew, also
// once the screen has been closed and its pictures let go (a large one), or the atlas has started afresh (a small
// one). A file caught half-written is drawn once it is whole.
TEST_F(Widgets, APictureWhoseFileChangedIsDrawnFromItsEarlierPixels) {
  const std::string vector = R"(<svg viewBox="0 0 4 4"><rect width="4" height="4" fill="red"/></svg>)";
  const std::string photo = Graphics::EncodePng(Red(512));
  const auto isVector = [](const std::string& bytes) { return bytes.ends_with("</svg>"); };
  const auto cut = [](const std::string& bytes) { return bytes.substr(0, bytes.size() / 2); };
  const auto blue = [&](const std::string& bytes) {
    return isVector(bytes) ? R"(<svg viewBox="0 0 8 8"><rect width="8" height="8" fill="blue"/></svg>)"
                           : Graphics::EncodePng(Solid(512, 512, {0, 0, 255}));
  };
  // An empty text from after means that the file is removed. The one change with a later is the
  // file that is first cut short and then whole again, in blue.
  const struct {
    const char* name;
    std::function<std::string(const std::string&)> after, later;  // the file's bytes, and a while after that
  } changes[] = {
      {"unchanged", [](const std::string& bytes) { return bytes; }, nullptr},
      {"gone", [](const std::string&) { return std::string(); }, nullptr},
      {"reshaped",
       [&](const std::string& bytes) {
         return isVector(bytes) ? R"(<svg viewBox="0 0 8 4"><rect width="8" height="4" fill="red"/></svg>)"
                                : Graphics::EncodePng(Solid(512, 256, {255, 0, 0}));
       },
       nullptr},
      {"cut", cut, blue},
  };
  const std::array<uint8_t, 3> kRed{255, 0, 0}, kBlue{0, 0, 255};
  std::vector<Int2> textureSizes;  // that the last pictures shown were drawn from
  const auto expectShown = [&](const char* when, const auto& colorOf) {
    const DrawList list = Drawn();
    // Four changes in two kinds make 8 pictures, or 32 vertices. Any other number would put the
    // quads out of step with the changes.
    ASSERT_EQ(list.vertices.size(), 4 * std::size(changes) * 2) << when;
    textureSizes.clear();
    for (size_t quad = 0; quad < std::size(changes) * 2; ++quad) {
      // Quads follow the order in which the scene was written: quad / 2 is the change, and an odd
      // quad is the PNG.
      const Bitmap shown = ShownBy(list, quad, &textureSizes.emplace_back());
      const auto color = colorOf(changes[quad / 2]);
      EXPECT_TRUE(shown.pixels == Solid(shown.width, shown.height, color).pixels)
          << changes[quad / 2].name << (quad % 2 ? ".png" : ".svg") << " " << when << ": " << shown.width
          << " pixels, not all " << (color == kRed ? "red" : "blue");
    }
  };
  const auto anyRed = [&](const auto&) { return kRed; };
  const auto resize = [&](float side) {
    for (const auto& change : changes) {
      for (const char* kind : {"svg", "png"}) {
        The<RectTransform>(fmt::format("{}.{}", change.name, kind)).SetSizeDelta(Vec2(side));
      }
    }
  };
  app.WriteContent("away.svg", R"(<svg viewBox="0 0 10 10"><rect width="10" height="10" fill="green"/></svg>)");

  // 300 pixels are pictures of their own, and 100 in the atlas.
  int round = 0;
  for (const float side : {300.0f, 100.0f}) {
    SCOPED_TRACE(side);
    std::string images;
    for (const auto& change : changes) {
      for (const char* kind : {"svg", "png"}) {
        // The round is part of the file's name, so the second round starts with pictures that have
        // not been read or warned about.
        const std::string name = fmt::format("{}.{}", change.name, kind), file = fmt::format("{}{}", round, name);
        app.WriteContent(file, kind == std::string("svg") ? vector : photo);
        images += fmt::format(R"({}{{"name": "{}", "RectTransform": {{"size": {}}}, "Image": {{"sprite": "{}"}}}})",
                              images.empty() ? "" : ",", name, side, file);
      }
    }
    // Elsewhere: more pictures than are kept off screen, and more letters than the atlas holds.
    Show(fmt::format(R"({{"name": "here", "children": [{}]}}, {{"name": "away", "active": false, "children": [
                        {{"RectTransform": {{"size": 1200}}, "Image": {{"sprite": "away.svg"}}}},
                        {{"RectTransform": {{"size": 1201}}, "Image": {{"sprite": "away.svg"}}}},
                        {{"Text": {{"text": "ABCDEFGHIJKLMNOPQRSTUVWXYZ 0123456789", "size": 240, "minSize": 240,
                                    "outline": 20}}}}]}})",
                     images));
    expectShown("at first", anyRed);

    for (const auto& change : changes) {
      for (const char* kind : {"svg", "png"}) {
        const std::string file = fmt::format("{}{}.{}", round, change.name, kind);
        const std::string after = change.after(kind == std::string("svg") ? vector : photo);
        after.empty() ? app.RemoveContent(file) : app.WriteContent(file, after);
      }
    }
    // A new size cannot use the earlier raster, so the file is looked at again and the change is
    // noticed.
    resize(side * 0.6f);
    app.Step();
    expectShown("at a new size", anyRed);
    // Three of the four changes spoil the file, in two kinds each: 6 warnings in a round, 12 after
    // both.
    EXPECT_EQ(app.log.Count("cannot be read again"), 6 * (round + 1)) << "once for each changed picture";

    const auto show = [&](const char* name, bool active) { root->FindDescendant(name)->SetActive(active); };
    show("here", false);
    show("away", true);
    // Three frames with the other screen shown, in which the pictures here are let go and the
    // atlas starts afresh.
    for (int frame = 0; frame < 3; ++frame) {
      app.Step();
      Drawn();
    }
    show("away", false);
    app.Step();
    Drawn();
    show("here", true);
    resize(side);
    app.Step();
    expectShown("once its screen was closed and the atlas started afresh", anyRed);
    // Starts at 2 to pass over the unchanged pair, which may be drawn from an atlas. The others
    // must not keep a whole atlas alive for one small picture.
    for (size_t quad = 2; quad < textureSizes.size(); ++quad) {
      EXPECT_LE(textureSizes[quad].x, 512) << "what is kept of a changed picture holds no whole atlas";
    }

    for (const auto& change : changes) {
      if (!change.later) continue;
      for (const char* kind : {"svg", "png"}) {
        app.WriteContent(fmt::format("{}{}.{}", round, change.name, kind),
                         change.later(kind == std::string("svg") ? vector : photo));
      }
    }
    // The file is whole again, but the picture is still red: a changed file is looked at only now
    // and then.
    resize(side * 0.8f);
    app.Step();
    expectShown("while its file is not read at every frame or size", anyRed);
    // After 60 steps, about a second, the whole file must have been found.
    app.Step(60);
    const auto blueOnceLater = [&](const auto& change) { return change.later ? kBlue : kRed; };
    expectShown("a second after the file was whole", blueOnceLater);
    // The text counted here is not contained in the warning "cannot be read again", so the two
    // counts stay apart.
    EXPECT_EQ(app.log.Count("can be read again"), 2 * (round + 1));

    // Caught half-written once more: drawn from what it was, and said no more.
    for (const char* kind : {"svg", "png"}) {
      const std::string file = fmt::format("{}cut.{}", round, kind);
      app.WriteContent(file, cut(blue(kind == std::string("svg") ? vector : photo)));
    }
    resize(side * 0.6f);
    app.Step(60);
    // The earlier pixels are by now the blue ones, so the picture that was cut twice stays blue.
    expectShown("cut short again", blueOnceLater);
    EXPECT_EQ(app.log.Count("cannot be read again"), 6 * (round + 1)) << "and only once";
    root->DestroyNow();
    ++round;
  }
}

TEST_F(Widgets, APartOfAPictureKeepsTheStyleOfItsRoot) {
  app.WriteContent(
      "half.svg",
      R"(<svg width="2" height="1" viewBox="10 0 20 10" fill="#00f"><rect x="20" width="10" height="10"/></svg>)");
  // The view box runs from x = 10 to 30, so the middle half is 15 to 25. Of its two pixels the
  // first is empty, and the second lies on the rectangle that starts at 20 and takes its blue from
  // the root element.
  const Bitmap part = Assets::Load<Sprite>("half.svg")->RasterisePart({{0.25f, 0}, {0.75f, 1}}, {2, 1});
  EXPECT_THAT(part.pixels, ElementsAre(0, 0, 0, 0, 0, 0, 255, 255));
}

TEST_F(Widgets, AFullAtlasIsReplacedAndSoonHoldsTheWholeScreen) {
  Show(R"({"Text": {"text": "ABCDEFGHIJKLMNOPQRSTUVWXYZ 0123456789", "size": 240, "minSize": 240, "outline": 20}})");
  EXPECT_GT(Drawn().batches.size(), 1u) << "the text is meant to overflow the first atlas";
  // The frames after the overflow give the atlas time to be replaced and refilled.
  Drawn();
  const DrawList settled = Drawn();
  ASSERT_EQ(settled.batches.size(), 1u);
  // Empties what was waiting, so that anything found after the next drawing would have been made
  // anew. Nothing is, since the letters are already there.
  settled.batches[0].texture->TakePending();
  EXPECT_TRUE(Drawn().batches.at(0).texture->TakePending().empty());
}

// The letters need more than the first atlas of 1024 by 1024, and less than twice that.
TEST_F(Widgets, AnAtlasThatFillsSoonGrowsByHalves) {
  Show(R"({"Text": {"text": "ABCDEFGHIJKLMNOPQRSTUVWXYZ", "size": 260, "minSize": 260}})");
  for (int i = 0; i < 3; ++i) Drawn();
  const DrawList settled = Drawn();
  ASSERT_EQ(settled.batches.size(), 1u);
  // The first step up doubles one side only, from 1024 by 1024 to 2048 by 1024.
  EXPECT_EQ(settled.batches[0].texture->Size(), Int2(2048, 1024));
}

TEST(Atlas, OnASmallScreenIsHalfAsHighAndItsPlacesAreFoundByThatSize) {
  TestApp app([](AppOptions&, Backends& backends) { backends.window = MakeNullWindow({540, 960}); });
  app.WriteContent("red.svg", R"(<svg viewBox="0 0 10 6"><rect width="10" height="6" fill="red"/></svg>)");
  app.Load(
      R"([{"Canvas": {}, "children": [{"RectTransform": {"size": [200, 120]}, "Image": {"sprite": "red.svg"}}]}])");
  DrawList list;
  Ui::Draw(list);
  ASSERT_EQ(list.batches.size(), 1u);
  Texture& atlas = *list.batches[0].texture;
  // In this window a unit is half a pixel, so the picture takes 100 by 60 pixels and goes into the
  // atlas.
  EXPECT_EQ(atlas.Size(), Int2(1024, 512));

  Vec2 low(1), high(0);
  for (const DrawList::Vertex& vertex : list.vertices) {
    low = glm::min(low, vertex.uv);
    high = glm::max(high, vertex.uv);
  }
  const auto pending = atlas.TakePending();
  ASSERT_EQ(pending.size(), 1u);
  // The coordinates are worked out with the real height of 512. Had they been based on 1024, the
  // place and the height found here would be half of those of the pixels that were written.
  EXPECT_EQ(glm::round(low * Vec2(atlas.Size())), Vec2(pending[0].topLeft));
  EXPECT_EQ(glm::round((high - low) * Vec2(atlas.Size())), Vec2(pending[0].bitmap.width, pending[0].bitmap.height));
}

TEST(Backdrop, HidesTheWorldInAWindowOfAnyShape) {
  // The sizes are the reference shape, a narrower one, a wide one and one with odd sides, where
  // rounding could leave an edge uncovered.
  for (const Int2& size : {Int2(540, 960), Int2(432, 960), Int2(1280, 720), Int2(601, 803)}) {
    TestApp app([size](AppOptions&, Backends& backends) { backends.window = MakeNullWindow(size); });
    app.Load(R"([{"Canvas": {}, "children": [{"template": "ui/theme/backdrop"}]}])");
    DrawList list;
    Ui::Draw(list);
    EXPECT_TRUE(list.hidesWorld) << size.x;
  }
}

}  // namespace
}  // namespace Testing
