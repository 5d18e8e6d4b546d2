/*
 * Sets up a run without going through the menus and uses it to test the panels that levels are
 * built of. A Rehearsal loads the scene, builds the track for a given level, and has a RunDirector
 * step it; its destructor takes both down again. FindUnfairPass plays one panel over and over with
 * an Autoplayer until the hero dies or has tried enough starts. FindPanelMistakes plays nothing
 * and compares a panel's flags and view with its contents. Frames run only through the Driver, so
 * routines started here advance only while it steps.
 */
#include "drive/rehearsal.h"

#include "drive/autoplay.h"
#include "engine/render/mesh_renderer.h"
#include "runner/camera/camera_manager.h"
#include "runner/hero/character_collider.h"
#include "runner/hero/character_movement_controller.h"
#include "runner/objects/collectable_spawner.h"
#include "runner/objects/obstacles.h"
#include "shell/menus_controller.h"

namespace Drive {
namespace {

using namespace Uvro;

constexpr float kIntroOverlapSeconds = 1.1f;
constexpr float kReactionSeconds = 0.25f;
// Stands for a distance or interval that a rehearsal does not reach, which switches off the
// mission goal and the timed collectables.
constexpr int kNever = 1'000'000;

// Steps the track as a run state does.
class RunDirector : public Component {
 public:
  Ref<TrackManager> track;

  void OnFixedStep() override {
    // Until the constructor of Rehearsal sets the track, after the scene has loaded, both
    // callbacks do nothing.
    if (track) track->UpdateGame();
  }
  void OnFrame() override {
    if (!track) return;
    track->UpdateMissions();
    track->ActivateRimu();
  }

