// Draws models, templates and scenes into a PNG file, without a display. See docs/rendering.md.
#include <fmt/format.h>

#include <CLI/CLI.hpp>
#include <chrono>

#include "app/game.h"
#include "engine/animation/animator.h"
#include "engine/engine.h"
#include "engine/render/camera.h"
#include "engine/render/graphics.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/shapes.h"
#include "engine/render/sky.h"

namespace {

using namespace Engine;
using Numbers = std::vector<float>;

// An empty string or list means that the option was not given, and later code chooses its way by
// that. samples is optional for the same reason, as pictures and the bench fall back to different
// values.
struct Options {
  std::vector<std::string> items;
  std::string output = "view.png", size, sky, material, state;
  Numbers camera, target, fog, curve, yaws{150};
  float pitch = 20, fieldOfView = 60, track = 0, time = 0, interval = 0.1f;
  int frames = 1, columns = 0;
  std::optional<int> samples;
  bool bench = false;
};

enum class Kind { Model, Template, Scene };

// The first telling key decides, and data with none of them counts as a template.
Kind KindOf(const std::string& path) {
  for (const auto& [key, value] : Assets::ReadData(path).Members()) {
    if (key == "objects") return Kind::Scene;
    if (key == "shapes" || key == "pick" || key == "include" || FindShapeKind(key)) return Kind::Model;
  }
  return Kind::Template;
}

// Takes paths as a shell completes them, and a folder for all that is in it.
std::vector<std::string> AssetPaths(const std::vector<std::string>& items) {
  std::vector<std::string> paths;
  for (std::string item : items) {
    // The size of the literal counts its closing zero, hence the - 1: 8 characters go, and
    // "content/a/b.json" ends up as "a/b".
    if (item.starts_with("content/")) item.erase(0, std::size("content/") - 1);
    if (item.ends_with(".json")) item.resize(item.rfind('.'));
    if (item.ends_with('/')) item.pop_back();
    // An asset wins over a folder of the same name. A path that is neither is kept as well, so
    // that loading it reports the mistake instead of the item vanishing.
    if (Assets::Exists(item + ".json") || !std::filesystem::is_directory(Assets::FileOf(item))) {
      paths.push_back(item);
      continue;
    }
    for (const std::string& path : Assets::List(item)) {
      // Palettes are left out only when a folder is listed; one named by itself stays.
      if (!path.ends_with("palette")) paths.push_back(path);
    }
  }
  return paths;
}

// A list that is not empty must have three numbers, which the parser sees to for --camera and
// --target.
Vec3 PointOf(const Numbers& numbers, Vec3 fallback) {
  return numbers.empty() ? fallback : Vec3(numbers[0], numbers[1], numbers[2]);
}

// Its constructor sets up quality, curve, sky and fog, one of the two Shoot methods fills tiles_,
// and Sheet joins them. Sheet needs at least one tile and throws without. The options and the
// application are held by reference and must outlive the viewer.
class Viewer {
 public:
  Viewer(const Options& options, Application& application) : options_(options), application_(application) {
    Graphics::Quality().antiAliasing = options.samples.value_or(4);
    if (!options.curve.empty()) {
      // The option is in thousandths: 2,1 gives 0.002 down and 0.001 sideways. With one number the
      // sideways curve is set to 0.
      ShaderGlobals::Set("_CurveStrength", options.curve[0] / 1000);
      ShaderGlobals::Set("_CurveStrengthX", options.curve.size() > 1 ? options.curve[1] / 1000 : 0);
    }
    // The fog takes the sky's horizon colour, or the backdrop's without a sky, so that far things
    // fade into what is behind them.
    Color horizon = kBackdrop;
    if (!options.sky.empty()) {
      const auto material = Assets::Load<Material>(AssetPaths({options.sky}).at(0));
      if (!material->sky) throw ContentError(options.sky + " is no sky material");
      SceneObject::Create("Sky").Add<MeshRenderer>().material = material;
      horizon = material->sky->horizon;
    }
    if (!options.fog.empty()) SceneFog() = {true, horizon, options.fog[0], options.fog[1]};
  }

