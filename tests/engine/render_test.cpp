/*
 * Draws small scenes into an offscreen window with a real GPU backend and judges them by single
 * pixels, or by the triangles and draw calls of the last frame. The fixture holds the app, one
 * camera and the folder of the program cache, and relaunching the app stands for the next start of
 * the game. Several tests damage or block that cache between starts, and one starts several
 * processes on it at once. The camera pictures, the screen points and the particles are tested
 * with apps outside the fixture.
 */
#include <sys/wait.h>
#include <unistd.h>

#include "engine/net/identity.h"
#include "engine/render/camera.h"
#include "engine/render/debug_shapes.h"
#include "engine/render/graphics.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/ui/camera_picture.h"
#include "engine/ui/image.h"
#include "engine/ui/sprite.h"
#include "support/hostile_files.h"
#include "support/test_app.h"

namespace Testing {
namespace {

constexpr Color kRed{1, 0, 0}, kGreen{0, 1, 0}, kBlue{0, 0, 1};

// A camera at the origin that sees as far to each side as ahead, against blue, really drawn.
class Rendering : public testing::Test {
 protected:
  // With a field of view of 90 degrees a point at depth z appears at pixel 50 + 50 * x / z, and
  // likewise for y. So (5, 5, 10) is seen at (75, 75), which is how the tests choose their pixels.
  static constexpr int kSize = 100;

  Rendering() {
    camera.fieldOfView = 90;
    camera.clearColor = kBlue;
  }

  static MeshRenderer& Put(std::string_view model, Vec3 position) {
    auto& renderer = Make<MeshRenderer>();
    renderer.model = Model::Parse(model);
    renderer.Object().SetPosition(position);
    return renderer;
  }

