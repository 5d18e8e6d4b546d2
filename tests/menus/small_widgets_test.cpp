/*
 * Builds a small scene from JSON for each test, works its widgets by direct calls or simulated
 * finger events, and checks the resulting sizes, opacity or positions. The Step and RunFor calls
 * between an action and its check give the widgets their frames, so their lengths are part of what
 * is tested.
 */
#include "menus/widgets/small_widgets.h"

#include <gmock/gmock.h>

#include "shell/common/loading_bar.h"
#include "support/test_app.h"

namespace Testing {
namespace {

using namespace Uvro;

TEST(SmallWidgets, SizesAndPicturesStayWithinTheirRange) {
  TestApp app;
  SceneObject& canvas = app.Load(R"([{"Canvas": {}, "children": [
    {"RectTransform": {"size": [500, 50]}, "LoadingBar": {"_minSize": -400, "_fillRect": "fill"},
     "children": [{"name": "fill", "RectTransform": {"anchor": [0, 0, 1, 1]}}]},
    {"name": "holder", "RectTransform": {"size": [400, 10]}, "children": [{"RectTransform": {}, "Image": {}, "ImageFit": {},
     "AlternateImages": {"sprites": ["art/icons/egg.svg", "art/maps/world.svg"]}}]}]}])");
  const RectTransform& fill = *FindObject("fill")->Get<RectTransform>();
  // The fill stretches with its 500 wide parent, less a share of _minSize: at 0.25 that is -400 *
  // 0.75 = -300, which leaves 200. 1.5 counts as 1, and 0 still gives 100 but switches the object
  // off.
  for (const auto& [fraction, width] : {std::pair(1.5f, 500), {0.25f, 200}, {0, 100}}) {
    canvas.GetInChildren<LoadingBar>()->SetFillPercentage(fraction);
    EXPECT_EQ(fill.Size().x, width);
    EXPECT_EQ(fill.Object().ActiveSelf(), fraction > 0);
  }
  AlternateImages& picture = *canvas.GetInChildren<AlternateImages>();
  picture.Get<RectTransform>()->Place({0.5f, 0.5f}, {}, {300, 1});
  // Indices outside the list end at its nearest picture, so -3 shows the first and 9 the second.
  // The width stays 300 while the height follows the picture's proportions, and the holder takes
  // on the same height.
  for (const auto& [index, height] : {std::pair(-3, 300), {9, 150}}) {
    picture.ChangeImage(index);
    app.Step();
    EXPECT_EQ(picture.Get<RectTransform>()->Size().y, height);
    EXPECT_EQ(FindObject("holder")->Get<RectTransform>()->Size().y, height);
  }
}

TEST(SmallWidgets, CopyingAgainRestartsTheConfirmation) {
  TestApp app;
  auto& copier = *app.Load(R"([{"CopyTextManager": {}, "children": [
    {"name": "inputField", "active": false, "InputField": {"text": "PIM-42"}}, {"name": "copiedText", "CanvasGroup": {"alpha": 0}}]}])")
                      .Get<CopyTextManager>();
  copier.CopyText();
  EXPECT_EQ(app.Desktop().clipboard, "PIM-42");
  app.RunFor(0.7);
  copier.CopyText();
  // This is 1.15 s after the first copy but 0.45 s after the second, so full opacity shows that
  // the earlier countdown was dropped.
  app.RunFor(0.45);
  EXPECT_EQ(copier.copiedText->alpha, 1);
  app.RunFor(0.6);
  EXPECT_EQ(copier.copiedText->alpha, 0);
}

TEST(SnapSwipe, SettlesOnThePlaceNearestToWhereItWasLetGo) {
  TestApp app([](AppOptions&, Backends& backends) { backends.window = MakeNullWindow({1000, 2000}); });
  auto& snap = *app.Load(R"([{"SnapSwipe": {"snapPositions": ["high", "low"], "swipeSpeed": 10, "springForce": 50},
    "children": [{"name": "movingObject"}, {"name": "high"}, {"name": "low", "position": [0, -10, 0]}]}])")
                    .Get<SnapSwipe>();
  std::vector<int> settled;
  snap.onPositionChanged.Add(nullptr, [&](int index) { settled.push_back(index); });
  using enum InputEvent::Type;
  // 300 pixels are too few to leave the first place, while 700 bring the object nearer to -10.
  // Falling back to 0 reports no change, hence the single index in settled.
  for (const auto& [pixels, place] : {std::pair(300.0f, 0.0f), {700, -10}}) {
    for (const auto& [type, y] : {std::pair(FingerDown, 0.0f), {FingerMove, pixels}, {FingerUp, pixels}}) {
      Input::Send({type, Key::None, 0, {500, 100 + y}});
      app.RunFor(0.2);
    }
    app.RunFor(4);
    EXPECT_NEAR(snap.movingObject->Position().y, place, 0.05);
  }
  EXPECT_THAT(settled, testing::ElementsAre(1));
}

}  // namespace
}  // namespace Testing