  // Each item by itself, framed to fit.
  void ShootEach(const std::vector<std::string>& paths) {
    Camera& camera = MakeCamera();
    camera.fieldOfView = kSheetFieldOfView;
    for (const std::string& path : paths) {
      SceneObject& object = Place(path);
      // Runs before the measuring, so that the bounds are those of the pose at --time. They are
      // taken once, and a film strip keeps that framing while the item moves.
      Advance(options_.time);
      Bounds bounds;
      int triangles = 0;
      for (const MeshRenderer* renderer : object.GetAllInChildren<MeshRenderer>()) {
        bounds.Add(renderer->WorldBounds());
        if (renderer->model) triangles += renderer->GetMesh()->TriangleCount();
      }
      // An item without anything to render still gets a picture, framed as a cube of side 3 around
      // the origin.
      if (bounds.Empty()) bounds = {Vec3(-1.5f), Vec3(1.5f)};
      // The number is that of the item's first tile: with three yaws and one frame, the second
      // item is 4.
      fmt::print("{:>2} {}: {} triangles, x {:.2f}..{:.2f}, y {:.2f}..{:.2f}, z {:.2f}..{:.2f}\n", tiles_.size() + 1,
                 path, triangles, bounds.min.x, bounds.max.x, bounds.min.y, bounds.max.y, bounds.min.z, bounds.max.z);
      for (int frame = 0; frame < options_.frames; ++frame) {
        if (frame > 0) Advance(options_.interval);
        // The yaws of one frame are taken without advancing, so they show the same moment. The
        // tiles come by item, then frame, then yaw, and Sheet lays them out in that order.
        for (const float yaw : options_.yaws) {
          Frame(camera, bounds, FromEuler({options_.pitch, yaw, 0}));
          tiles_.push_back(Graphics::CaptureScreen());
        }
      }
      // Must be gone at once, or it would stand in the pictures of the next item.
      object.DestroyNow();
    }
  }

  // All items at once, through a scene's own cameras or the one asked for.
  void ShootTogether(const std::vector<std::string>& paths) {
    std::vector<std::string> pieces;
    for (const std::string& path : paths) {
      if (KindOf(path) == Kind::Scene) {
        Scenes::LoadNow(path, Assets::ReadData(path));
      } else if (options_.track > 0) {
        // Held back until all paths are known, as the pieces repeat in turn along the track.
        pieces.push_back(path);
      } else {
        Place(path);
      }
    }
    // Starts one piece behind the origin and stops once a piece would begin at 130 or beyond. With
    // --track 50 the pieces lie at -50, 0, 50 and 100.
    for (int i = -1; !pieces.empty() && static_cast<float>(i) * options_.track < kTrackLength; ++i) {
      // Adding the size first keeps the index of the piece behind the origin in range: with three
      // pieces, -1 becomes 2, the last one.
      Place(pieces[(i + pieces.size()) % pieces.size()]).SetPosition({0, 0, static_cast<float>(i) * options_.track});
    }
    // Without either option a loaded scene is seen through its own cameras.
    if (!options_.camera.empty() || options_.track > 0) {
      SceneObject& object = MakeCamera().Object();
      // By default it looks from (0, 4, -6) to (0, 1, 5). The default target moves with the
      // camera, so --camera alone keeps the same slight downward view.
      object.SetPosition(PointOf(options_.camera, {0, 4, -6}));
      object.SetRotation(
          LookRotation(PointOf(options_.target, object.Position() + Vec3(0, -3, 11)) - object.Position()));
    }
    for (int frame = 0; frame < options_.frames; ++frame) {
      Advance(frame == 0 ? options_.time : options_.interval);
      tiles_.push_back(Graphics::CaptureScreen());
    }
    const FrameStats stats = Graphics::LastFrame();
    fmt::print("{} triangles in view, {} draw calls\n", stats.triangles, stats.drawCalls);
    // Comes last because it changes the antialiasing, which must not touch the pictures already
    // taken.
    if (options_.bench) Bench();
  }

  Bitmap Sheet() const {
    const int count = static_cast<int>(tiles_.size()), width = tiles_.at(0).width, height = tiles_[0].height;
    const int perItem = options_.frames * static_cast<int>(options_.yaws.size());
    // As many whole items as fit into the sheet's width, but at least one, so that an item's
    // pictures share a row. Tiles 400 wide with three yaws: 4 fit, which makes one item and 3
    // columns.
    const int fitting = std::max(1, kSheetWidth / width / perItem) * perItem;
    // A given --columns wins; otherwise 8 is the most, even if that breaks up an item with more
    // pictures. A row is never wider than the number of tiles.
    const int columns = std::min(count, options_.columns > 0 ? options_.columns : std::min(fitting, 8));
    Bitmap sheet(columns * width, (count + columns - 1) / columns * height);
    for (int i = 0; i < count; ++i) {
      for (int y = 0; y < height; ++y) {
        // Counted in pixels, and times 4 for bytes below. With 4 columns of 400, tile 5 starts at
        // x 400 in the second row.
        const ptrdiff_t to = ptrdiff_t{i / columns * height + y} * sheet.width + i % columns * width;
        std::copy_n(tiles_[i].pixels.begin() + ptrdiff_t{4} * width * y, 4 * width, sheet.pixels.begin() + 4 * to);
      }
    }
    return sheet;
  }

 private:
  static constexpr Color kBackdrop{0.80f, 0.86f, 0.90f};
  static constexpr float kSheetFieldOfView = 25;
  static constexpr float kTrackLength = 130;
  static constexpr int kSheetWidth = 1700;