  // It glows by itself, so tests see plain red without setting up a light.
  static MeshRenderer& PutRedBox(Vec3 position) {
    return Put(R"({"box": 2, "color": "#f00", "emissive": 1})", position);
  }

  static testing::AssertionResult Shows(Int2 pixel, Color expected) {
    const Bitmap frame = Graphics::CaptureScreen();
    // Pixels are counted from the bottom left, while the captured rows run from the top: y = 75 is
    // row 24.
    const uint8_t* p = &frame.pixels[4 * ((kSize - 1 - pixel.y) * kSize + pixel.x)];
    const Vec3 seen = Vec3(p[0], p[1], p[2]) / 255.0f;
    // The tolerance is for the three channels together, about ten steps of 255.
    if (glm::distance(seen, Vec3(expected.r, expected.g, expected.b)) < 0.04f) return testing::AssertionSuccess();
    return testing::AssertionFailure() << fmt::format("the pixel is {:.2f} {:.2f} {:.2f}", seen.r, seen.g, seen.b);
  }

  // A start of the game, as the next launch would be, that draws one red box in the middle.
  testing::AssertionResult StartAndDrawARedBox() {
    app.Relaunch();
    auto& eye = Make<Camera>();
    eye.fieldOfView = 90;
    eye.clearColor = kBlue;
    PutRedBox({0, 0, 10});
    return Shows({50, 50}, kRed);
  }

  // The programs that a first start linked and kept in that cache, in the order of their names.
  std::vector<std::filesystem::path> ProgramsOfAFirstStart(const TempFolder& cache) {
    // The app was built with an empty path. The function that makes its backends reads this member
    // anew, so the folder takes effect with the next relaunch.
    programCache = cache.Path() / "programs";
    EXPECT_TRUE(StartAndDrawARedBox());
    std::vector<std::filesystem::path> kept(std::filesystem::directory_iterator(programCache), {});
    std::ranges::sort(kept);
    return kept;
  }

  // Captures first, so that the figures belong to a frame of the scene as it is now.
  static FrameStats Drawn() {
    Graphics::CaptureScreen();
    return Graphics::LastFrame();
  }

  // Replaces the whole overlay by one rectangle. The colour must already be multiplied by its
  // alpha, with parts from 0 to 1, since a larger value would not fit its byte.
  static void Cover(Rect area, Color premultiplied, std::shared_ptr<Texture> texture, Rect clip) {
    DrawList& list = Graphics::Overlay();
    list.Clear();
    const auto byte = [](float value) { return static_cast<uint8_t>(value * 255); };
    // The texture's v runs against the screen's y, so that the first row of the texture lands at
    // the top of the area.
    for (const Vec2& corner : {Vec2(0, 0), Vec2(0, 1), Vec2(1, 1), Vec2(1, 0)}) {
      list.vertices.push_back(
          {area.min + area.Size() * corner,
           {corner.x, 1 - corner.y},
           {byte(premultiplied.r), byte(premultiplied.g), byte(premultiplied.b), byte(premultiplied.a)}});
    }
    list.indices = {0, 1, 2, 0, 2, 3};
    list.batches.push_back({.texture = std::move(texture), .clip = clip, .indexCount = 6});
  }

  // Must stay above the app, whose backends read it while the app is being built. The camera comes
  // after the app because it needs one running.
  std::filesystem::path programCache;
  TestApp app{[this](AppOptions&, Backends& backends) {
    backends.window = OpenWindow({.size = Int2(kSize), .offscreen = true});
    backends.gpu = OpenGpu(programCache);
  }};
  Camera& camera = Make<Camera>();
  const Rect screen{{}, Vec2(kSize)};
};

TEST_F(Rendering, FacesAreLitAndFoggedAlsoWhenMirroredOrAtLowerQuality) {
  // The face towards the camera looks level, so it gets half sky and half ground, (0.3, 0.2, 0),
  // and the full sun adds 0.5 of red.
  SceneLight() = {.direction = -kForward, .sun = {0.5f, 0, 0}, .sky = {0.3f, 0.4f, 0}, .ground = {0.3f, 0, 0}};
  SceneObject& box = Put(R"({"box": 4})", {5, 5, 12}).Object();
  EXPECT_TRUE(Shows({75, 75}, {0.8f, 0.2f, 0}));
  EXPECT_TRUE(Shows({25, 75}, kBlue));
  EXPECT_TRUE(Shows({75, 25}, kBlue));

  box.SetLocalScale({-1, 1, 1});
  // The face lies at depth 10, halfway between 5 and 15, so half of its colour gives way to green.
  // The straight distance to this pixel would be 12.2 and give more fog.
  SceneFog() = {true, kGreen, 5, 15};
  EXPECT_TRUE(Shows({75, 75}, {0.4f, 0.6f, 0}));

  // Drawing at half size with more samples may change edges, but not the pixel inside the face nor
  // the place where it is seen.
  Graphics::Quality().resolutionScale = 0.5f;
  Graphics::Quality().antiAliasing = 8;
  EXPECT_TRUE(Shows({75, 75}, {0.4f, 0.6f, 0}));
}

TEST_F(Rendering, TheCurveBendsIntoViewWhatStandsOutsideItAheadAndBehind) {
  PutRedBox({0, 15, 10});
  PutRedBox({0, 15, -10});
  // At depth 10 the view reaches 10 up, so boxes at a height of 15 are left out of the frame. With
  // the curve on, that choice must be made for their bent places, or they would stay missing.
  EXPECT_EQ(Drawn().triangles, 0);
  ShaderGlobals::Set("_CurveStrength", 0.15f);
  ShaderGlobals::Set("_CurveStrengthX", 0.05f);
  // The pixel fits a shift by strength times the square of the distance: 0.15 * 100 brings the box
  // down by 15, and 0.05 * 100 moves it to x = 5, which is pixel 75. Looking back, the same shift
  // appears on the left.
  EXPECT_TRUE(Shows({75, 50}, kRed));
  camera.Object().SetRotation(FromEuler({0, 180, 0}));
  EXPECT_TRUE(Shows({25, 50}, kRed));
}

TEST_F(Rendering, LayersDistancesAndDetailDecideWhatIsDrawn) {
  auto& renderer = Put(R"({"shapes": [{"ico": 1, "within": 20}, {"box": 1, "beyond": 20}]})", {0, 0, 10});
  renderer.Object().layer = 3;
  // An ico without detail has 20 triangles and a box 12, so the count tells which of the two was
  // drawn.
  EXPECT_EQ(Drawn().triangles, 20);
  renderer.Object().SetPosition({0, 0, 30});
  EXPECT_EQ(Drawn().triangles, 12);
  // The box at 30 is beyond its layer's limit of 25. A limit of 0 means none, so the last count is
  // 0 because of the mask, which holds layer 0 alone.
  camera.layerCullDistances[3] = 25;
  EXPECT_EQ(Drawn().triangles, 0);
  camera.layerCullDistances[3] = 0;
  camera.layers = {1};
  EXPECT_EQ(Drawn().triangles, 0);
}

// Each start after the first loads the programs that it linked, unless one was damaged: that one is linked again.
TEST_F(Rendering, LinkedProgramsAreKeptForTheNextStartAndADamagedOneIsLinkedAgain) {
  namespace fs = std::filesystem;
  const TempFolder cache;
  const std::vector<fs::path> kept = ProgramsOfAFirstStart(cache);
  ASSERT_GE(kept.size(), 4u);

  // Cut short, one byte changed, and whole but refused by the driver.
  const std::string whole = *Files::Read(kept[1], kTestFileBytes);
  // The digest put in front of it is right, so the file passes as whole and it is left to the
  // driver to refuse it.
  const std::string refused = std::string(4, '\xff') + "not a program";
  Files::Replace(kept[0], whole.substr(0, 40));
  // Flips a bit of the last byte, which belongs to the program and not to the digest in front.
  Files::Replace(kept[1], whole.substr(0, whole.size() - 1) + static_cast<char>(whole.back() ^ 1));
  Files::Replace(kept[2], Sha256(refused) + refused);
  // An old time on all files shows afterwards which of them were written again.
  const auto yesterday = fs::file_time_type::clock::now() - std::chrono::hours(24);
  for (const fs::path& file : kept) fs::last_write_time(file, yesterday);

  EXPECT_TRUE(StartAndDrawARedBox());
  for (size_t i = 0; i < kept.size(); ++i) {
    // The first three were damaged and must have a new time, while the rest must have been loaded
    // and left alone.
    EXPECT_EQ(fs::last_write_time(kept[i]) == yesterday, i > 2) << kept[i];
  }
  EXPECT_EQ(Files::Read(kept[1], kTestFileBytes)->size(), whole.size());
}

// A program that is no file, or too large for one, is neither waited for nor read: the start held for good at a FIFO.
// It is linked afresh and kept again.
TEST_F(Rendering, WhatIsNoFileOrTooLargeAtAProgramsNameIsLinkedAgain) {
  namespace fs = std::filesystem;
  const TempFolder cache;
  const std::vector<fs::path> kept = ProgramsOfAFirstStart(cache);
  // Each kind of obstacle needs a program of its own to stand in for.
  ASSERT_GE(kept.size(), std::size(kHostileCases));
  for (size_t i = 0; i < std::size(kHostileCases); ++i) PlantAt(kept[i], kHostileCases[i].kind);
  {
    const Watchdog watchdog("a start with programs that are no files");
    EXPECT_TRUE(StartAndDrawARedBox());
  }
  app.Quit();
  for (size_t i = 0; i < std::size(kHostileCases); ++i) {
    // A folder with files in it cannot be replaced, and stays.
    if (kHostileCases[i].kind == Hostile::Folder) continue;
    // Asks about the name itself and does not follow a link, so a link to a regular file would not
    // pass.
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(kept[i]))) << kHostileCases[i].what;
    EXPECT_LT(fs::file_size(kept[i]), 1u << 20) << kHostileCases[i].what;
  }
}

// A game killed while it wrote a program leaves its temporary file, which a later start clears once it is old.
TEST_F(Rendering, AProgramsTemporaryFileLeftByAKilledGameIsClearedOnceItIsOld) {
  namespace fs = std::filesystem;
  const TempFolder cache;
  programCache = cache.Path() / "programs";
  // Both have the form of a temporary file and differ in age. The notes are as old as the first
  // but have another name, so it takes both name and age to be cleared.
  const fs::path old = programCache / "a.program.11-1-ab.tmp", recent = programCache / "b.program.12-1-cd.tmp";
  const fs::path kept = programCache / "notes.txt";
  for (const fs::path& file : {old, recent, kept}) Files::Replace(file, "part of a program");
  const auto yesterday = fs::file_time_type::clock::now() - std::chrono::hours(24);
  fs::last_write_time(old, yesterday);
  fs::last_write_time(kept, yesterday);
  app.Relaunch();
  EXPECT_FALSE(fs::exists(old));
  EXPECT_TRUE(fs::exists(recent)) << "it may be another game's, being written";
  EXPECT_TRUE(fs::exists(kept));
}

// Which also needs it again to append it: see the next test.
TEST_F(Rendering, AModelsMeshIsLetGoOnceUploadedAndMadeAgainForANewContext) {
  const auto model = Model::Parse(R"({"shapes": [{"box": 2, "color": "#f00", "emissive": 1}, {"ico": 1}]})");
  const Mesh& mesh = model->GetMesh();
  const auto bytes = [](const auto& items) {
    return std::string(reinterpret_cast<const char*>(items.data()), items.size() * sizeof items[0]);
  };
  // Copied before the first drawing, because the upload empties the mesh's arrays. The reference
  // to the mesh stays good, as the test holds the model through all the starts.
  const std::string vertices = bytes(mesh.vertices), indices = bytes(mesh.indices);
  const auto startAndDraw = [&] {
    app.Relaunch();
    auto& eye = Make<Camera>();
    eye.fieldOfView = 90;
    eye.clearColor = kBlue;
    auto& box = Make<MeshRenderer>();
    box.model = model;
    box.Object().SetPosition({0, 0, 10});
    return Shows({50, 50}, kRed);
  };
  ASSERT_FALSE(vertices.empty());
  EXPECT_TRUE(startAndDraw());
  EXPECT_TRUE(mesh.vertices.empty() && mesh.indices.empty());
  // The arrays were empty before this start, so the mesh had to be made again to be drawn at all.
  EXPECT_TRUE(startAndDraw()) << "drawn in a new context";
  mesh.Restore();
  EXPECT_EQ(bytes(mesh.vertices), vertices);
  EXPECT_EQ(bytes(mesh.indices), indices);
}

// A folder where nothing can be written costs one warning a start, however many programs there are.
TEST_F(Rendering, AProgramCacheThatCannotBeWrittenIsReportedOnceAStart) {
  const TempFolder folder;
  // A file stands where the path needs a folder. This also holds for a user whom permissions would
  // not stop.
  Files::Replace(folder.Path() / "file", "not a folder");
  programCache = folder.Path() / "file" / "programs";
  for (int start = 1; start <= 2; ++start) {
    app.Relaunch();
    auto& eye = Make<Camera>();
    eye.fieldOfView = 90;
    // Two kinds of surface and an overlay, so that more than one program is linked in a start.
    PutRedBox({0, 0, 10});
    Put(R"({"sphere": 1, "color": "#0f0", "shine": 1})", {3, 0, 10});
    Cover({{0, 0}, {10, 10}}, kGreen, nullptr, screen);
    Drawn();
    // The log is counted across relaunches, so the total equals the number of starts so far.
    EXPECT_EQ(app.log.Count("could not be kept"), start);
  }
}

// Games that start together write the same programs at the same moment, each through a file of its own.
TEST(ProgramCache, GamesThatStartTogetherShareItWithoutAWord) {
  namespace fs = std::filesystem;
  constexpr int kGames = 6;
  const TempFolder folder;
  const fs::path cache = folder.Path() / "programs";
  int go[2];
  ASSERT_EQ(pipe(go), 0);
  std::vector<pid_t> games;
  for (int i = 0; i < kGames; ++i) {
    // Forked before this process has built an app here, so that each child makes its own window
    // and GPU context.
    const pid_t game = fork();
    if (game == 0) {
      // Without this the child would hold the writing end open itself, and its read could not end
      // if the parent went away. As it is, the read then returns 0 and the child leaves with code
      // 2.
      close(go[1]);
      char sign = 0;
      if (read(go[0], &sign, 1) != 1) _exit(2);
      int warnings = -1;
      {
        // The app lives in a block of its own because _exit runs no destructors: it must have shut
        // down before the child leaves.
        TestApp app([&](AppOptions&, Backends& backends) {
          backends.window = OpenWindow({.size = Int2(32), .offscreen = true});
          backends.gpu = OpenGpu(cache);
        });
        Make<Camera>();
        Make<MeshRenderer>().model = Model::Parse(R"({"box": 2, "color": "#f00", "shine": 1})");
        Graphics::CaptureScreen();
        warnings = app.log.Count("could not be kept");
      }
      // Leaves at once, without going on to the other tests or running the parent's exit handlers.
      _exit(warnings == 0 ? 0 : 1);
    }
    games.push_back(game);
  }
  close(go[0]);
  // The children wait in read, and each takes one byte, so they are let go together.
  ASSERT_EQ(write(go[1], std::string(kGames, 'g').data(), kGames), kGames);  // all at once
  close(go[1]);
  for (const pid_t game : games) {
    int status = -1;
    waitpid(game, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a game warned or failed: " << status;
  }
  std::vector<fs::path> kept(fs::directory_iterator(cache), {});
  EXPECT_GE(kept.size(), 2u);
  for (const fs::path& file : kept) {
    ASSERT_EQ(file.extension(), ".program") << "left behind";
    const std::string whole = *Files::Read(file, kTestFileBytes);
    // A kept program is a SHA-256 digest of 32 bytes and then the data it covers, so a mixture of
    // two writers' files would show.
    EXPECT_EQ(Sha256(whole.substr(32)), whole.substr(0, 32)) << file;
  }
}

TEST_F(Rendering, CopiesAndCombinedMeshesTakeOneCall) {
  SceneObject& root = SceneObject::Create("root");
  root.SetPosition({0, 3, 0});
  auto& left = PutRedBox({-5, 0, 10});
  auto& right = PutRedBox({5, 0, 10});
  // The boxes were parsed apart. They can share a call as copies only once they use the same
  // model.
  right.model = left.model;
  EXPECT_EQ(Drawn().drawCalls, 1);

  // Mirroring one box makes the combined mesh turn its faces round, or the box would be seen from
  // its inside.
  right.Object().SetLocalScale({-1, 1, 1});
  for (MeshRenderer* renderer : {&left, &right}) {
    renderer->isStatic = true;
    // The root stands at a height of 3, yet the boxes are expected at height 0 below, so taking a
    // parent keeps their place in the world.
    renderer->Object().SetParent(&root);
  }
  CombineStaticMeshes(root);
  EXPECT_EQ(Drawn().drawCalls, 1);
  EXPECT_TRUE(Shows({25, 50}, kRed));
  EXPECT_TRUE(Shows({75, 50}, kRed));
}

TEST_F(Rendering, MaterialsBlendBlinkAndSweepForTheirOwnRendererOnly) {
  auto& near = PutRedBox({0, 0, 5});
  auto& far = PutRedBox({0, 0, 10});
  // Both start with the same material. What is then set through OwnMaterial must stay with the one
  // renderer, and the far box's red in the blend below shows that it does.
  near.material = far.material = std::make_shared<Material>();
  near.OwnMaterial().sweeps = {{"_Green", kGreen}};
  near.OwnMaterial().SetFloat("_Green", 2);
  EXPECT_TRUE(Shows({50, 50}, kRed));
  near.OwnMaterial().SetFloat("_Green", -2);
  EXPECT_TRUE(Shows({50, 50}, kGreen));
  near.tint.a = far.tint.a = 0.5f;
  // From back to front: half red over blue gives (0.5, 0, 0.5), and half green over that gives
  // (0.25, 0.5, 0.25). In the other order red would outweigh green.
  EXPECT_TRUE(Shows({50, 50}, {0.25f, 0.5f, 0.25f}));

  near.SetEnabled(false);
  far.tint.a = 1;
  far.OwnMaterial().additive = true;
  ShaderGlobals::Set("_BlinkingValue", 1);
  // Added to the blue background, red gives magenta. The blinking value is already set, but has no
  // effect until the material asks for it.
  EXPECT_TRUE(Shows({50, 50}, {1, 0, 1}));
  far.OwnMaterial().blinks = true;
  // Red and blue are full already, so the blink shows in green alone.
  EXPECT_TRUE(Shows({50, 50}, {1, 0.7f, 1}));
}

TEST_F(Rendering, TheSkyLiesBehindEverythingAndMeetsTheFog) {
  app.Load(R"([{"MeshRenderer": {"material": {"sky": {"horizon": "#fff", "zenith": "#000", "height": 20}}}}])");
  PutRedBox({0, 0, 10});
  EXPECT_TRUE(Shows({50, 50}, kRed));
  // This pixel looks up at 42 degrees, since its tangent is 45 / 50, and must have reached the
  // zenith's black. The pixel at 30 lies below the horizon.
  EXPECT_TRUE(Shows({50, 95}, Color::Black()));
  EXPECT_TRUE(Shows({50, 30}, Color::White()));
  SceneFog() = {true, kGreen, 50, 100};
  EXPECT_TRUE(Shows({50, 30}, kGreen));
  // Below the horizon the clear gives the sky's colour; a camera that does not clear has the sky draw it.
  camera.clears = false;
  EXPECT_TRUE(Shows({50, 30}, kGreen));
  EXPECT_TRUE(Shows({50, 5}, kGreen));
}

TEST_F(Rendering, TheOverlayIsClippedAndShowsACamerasTextureUpright) {
  // Already multiplied, half red over blue gives (0.5, 0, 0.5). The clip ends at a height of 40,
  // counted from the bottom.
  Cover(screen, {0.5f, 0, 0, 0.5f}, nullptr, {{0, 0}, {100, 40}});
  EXPECT_TRUE(Shows({50, 20}, {0.5f, 0, 0.5f}));
  EXPECT_TRUE(Shows({50, 60}, kBlue));

  auto& portrait = Make<Camera>();
  portrait.fieldOfView = 90;
  portrait.targetSize = Vec2(64);
  PutRedBox({5, 5, 10}).Object().layer = 1;
  // The mask holds layer 0, so the main camera does not see the box on layer 1. Red on the screen
  // can come only from the portrait's texture.
  camera.layers = {1};
  // Fog that is complete at depth 1 would turn the box green, but the picture drawn for a texture
  // must stay free of it.
  SceneFog() = {true, kGreen, 0, 1};
  Cover(screen, Color::White(), portrait.Target(), screen);
  EXPECT_TRUE(Shows({75, 75}, kRed));
  EXPECT_TRUE(Shows({75, 25}, kBlue));

  const auto picture = Sprite::FromBytes(Graphics::EncodePng(Graphics::CaptureScreen()));
  ASSERT_TRUE(picture);
  // The encoded screen must decode to the same bytes, and a second capture of the unchanged scene
  // must repeat the first exactly.
  EXPECT_EQ(picture->Rasterise(Int2(kSize)).pixels, Graphics::CaptureScreen().pixels);
}

// A texture handed to the GPU in pieces is read back as it was written, from any rectangle, and frames are drawn as
// before.
TEST_F(Rendering, ATexturesPixelsAreReadBackFromTheGpu) {
  const auto solid = [](int width, int height, std::array<uint8_t, 4> color) {
    Bitmap bitmap(width, height);
    for (size_t i = 0; i < bitmap.pixels.size(); ++i) bitmap.pixels[i] = color[i % 4];
    return bitmap;
  };
  auto texture = std::make_shared<Texture>(Int2(64, 32));
  texture->Write({5, 3}, solid(20, 10, {255, 0, 0, 255}));
  texture->Write({40, 8}, solid(10, 20, {0, 128, 0, 128}));
  // Taken before the upload, which uses up the pending pieces. It also covers the parts that
  // neither piece wrote.
  const Bitmap written = texture->PendingPixels({0, 0}, {64, 32});
  Graphics::Upload(*texture);
  ASSERT_TRUE(texture->TakePending().empty());
  EXPECT_EQ(Graphics::ReadTexture(*texture, {0, 0}, {64, 32}).pixels, written.pixels);
  EXPECT_EQ(Graphics::ReadTexture(*texture, {40, 8}, {10, 20}).pixels, solid(10, 20, {0, 128, 0, 128}).pixels);

  Cover(screen, Color::White(), texture, screen);
  // Pixel (70, 40) falls on column 44 and row 19 of the texture, inside the second piece: half
  // green over blue.
  EXPECT_TRUE(Shows({70, 40}, {0, 0.5f, 0.5f}));
}

TEST_F(Rendering, AWidgetShowsItsCamerasPicture) {
  app.Load(R"([{"Canvas": {}, "children": [
    {"RectTransform": {"anchor": "window"}, "Image": {}, "CameraPicture": {"camera": "eye"}},
    {"name": "eye", "Camera": {"targetSize": 32}}]}])");
  // The main camera draws no layer at all, so the red box can be seen only through the widget.
  camera.layers = {0};
  PutRedBox({0, 0, 5});
  app.Step(2);
  EXPECT_TRUE(Shows({50, 50}, kRed));
  EXPECT_TRUE(Shows({50, 95}, kBlue));
}

// At a quarter of the reference size, a widget 600 by 400 units shows 150 by 100 pixels.
TEST(CameraPictures, AreDrawnNoLargerThanShownAndGoWithTheWidgetOrTheCamera) {
  TestApp app([](AppOptions&, Backends& backends) { backends.window = MakeNullWindow({270, 480}); });
  SceneObject& screen = app.Load(R"([{"Canvas": {}, "children": [
    {"name": "picture", "RectTransform": {"size": [600, 400]}, "Image": {}, "CameraPicture": {"camera": "eye"}},
    {"name": "eye", "Camera": {"targetSize": [512, 256]}}]}])");
  Camera& camera = *screen.FindDescendant("eye")->Get<Camera>();
  Image& image = *screen.FindDescendant("picture")->Get<Image>();
  const auto shown = [&] { return image.sprite ? image.sprite->LiveTexture() : nullptr; };
  struct Case {
    ImageMode mode;
    Int2 drawn;
  };
  // The camera's picture is twice as wide as high. To fit within 150 by 100 it becomes 150 by 75,
  // and to cover that it becomes 200 by 100, with the sides beyond the widget.
  for (const auto& [mode, drawn] : {Case{ImageMode::Contain, {150, 75}}, Case{ImageMode::Cover, {200, 100}}}) {
    image.mode = mode;
    app.Step();
    ASSERT_TRUE(shown());
    EXPECT_EQ(shown(), camera.Target());
    EXPECT_EQ(shown()->Size(), drawn) << EnumName(mode);
    EXPECT_EQ(camera.PixelSize(), drawn);
  }
  screen.FindDescendant("picture")->SetLocalScale(Vec3(3));  // as when it pops up
  app.Step();
  EXPECT_EQ(shown()->Size(), Int2(200, 100)) << "it is not drawn again for a passing size";
  screen.FindDescendant("picture")->SetLocalScale(Vec3(1));