  // The handler is added before StartRun, so it is in place for the segment changes of the run.
  // With an intro of 5 s the track starts after 3.9 s, while the camera is still moving, and the
  // single lane view follows 1.1 s later. Without an intro the run starts with no wait.
  Routine Start(Ref<States::GameplayStateManager> gameplay, bool intro) {
    track->currentSegmentChanged.Add(gameplay.Get(),
                                     [gameplay](TrackSegment& panel) { gameplay->HandleStateChange(panel.gameState); });
    if (intro) {
      gameplay->GotoIntro();
      co_await Seconds(gameplay->cameraManager->introSequence->Duration() - kIntroOverlapSeconds);
    }
    track->StartRun();
    if (intro) {
      co_await Seconds(kIntroOverlapSeconds);
      gameplay->GotoSingleLane();
    }
  }
};

// The controller holds the configuration. Disabled, it starts no menus.
UvroMenusController& Controller() {
  // Built on first use and kept across scenes, so later rehearsals share one controller and its
  // configuration.
  if (!UvroMenusController::_instance) {
    Instantiate(*Assets::Load<Template>("shell/managers")).KeepAcrossScenes();
    SceneObject& object = SceneObject::Create("Controller");
    object.KeepAcrossScenes();
    auto& controller = object.Add<UvroMenusController>();
    controller.SetEnabled(false);
    controller.config = Assets::Load<InGameConfig>("config/in_game");
    controller.currentZone = 1;
  }
  return *UvroMenusController::_instance;
}

template <class T>
bool Has(const SegmentContents& panel, const std::function<bool(const T&)>& test = {}) {
  // GetInChildren gives one T for each asset, and the test sees that one. Without a test, finding
  // a T is enough.
  return std::ranges::any_of(panel.contents, [&test](const auto& content) {
    const T* found = content.assetRef.Load()->Root().template GetInChildren<T>();
    return found && (!test || test(*found));
  });
}

}  // namespace

// This is the shared object, not a copy: a change made through it is still there in the next
// rehearsal.
InGameConfig& Rehearsal::Config() { return *Controller().config; }

Rehearsal::Rehearsal(Driver& driver, std::shared_ptr<LevelDefinition> level, Options options)
    : scene_(options.endless ? "Forest_EndlessMode" : "InGame") {
  const auto config = Controller().config;
  director_ = SceneObject::Create("Run director");
  director_->KeepAcrossScenes();
  auto& director = director_->Add<RunDirector>();

  const Future<> loading = Scenes::Load(scene_);
  driver.WaitFor([&] { return loading.IsDone(); }, 1);
  loading.Result();
  Scenes::SetActive(*Scenes::Find(scene_));
  director.track = track = TrackManager::instance();
  hero = track->characterController;
  gameplay = FindComponent<States::GameplayStateManager>();

  director.StartRoutine(
      track->Initialize(config, level, options.maxSpeed, options.maxSpeedEndless, options.finalLevel));
  // Initialize is a routine and needs frames to get on, which this wait provides. The run may
  // start only once the track is loaded.
  if (!driver.WaitFor([this] { return track->isLoaded(); }, 5)) throw DriveError("the track was not built");
  director.StartRoutine(director.Start(gameplay, options.intro));
}

Rehearsal::~Rehearsal() {
  if (!director_) return;
  // The director goes first, so that it no longer steps a track whose scene is being unloaded.
  director_->DestroyNow();
  Scenes::Unload(scene_);
  // A lesson or pause may have left time stopped, which would carry over to whatever runs next.
  Time::SetScale(1);
}

std::shared_ptr<LevelDefinition> Rehearsal::LevelOf(const ThemeData& theme,
                                                    std::vector<std::shared_ptr<SegmentContents>> panels) {
  auto level = std::make_shared<LevelDefinition>();
  // The theme is copied because its zones are replaced here and changed again by FindUnfairPass;
  // the caller's theme stays as it was. Without panels the copy keeps its own zones.
  level->theme = std::make_shared<ThemeData>(theme);
  if (!panels.empty()) level->theme->zones = {{kNever, kNever, nullptr, nullptr, std::move(panels)}};
  level->mission1 = {MissionType::TravelMeters, kNever};
  level->difficulty = level->maxDifficulty = {.easy = 4, .medium = 3};
  level->rimuInterval = level->torrikInterval = level->letterinterval = {kNever, kNever};
  return level;
}

// Lists panels in order of first appearance, leaving out nulls and repeats of the same pointer. A
// zone with A first, then B and A, and no last panel gives A, B.
std::vector<std::shared_ptr<SegmentContents>> PanelsOf(const ThemeData& theme) {
  std::vector<std::shared_ptr<SegmentContents>> panels;
  const auto add = [&panels](const std::shared_ptr<SegmentContents>& panel) {
    if (panel && std::ranges::count(panels, panel) == 0) panels.push_back(panel);
  };
  for (const ThemeZone& zone : theme.zones) {
    add(zone.forcedFirst);
    std::ranges::for_each(zone.segmentList, add);
    add(zone.forcedLast);
  }
  return panels;
}

std::optional<std::string> FindUnfairPass(Driver& driver, const ThemeData& theme,
                                          const std::shared_ptr<SegmentContents>& panel, float speed) {
  // The panel follows itself, after a run-up that is long enough to reach full speed.
  const auto level = Rehearsal::LevelOf(theme, {panel});
  auto runUp = std::make_shared<SegmentContents>(*theme.emptySegment);
  runUp->exit.position.z = 0;
  runUp->contents.clear();
  // Lays copies of the empty segment end to end until they are at least speed² / 4 long. At speed
  // 20 that is 100, so segments 30 long are laid at 0, 30, 60 and 90 and the run-up ends at 120.
  // The loop relies on the empty segment having a positive length.
  for (; runUp->exit.position.z < speed * speed / 4; runUp->exit.position.z += theme.emptySegment->exit.position.z) {
    for (auto content : theme.emptySegment->contents) {
      content.transformData.position.z += runUp->exit.position.z;
      runUp->contents.push_back(content);
    }
  }
  level->theme->zones.front().forcedFirst = runUp;
  level->difficulty = {.easy = 10};

  const Rehearsal run(driver, level, {.maxSpeed = speed});
  Autoplayer player(driver);
  std::string pass, hit;
  // Keeps what the latest hit was, for the message below. It is emptied at the start of each pass,
  // so a death with no hit in that pass is put down to a gap.
  const auto watch = Log::Listen([&hit](const LogLine& line) {
    constexpr std::string_view kHit = "TORRIK HIT OBSTACLE: ";
    if (line.text.starts_with(kHit)) hit = line.text.substr(kHit.size());
  });

  std::map<bool, int> lanesTried;  // by side
  int passes = 0;
  // A pass is counted on entering a panel, so the loop goes one beyond the passes wanted: with
  // three lanes, the seventh entry shows that the sixth pass was survived. Six passes cover each
  // lane on both sides if the sides alternate.
  for (Ref<TrackSegment> current = run.track->segments()[1]; passes <= 2 * CharacterMovementController::k_LaneCount;) {
    player.Step();
    // Collected power-ups are ended after each step, so that a pass has to work without their
    // help.
    if (run.hero->characterCollider->PowerupActive()) run.hero->characterCollider->DeactivateAllPowerups();
    if (run.hero->currentLife == 0) {
      // The obstacle is named by what follows the first slash. Without a slash find gives npos,
      // npos + 1 is 0, and the whole text is used.
      return fmt::format("{} at speed {}, {}: no way past {} at {:.0f} m, x = {:.1f}", panel->Path(), speed, pass,
                         hit.empty() ? "a gap" : hit.substr(hit.find('/') + 1), run.track->currentSegmentDistance(),
                         run.hero->characterCollider->Object().Position().x);
    }
    // Still on the same panel, or not yet past the second segment at the start; a new pass begins
    // only on a segment further ahead.
    if (run.track->currentSegment()->Object().Position().z <= current->Object().Position().z) continue;

    current = run.track->currentSegment();
    const bool mirrored = current->Object().name.ends_with("True");
    // Each side has its own count, so the mirrored and the unmirrored panel each go through lanes
    // 0, 1, 2 and round again.
    const int lane = lanesTried[mirrored]++ % CharacterMovementController::k_LaneCount;
    pass = fmt::format("{}, from lane {}", mirrored ? "mirrored" : "as written", "LMR"[lane]);
    run.hero->SetLane(lane);
    run.hero->characterCollider->SkipSweep();
    // Drops the plan made for the old lane and forbids moves for a quarter of a second, so the
    // panel must leave that much time to react.
    player.Hesitate(kReactionSeconds);
    hit.clear();
    ++passes;
  }
  return std::nullopt;
}

// Checks flags in one direction: a flag with nothing to back it is a mistake, but contents without
// their flag are not reported. The set drops equal messages and returns them sorted.
std::vector<std::string> FindPanelMistakes(const SegmentContents& panel) {
  // Takes a pointer to one of the spawner's bool fields, so one lambda serves three flags. Flag
  // and field names differ for two of them: uvro goes with letter, and rimu with seed.
  const auto spawns = [&panel](bool CollectableSpawner::*kind) {
    return Has<CollectableSpawner>(panel, [kind](const CollectableSpawner& spawner) { return spawner.*kind; });
  };
  const std::pair<PanelFlags, bool> offers[] = {{PanelFlags::jumpable, Has<JumpDetector>(panel)},
                                                {PanelFlags::duckable, Has<DuckDetector>(panel)},
                                                {PanelFlags::enemy, Has<PredatorJumpDetector>(panel)},
                                                {PanelFlags::pursuit, panel.cameraBehaviour == GameplayState::CHASE},
                                                {PanelFlags::torrik, spawns(&CollectableSpawner::torrik)},
                                                {PanelFlags::uvro, spawns(&CollectableSpawner::letter)},
                                                {PanelFlags::rimu, spawns(&CollectableSpawner::seed)}};
  std::set<std::string> mistakes;
  for (const auto& [flag, offered] : offers) {
    if (panel.flags.Check(flag) && !offered) {
      mistakes.insert(fmt::format("{}: nothing on it bears out the flag {}", panel.Path(), EnumName(flag)));
    }
  }
  const bool otherView =
      panel.cameraBehaviour == GameplayState::CHASE || panel.cameraBehaviour == GameplayState::THREE_QUARTERS;
  if (otherView && !Has<States::ViewEnd>(panel)) mistakes.insert(panel.Path() + ": it lacks a view_end");
  for (const auto& content : panel.contents) {
    const SceneObject& root = content.assetRef.Load()->Root();
    const auto drawn = [](const MeshRenderer* renderer) { return renderer->model != nullptr; };
    // none_of is true for an empty list, so an obstacle without any renderer is reported like one
    // whose renderers lack a model. One renderer with a model is enough to pass.
    if (root.GetInChildren<Obstacle>() && std::ranges::none_of(root.GetAllInChildren<MeshRenderer>(), drawn)) {
      mistakes.insert(fmt::format("{}: {} has no model", panel.Path(), content.assetRef.address));
    }
  }
  return {mistakes.begin(), mistakes.end()};
}

}  // namespace Drive