  Camera& MakeCamera() const {
    SceneObject& object = SceneObject::Create("Viewer");
    object.tag = "MainCamera";
    Camera& camera = object.Add<Camera>();
    camera.depth = 100;
    camera.clearColor = kBackdrop;
    camera.fieldOfView = options_.fieldOfView;
    return camera;
  }

  // A model is only a mesh, so it gets an object with a renderer; a template brings its own
  // objects. The caller owns the removal.
  SceneObject& Place(const std::string& path) const {
    const bool isModel = KindOf(path) == Kind::Model;
    SceneObject& object = isModel ? SceneObject::Create(path) : Instantiate(*Assets::Load<Template>(path));
    if (isModel) object.Add<MeshRenderer>().model = Assets::Load<Model>(path);
    object.SetActive(true);
    for (Animator* animator : object.GetAllInChildren<Animator>()) {
      // Animators without that state keep their own start, so one --play can serve a mixed list of
      // items.
      if (!options_.state.empty() && animator->HasState(options_.state.c_str()))
        animator->Play(options_.state.c_str(), 0);
    }
    if (!options_.material.empty()) {
      // Replaces the material of every renderer below the object, whatever the item had itself.
      const auto material = Assets::Load<Material>(AssetPaths({options_.material}).at(0));
      for (MeshRenderer* renderer : object.GetAllInChildren<MeshRenderer>()) renderer->material = material;
    }
    return object;
  }

  // Only the pictures that are kept need drawing.
  void Advance(float seconds) {
    auto& gpu = application_.GetBackends().gpu;
    auto real = std::exchange(gpu, MakeNullGpu());
    // Counts 60 frames to a second and leaves the last to the real GPU below: 0.1 seconds is 5
    // undrawn frames and a drawn one. Zero seconds still runs the drawn one.
    for (int frame = std::max(1, RoundToInt(seconds * 60)); frame > 1; --frame) application_.RunFrame();
    gpu = std::move(real);
    application_.RunFrame();
  }

  // Finds the smallest distance at which all eight corners of the bounds fit into the view, then
  // places the camera that far back from the centre. It assumes the sheet's field of view, which
  // ShootEach has given the camera.
  static void Frame(Camera& camera, const Bounds& bounds, Quat rotation) {
    // How far the view opens to each side per unit of depth. The 0.97 leaves a narrow margin
    // around the item.
    const Vec2 slopes = Vec2(camera.Aspect(), 1) * std::tan(glm::radians(kSheetFieldOfView / 2)) * 0.97f;
    float distance = 0;
    // The bits of the number pick the sides: 5 is (1, 0, 1), which gives the corner at (0.5, -0.5,
    // 0.5) times the size.
    for (int corner = 0; corner < 8; ++corner) {
      const Vec3 seen =
          glm::inverse(rotation) * (bounds.Size() * (Vec3(corner & 1, corner >> 1 & 1, corner >> 2) - 0.5f));
      // A corner nearer than the centre has a negative z and needs more distance. For a cube of
      // side 2 seen straight on in a square picture, the slope is about 0.215, so a near corner
      // asks for 1 / 0.215 + 1, about 5.65.
      distance = std::max({distance, std::abs(seen.x) / slopes.x - seen.z, std::abs(seen.y) / slopes.y - seen.z});
    }
    // Set anew from each picture's rotation, so an item is lit from the same side of the view at
    // every yaw.
    SceneLight() = Light::From(rotation * kForward);
    // Both planes scale with the distance, so a tiny item and a huge one are clipped alike.
    camera.nearClip = distance / 20;
    camera.farClip = distance * 4;
    camera.Object().SetPosition(bounds.Center() - rotation * kForward * distance);
    camera.Object().SetRotation(rotation);
  }

