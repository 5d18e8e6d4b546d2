/*
 * Loads a panel, a theme or a level and either checks its panels or films a run over it, all in a
 * game without a display. The command line fills one Request; Load turns its subject into a theme,
 * a list of panels and a level, which Check or Film then uses. Checking draws nothing, while
 * filming keeps the real GPU aside and puts it in only for the frames of the sheet. The exit code
 * is 0 if every panel passed or the film was saved, and 1 after a failed check or an exception.
 */
#include <unistd.h>

#include <CLI/CLI.hpp>

#include "app/game.h"
#include "drive/autoplay.h"
#include "drive/rehearsal.h"
#include "engine/render/graphics.h"

using namespace Uvro;
using Drive::Rehearsal;

namespace {

constexpr int kColumns = 6;

// The values here are the defaults that the parser keeps for options not given. An empty film
// means check instead of filming; from and every are seconds, and size is that of one frame, not
// of the sheet.
struct Request {
  std::string subject, theme, film;
  Rehearsal::Options run{.maxSpeed = 20};
  float from = 0, every = 0.5f;
  int frames = 12;
  std::pair<int, int> size{324, 576};
  uint64_t seed = 0;
};

struct Subject {
  std::shared_ptr<ThemeData> theme;
  std::vector<std::shared_ptr<SegmentContents>> panels;
  std::shared_ptr<LevelDefinition> level;
};

Subject Load(const Request& request) {
  // The part before "/panels/" is the theme's folder: "a/panels/b" takes its theme from "a/theme"
  // unless --theme names another. The level made for it holds this one panel only.
  if (const size_t panels = request.subject.find("/panels/"); panels != std::string::npos) {
    const auto theme =
        Assets::Load<ThemeData>(request.theme.empty() ? request.subject.substr(0, panels) + "/theme" : request.theme);
    const auto panel = Assets::Load<SegmentContents>(request.subject);
    return {theme, {panel}, Rehearsal::LevelOf(*theme, {panel})};
  }
  const auto level = request.subject.starts_with("levels/")
                         ? Assets::Load<LevelDefinition>(request.subject)
                         : Rehearsal::LevelOf(*Assets::Load<ThemeData>(request.subject));
  // A level or a theme brings all panels of its theme, so checking a level covers more than the
  // panels of one run.
  return {level->theme, Drive::PanelsOf(*level->theme), level};
}

// Goes on after a failure, so that one run reports the problems of all panels. The speed is the
// --speed value, and a pass counts as unfair at that speed.
bool Check(Drive::Driver& driver, const Subject& subject, float speed) {
  bool allWell = true;
  for (const auto& panel : subject.panels) {
    auto problems = Drive::FindPanelMistakes(*panel);
    if (auto unfair = Drive::FindUnfairPass(driver, *subject.theme, panel, speed)) problems.push_back(*unfair);
    for (const std::string& problem : problems) fmt::print("FAILED {}\n", problem);
    if (problems.empty()) fmt::print("ok     {}\n", panel->Path());
    allWell = allWell && problems.empty();
  }
  return allWell;
}

void Paste(const Bitmap& frame, Bitmap& sheet, int index) {
  for (int row = 0; row < frame.height; ++row) {
    // With frames of 324 by 576, index 7 lands in column 1 of row 1, so its first pixel is at x
    // 324, y 576. The factor 4 below is the bytes of a pixel.
    const int x = index % kColumns * frame.width, y = index / kColumns * frame.height + row;
    std::copy_n(frame.pixels.begin() + row * frame.width * 4, frame.width * 4,
                sheet.pixels.begin() + (y * sheet.width + x) * 4);
  }
}

// On entry the application holds the null GPU and realGpu the real one. Each swap exchanges them,
// so the swaps in the loop must stay in pairs.
void Film(Drive::Driver& driver, const Subject& subject, const Request& request, std::unique_ptr<Gpu> realGpu) {
  const Rehearsal run(driver, subject.level, request.run);
  Drive::Autoplayer player(driver);
  const auto [width, height] = request.size;
  // The rows are rounded up: 12 frames give 6 by 2, 13 give 6 by 3 with the rest left unpainted.
  // Fewer than 6 frames make the sheet narrower.
  Bitmap sheet(width * std::min(kColumns, request.frames), height * ((request.frames + kColumns - 1) / kColumns));
  auto& gpu = Application::Current().GetBackends().gpu;
  // Each frame's due time counts from this start and not from the frame before, so the overshoot
  // of a step does not add up. By default the fourth frame is due 1.5 seconds in.
  const double start = Time::UnscaledNow() + request.from;
  for (int i = 0; i < request.frames; ++i) {
    while (Time::UnscaledNow() < start + request.every * static_cast<float>(i)) player.Step();
    gpu.swap(realGpu);
    player.Step();
    Paste(Graphics::CaptureScreen(), sheet, i);
    fmt::print("{:2}: {} at {:.0f} m, {} triangles, {} draw calls\n", i + 1, run.track->currentSegment()->Object().name,
               run.track->currentSegmentDistance(), Graphics::LastFrame().triangles, Graphics::LastFrame().drawCalls);
    gpu.swap(realGpu);
  }
  // Gives the application its real GPU back for good, before the sheet is saved and the run ends.
  gpu.swap(realGpu);
  Graphics::SavePng(sheet, request.film);
}

bool Rehearse(const Request& request, const std::filesystem::path& dataFolder) {
  RegisterGameTypes();
  AppOptions options;
  options.contentFolders = {FindContentFolder()};
  options.dataFolder = dataFolder;
  options.seed = request.seed;
  const Int2 size{request.size.first, request.size.second};
  Application application(std::move(options), request.film.empty() ? Backends::Null(size) : Backends::Offscreen(size));
  // Takes the same seed as the application, so a run can be repeated by its --seed.
  Drive::Driver driver(request.seed);
  application.Start();

  const Subject subject = Load(request);
  if (request.film.empty()) return Check(driver, subject, request.run.maxSpeed);
  // Only the frames of the sheet are drawn.
  Film(driver, subject, request, std::exchange(application.GetBackends().gpu, MakeNullGpu()));
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  Request request;
  CLI::App parser("Checks that panels can be passed, or films a run over them. See docs/content.md.",
                  "pellowin_rehearse");
  parser.add_option("SUBJECT", request.subject, "The content path of a panel, a theme or a level")->required();
  parser.add_option("--theme", request.theme, "For a panel, unless it is the one of its folder");
  parser.add_option("--speed", request.run.maxSpeed)->check(CLI::Range(1.0f, 40.0f))->capture_default_str();
  parser.add_option("--seed", request.seed);
  parser.add_option("--film", request.film, "Saves a sheet of frames as this PNG, instead of checking");
  parser.add_option("--from", request.from, "Seconds before the first frame");
  parser.add_option("--every", request.every, "Seconds between frames")->capture_default_str();
  parser.add_option("--frames", request.frames)->check(CLI::Range(1, 60))->capture_default_str();
  parser.add_option("--size", request.size, "Of one frame: WIDTH HEIGHT")->check(CLI::Range(16, 2400));
  parser.add_flag("--intro", request.run.intro, "Begins with the intro");
  parser.add_flag("--final", request.run.finalLevel, "Goes on to the ending once a level's missions are done");
  CLI11_PARSE(parser, argc, argv);

  // The process id keeps two runs at the same time out of each other's folder.
  const auto dataFolder = std::filesystem::temp_directory_path() / fmt::format("pellowin_rehearse_{}", getpid());
  bool allWell = false;
  try {
    allWell = Rehearse(request, dataFolder);
  } catch (const std::exception& failure) {
    fmt::print(stderr, "pellowin_rehearse: {}\n", failure.what());
  }
  // The application lives inside Rehearse, so it is gone by now, after an exception too, and no
  // longer uses the folder.
  std::filesystem::remove_all(dataFolder);
  return allWell ? 0 : 1;
}