  // A weak pointer, so that the test does not itself keep alive the texture whose release it
  // checks.
  std::weak_ptr<Texture> texture = shown();
  screen.SetActive(false);
  app.Step();
  EXPECT_TRUE(texture.expired()) << "a hidden screen keeps its picture";
  screen.SetActive(true);
  app.Step();
  ASSERT_TRUE(shown());
  texture = shown();
  screen.FindDescendant("eye")->Destroy();
  app.Step(2);
  EXPECT_FALSE(shown());
  EXPECT_TRUE(texture.expired()) << "the widget keeps the picture of a camera that is gone";

  auto& large = Make<Camera>();  // one that no widget shows draws at the size it was given
  large.targetSize = Vec2(64);
  EXPECT_EQ(large.Target()->Size(), Int2(64));
}

TEST_F(Rendering, DebugShapesShowOnlyWhenAskedAndForTheirTime) {
  DebugShapes::Line({-1, 0, 1}, {1, 0, 1}, kRed, 1);
  EXPECT_EQ(Drawn().triangles, 0);
  DebugShapes::SetShown(true);
  DebugShapes::Line({-1, 0, 1}, {1, 0, 1}, kRed, 0.1f);
  DrawModel(Model::Parse(R"({"ico": 1})"), Compose({0, 0, 5}, {}, Vec3(1)), nullptr, 0);
  EXPECT_EQ(Drawn().triangles, 32);
  app.Step();
  // The model was drawn for one frame, while the line lasts for its tenth of a second.
  EXPECT_EQ(Drawn().triangles, 12);
  app.RunFor(0.1);
  EXPECT_EQ(Drawn().triangles, 0);
}

