/*
 * Sets up the engine's services around a set of backends and runs the frames. The constructor
 * takes the data folder's lock and fills the app-local state, Start runs the hooks and loads the
 * first scene, and RunFrame takes input, scenes, physics, animation, sound and drawing through a
 * fixed order. Calls to App set wishes in the app-local Lifecycle or queue an action, and a frame
 * picks these up at set points. The destructor tells the components, clears the world and saves
 * before it resets that state.
 */
#include "engine/app/application.h"

#include <mutex>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "engine/animation/animation.h"
#include "engine/animation/camera_rig.h"
#include "engine/app/app.h"
#include "engine/assets/assets.h"
#include "engine/audio/audio.h"
#include "engine/backends/audio_devices.h"
#include "engine/core/app_local.h"
#include "engine/core/log.h"
#include "engine/core/place_index.h"
#include "engine/core/random.h"
#include "engine/core/settings.h"
#include "engine/gui/gui.h"
#include "engine/input/input.h"
#include "engine/net/url.h"
#include "engine/net/web.h"
#include "engine/physics/physics.h"
#include "engine/scene/world.h"
#include "engine/storage/preferences.h"
#include "engine/types.h"
#include "engine/ui/ui.h"

namespace Engine {
namespace {

Application* current = nullptr;

// A scene change frees much of what the last scene and its loading held. The C library keeps such memory for itself
// unless asked to give it back.
void TrimHeap() {
#if defined(__GLIBC__)
  malloc_trim(0);
#endif
}

// Focus and pause are each held twice: the state that game code sees and the one asked for. They
// may differ until ApplyLifecycleChanges runs.
struct Lifecycle {
  bool focused = true, wantsFocus = true;
  bool paused = false, wantsPause = false;
  bool wantsQuit = false, quitting = false;
  bool wantsMemoryBack = false;
};

std::mutex postedMutex;
// A plain global, not an AppLocal, so ResetAppLocals leaves it alone and the destructor has to
// empty it.
std::vector<Action> posted;

std::vector<Action> TakePosted() {
  const std::lock_guard lock(postedMutex);
  // Taken out under the lock but run without it, so an action may itself post more work without a
  // deadlock; that work waits for the next frame.
  return std::exchange(posted, {});
}

void RunAll(const std::vector<Action>& actions, std::string_view origin) {
  // Guarded one by one, so that a failing action does not keep the later ones from running.
  for (const Action& action : actions) Guarded(origin, action);
}

}  // namespace

Backends Backends::Real(const WindowOptions& options, const std::filesystem::path& programCache) {
  Backends backends;
  backends.window = OpenWindow(options);
  backends.gpu = OpenGpu(programCache);
  backends.audio = OpenAudioDevice();
  backends.clock = MakeSystemClock();
  backends.desktop = OpenDesktop();
  backends.network = OpenNetwork();
  backends.keyring = OpenKeyring();
  return backends;
}

Backends Backends::Null(Int2 screenSize) {
  Backends backends;
  backends.clock = std::make_unique<VirtualClock>();
  backends.audio = std::make_unique<NullAudioDevice>();
  backends.window = MakeNullWindow(screenSize);
  backends.gpu = MakeNullGpu();
  backends.desktop = std::make_unique<NullDesktop>();
  return backends;
}

Backends Backends::Offscreen(Int2 screenSize, const std::filesystem::path& programCache) {
  Backends backends = Null(screenSize);
  backends.window = OpenWindow({.size = screenSize, .offscreen = true});
  backends.gpu = OpenGpu(programCache);
  return backends;
}

std::filesystem::path FindContentFolder() {
  const std::filesystem::path program = std::filesystem::canonical("/proc/self/exe");
  // From /opt/game/bin/app the folders tried are /opt/game/bin, /opt/game and /opt. The walk ends
  // before the root itself, which has no relative path. A folder named content counts only if it
  // holds layers.json.
  for (auto folder = program.parent_path(); folder.has_relative_path(); folder = folder.parent_path()) {
    if (std::filesystem::exists(folder / "content/layers.json")) return folder / "content";
  }
  throw ContentError("there is no content folder beside or above " + program.string());
}

// The lock is the last member to be built, from the options already moved into place, and it is
// held before the body touches the data folder. If the body throws, the members are still
// destroyed, which ends the lock.
Application::Application(AppOptions options, Backends backends)
    : options_(std::move(options)), backends_(std::move(backends)), lock_(options_.dataFolder) {
  if (current) throw std::logic_error("an application is already running");
  // What a game killed in the middle of a write left: the folder is ours alone now that it is locked, so whatever is
  // there is no one's write in progress, however new.
  Files::RemoveLeftovers(options_.dataFolder, std::chrono::seconds(0));
  // Has to come before the steps that fill app-local state, such as SetFolders. The folders in
  // turn must be set before the settings are read, since ReadData searches them.
  ResetAppLocals();
  KeyedTextHash::DrawKey();
  RegisterEngineTypes();
  Assets::SetFolders(options_.contentFolders);
  Settings::Load(Assets::ReadData("settings"), options_.settings,
                 [this](const Data& file) { Url::CheckSecureSettings(file, options_.secureAddresses); });
  Timekeeper::Attach(*backends_.clock);
  Random::SetLaunchSeed(options_.seed);
  Preferences::Open(options_.dataFolder / "preferences.json");
  // Set last, so a constructor that throws leaves no current application behind.
  current = this;
}

Application::~Application() {
  // Set before the broadcast, so that components asking IsQuitting during it get true.
  AppLocal<Lifecycle>().quitting = true;
  World::Get().Broadcast("OnApplicationQuit", &Component::OnApplicationQuit);
  World::Get().Clear();
  // Saved after the scenes are cleared, so that preferences written while components end are kept,
  // and before the reset of app-local state.
  Preferences::Save();
  ResetAppLocals();
  // Drops work that was posted but not yet run; otherwise the next application in this process
  // would run it.
  TakePosted();
  current = nullptr;
}

Application& Application::Current() {
  if (!current) throw std::logic_error("no application is running");
  return *current;
}

void Application::Start() {
  RunAll(options_.beforeFirstScene, "a start-up hook");
  // Without a first scene both lists of hooks still run.
  if (!options_.firstScene.empty()) {
    Scenes::LoadNow(options_.firstScene, Assets::ReadData("scenes/" + options_.firstScene), LoadMode::Single);
  }
  RunAll(options_.afterFirstScene, "a start-up hook");
}

void Application::Run() {
  while (!AppLocal<Lifecycle>().wantsQuit) RunFrame();
}

void Application::RunFrame() {
  World& world = World::Get();
  backends_.clock->AwaitFrame(Time::TargetFrameRate());
  Timekeeper::BeginFrame();

  backends_.window->PumpEvents();
  Input::BeginFrame();
  ApplyLifecycleChanges();
  RunAll(TakePosted(), "work from another thread");
  Web::DeliverReplies();
  const bool sceneChanged = world.FinishSceneChanges();
  // The wish stands on the left so that it is cleared in any case. The other way round, a scene
  // change would skip the exchange and the heap would be trimmed again in the next frame.
  if (std::exchange(AppLocal<Lifecycle>().wantsMemoryBack, false) || sceneChanged) TrimHeap();
  world.StartNewComponents();

  // Runs as many steps as the time calls for, possibly none. Waits and input are closed once for
  // each step, not once for each frame.
  while (Timekeeper::BeginFixedStep()) {
    world.RunFixedStep();
    Physics::Step();
    Scheduler::ResumeFixedStepWaits();
    Input::EndFixedStep();
    Timekeeper::EndFixedStep();
  }

  Guarded("pointer events", Ui::DispatchPointer);

  world.RunFrame();
  Scheduler::ResumeFrameWaits();
  AdvanceAnimations();

  world.RunLateFrame();
  // The rigs come after the late frame, so they follow the places that components, tasks and
  // animations have given things in this frame.
  CameraRig::UpdateAll();

  AudioSystem::Update(*backends_.audio, AppLocal<Lifecycle>().paused);
  Guarded("drawing", [this] { Draw(); });
  // Code resumed here finds the frame drawn but not yet presented.
  Scheduler::ResumeEndOfFrameWaits();
  backends_.window->Present();

  world.FinishDestruction();
  Preferences::EndFrame();
}

void Application::Draw() {
  DrawList& overlay = Graphics::Overlay();
  overlay.Clear();
  // The UI is skipped when no pixels are shown, while Gui::Draw runs regardless.
  if (backends_.gpu->ShowsPixels()) Ui::Draw(overlay);
  Gui::Draw(overlay);
  backends_.gpu->DrawFrame(Screen::Size());
}

void Application::ApplyLifecycleChanges() {
  Lifecycle& app = AppLocal<Lifecycle>();
  // The exchange returns the old state, so the broadcast goes out only on a real change and the
  // field already holds the new value by then. Focus lost and regained between two frames is not
  // reported.
  if (std::exchange(app.focused, app.wantsFocus) != app.wantsFocus) {
    World::Get().Broadcast("OnApplicationFocus", [&](Component& each) { each.OnApplicationFocus(app.focused); });
  }
  if (std::exchange(app.paused, app.wantsPause) != app.wantsPause) {
    World::Get().Broadcast("OnApplicationPause", [&](Component& each) { each.OnApplicationPause(app.paused); });
    // Saved after the broadcast, to include what components write in OnApplicationPause.
    if (app.paused) Preferences::Save();
  }
}

namespace App {

bool IsRunning() { return current != nullptr; }
std::string_view Name() { return Application::Current().Options().name; }
std::string_view Version() { return Application::Current().Options().version; }
const std::filesystem::path& DataFolder() { return Application::Current().Options().dataFolder; }
Desktop& TheDesktop() { return *Application::Current().GetBackends().desktop; }

bool IsFocused() { return AppLocal<Lifecycle>().focused; }
bool IsQuitting() { return AppLocal<Lifecycle>().quitting; }
void SetFocused(bool focused) { AppLocal<Lifecycle>().wantsFocus = focused; }
void SetPaused(bool paused) { AppLocal<Lifecycle>().wantsPause = paused; }
// Run looks at this between frames, so the current frame is finished first.
void Quit() { AppLocal<Lifecycle>().wantsQuit = true; }
void GiveBackFreedMemory() { AppLocal<Lifecycle>().wantsMemoryBack = true; }

void PostToMainThread(Action action) {
  const std::lock_guard lock(postedMutex);
  posted.push_back(std::move(action));
}

}  // namespace App

Int2 Screen::Size() { return Application::Current().GetBackends().window->Size(); }
// The whole window counts as clear.
Rect Screen::SafeArea() { return {{}, Vec2(Size())}; }

}  // namespace Engine