  void Bench() {
    // Without --samples this is empty and leaves the choice to the game, unlike the 4 that the
    // constructor sets for pictures.
    Graphics::Quality().antiAliasing = options_.samples;
    std::vector<double> milliseconds;
    for (int frame = 0; frame < 200; ++frame) {
      const auto start = std::chrono::steady_clock::now();
      application_.RunFrame();
      // Waits for the GPU, so that the time covers the drawing and not just the handing over of
      // the commands.
      application_.GetBackends().gpu->Finish();
      milliseconds.push_back(
          std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    // Sorted so that the best time comes first and index 100 of the 200 is the median, the upper
    // of the two middle ones.
    std::ranges::sort(milliseconds);
    fmt::print("frame: median {:.2f} ms, best {:.2f} ms on {}\n", milliseconds[100], milliseconds[0],
               Graphics::Device().name);
  }

  const Options& options_;
  Application& application_;
  std::vector<Bitmap> tiles_;
};

// A new temporary folder that lives as long as this object. mkdtemp replaces the X letters in path
// itself, so path is the real name only after the constructor.
struct ScratchFolder {
  std::string path = std::filesystem::temp_directory_path() / "pellowin_view_XXXXXX";

  ScratchFolder() {
    if (!mkdtemp(path.data())) throw std::runtime_error("cannot make a temporary folder");
  }
  ~ScratchFolder() {
    // With an error code the removal does not throw, which in a destructor would end the program.
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
  }
};

void Run(const Options& options, const std::string& extraContent) {
  // Declared first and so destroyed last, after the application that keeps its data there.
  const ScratchFolder data;
  AppOptions app{.name = "pellowin_view", .contentFolders = {FindContentFolder()}, .dataFolder = data.path};
  // Goes to the front because it is to be laid over the game's content.
  if (!extraContent.empty()) app.contentFolders.insert(app.contentFolders.begin(), extraContent);
  // Set before there is an application, because sorting out the paths and kinds below already
  // reads assets, and the picture size depends on the result.
  Assets::SetFolders(app.contentFolders);
  const auto paths = AssetPaths(options.items);
  // One scene, a camera or a track is enough to put all items into one picture.
  const bool together = !options.camera.empty() || options.track > 0 ||
                        std::ranges::any_of(paths, [](const auto& path) { return KindOf(path) == Kind::Scene; });

  // Smaller pictures for more tiles: three items with four yaws make 12 and get 400 by 400, one
  // more item gets 280.
  const size_t tiles = paths.size() * options.yaws.size() * static_cast<size_t>(options.frames);
  Int2 size = together ? Int2(540, 960) : Int2(tiles <= 2 ? 640 : tiles <= 12 ? 400 : 280);
  // Both numbers must be read and be at least 1. They overwrite the size chosen above.
  if (!options.size.empty() &&
      (std::sscanf(options.size.c_str(), "%dx%d", &size.x, &size.y) != 2 || size.x < 1 || size.y < 1)) {
    throw std::runtime_error("--size must look like 540x960");
  }

  Uvro::RegisterGameTypes();
  Application application(std::move(app), Backends::Offscreen(size));
  Viewer viewer(options, application);
  together ? viewer.ShootTogether(paths) : viewer.ShootEach(paths);
  Graphics::SavePng(viewer.Sheet(), options.output);
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  std::string extraContent;
  CLI::App cli("Draws models, templates and scenes into a PNG file.");
  // Takes the numbers as one argument with commas. Without extra arguments, a path that follows,
  // as in "--yaw 0,90 a/b", stays an item.
  const auto numbers = [&](const char* name, Numbers& values, int min, int max, const char* help) {
    cli.add_option(name, values, help)->delimiter(',')->expected(min, max)->allow_extra_args(false);
  };
  cli.add_option("items", o.items, "Models, templates, scenes or folders, from the content folder")->required();
  cli.add_option("-o,--output", o.output, "The PNG file");
  cli.add_option("--size", o.size, "WxH of one picture");
  cli.add_option("--content", extraContent, "A folder laid over the game's content");
  cli.add_option("--material", o.material, "For every renderer");
  cli.add_option("--sky", o.sky, "A sky material; it brings its light and the fog's colour");
  numbers("--fog", o.fog, 2, 2, "START,END");
  numbers("--curve", o.curve, 1, 2, "DOWN[,RIGHT] in thousandths");
  numbers("--yaw", o.yaws, 1, 16, "Contact sheet: one picture for each heading; 0 looks along +z");
  cli.add_option("--pitch", o.pitch, "Contact sheet: degrees from above");
  cli.add_option("--columns", o.columns, "Pictures in a row");
  numbers("--camera", o.camera, 3, 3, "X,Y,Z: all items in one picture, seen from there");
  numbers("--target", o.target, 3, 3, "X,Y,Z to look at");
  cli.add_option("--fov", o.fieldOfView, "With --camera or --track");
  cli.add_option("--track", o.track, "Lays the items end to end along z, each this long")->check(CLI::Range(1, 500));
  cli.add_option("--play", o.state, "The state that a template's animators start in");
  cli.add_option("--time", o.time, "Seconds to run first");
  cli.add_option("--frames", o.frames, "Pictures in a film strip")->check(CLI::Range(1, 64));
  cli.add_option("--interval", o.interval, "Seconds between them");
  cli.add_option("--samples", o.samples, "Antialiasing; unless given, 4 in pictures and the game's own in --bench");
  cli.add_flag("--bench", o.bench, "Measures the frame time");
  CLI11_PARSE(cli, argc, argv);
  try {
    // By the time an exception arrives here, the application and the scratch folder inside Run are
    // already gone.
    Run(o, extraContent);
  } catch (const std::exception& error) {
    fmt::print(stderr, "pellowin_view: {}\n", error.what());
    return 1;
  }
}