TEST(ScreenPoints, ARayThroughAPointsPixelMeetsThePoint) {
  TestApp app;
  auto& camera = Make<Camera>();
  camera.Object().SetPosition({1, 4, -6});
  camera.Object().SetRotation(FromEuler({15, 30, 0}));
  const Vec3 point(5, 1, 3);
  for (const bool orthographic : {false, true}) {
    camera.orthographic = orthographic;
    // To the screen and back through the same pixel. The ray's own origin is used in the check,
    // because in an orthographic view it differs from pixel to pixel.
    const auto ray = camera.ScreenPointToRay(Vec2(camera.WorldToScreenPoint(point)));
    EXPECT_LT(glm::distance(glm::normalize(point - ray.origin), ray.direction), 1e-4f);
  }
}

TEST(Particles, RunTheirCourseWithoutAGpuOrTheGamesRandomNumbers) {
  TestApp app;
  Random::Seed(1);
  // The first number after the seed. Seeding again rewinds the sequence, so the last check sees
  // the same number only if no particle drew from it.
  const float untouched = Random::Value();
  Random::Seed(1);
  SceneObject& puff = app.Load(R"([{"ParticleSystem": {"burst": 5, "life": 0.5, "speed": 0}, "children": [
    {"ParticleSystem": {"rate": 30, "loop": true, "life": 0.5, "playOnEnable": false}}]}])");
  auto &burst = *puff.Get<ParticleSystem>(), &dust = *puff.Child(0).Get<ParticleSystem>();
  // Moved after loading but before the first step, and the burst must appear at the new place.
  // With no speed it stays there.
  puff.SetPosition({0, 0, 9});
  app.Step();
  ASSERT_EQ(burst.Particles().size(), 5u);
  EXPECT_EQ(burst.Particles()[0].position, Vec3(0, 0, 9));
  EXPECT_TRUE(dust.Particles().empty());

  burst.Play();
  app.RunFor(2);
  EXPECT_TRUE(burst.Particles().empty());
  // Playing the parent also starts the child. Thirty a second, each living half a second, keep
  // about 15 alive.
  EXPECT_NEAR(dust.Particles().size(), 15, 1);
  // Stopping ends the supply but lets living particles finish, so some remain after a step and
  // none after 0.6 seconds, longer than a life.
  burst.Stop();
  app.Step();
  EXPECT_FALSE(dust.Particles().empty());
  app.RunFor(0.6);
  EXPECT_TRUE(dust.Particles().empty());
  EXPECT_EQ(Random::Value(), untouched);
}

}  // namespace
}  // namespace Testing
