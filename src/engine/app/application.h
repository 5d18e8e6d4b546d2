// Owns the backends and runs the frames. One exists at a time; when it ends, every scene and AppLocal ends with it.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_device.h"
#include "engine/backends/clocks.h"
#include "engine/backends/desktop.h"
#include "engine/backends/gpu.h"
#include "engine/backends/keyring.h"
#include "engine/backends/location.h"
#include "engine/backends/network.h"
#include "engine/backends/window.h"
#include "engine/core/data.h"
#include "engine/core/event.h"
#include "engine/storage/files.h"

namespace Engine {

struct Backends {
  std::unique_ptr<Clock> clock;
  std::unique_ptr<AudioDevice> audio;
  std::unique_ptr<Window> window;
  std::unique_ptr<Gpu> gpu;  // after the window, whose context it uses
  std::unique_ptr<Desktop> desktop;
  std::unique_ptr<Network> network = std::make_unique<NullNetwork>();
  std::unique_ptr<Keyring> keyring = std::make_unique<NullKeyring>();
  std::unique_ptr<LocationService> location = std::make_unique<LocationService>();

  // The program cache is where the GPU keeps its linked shaders between starts: see OpenGpu.
  static Backends Real(const WindowOptions& options, const std::filesystem::path& programCache = {});  // BackendError
  static Backends Null(Int2 screenSize);  // virtual time; nothing is drawn, heard, sent or opened
  static Backends Offscreen(Int2 screenSize, const std::filesystem::path& programCache = {});  // as Null, but drawn
};

struct AppOptions {
  std::string name;
  std::string version;
  std::vector<std::filesystem::path> contentFolders;  // searched in order; the last is the game's
  std::filesystem::path dataFolder;
  Data settings;                             // laid over content/settings.json
  std::vector<std::string> secureAddresses;  // settings that must hold https addresses: Url::CheckSecureSettings
  uint64_t seed = 0;

  std::string firstScene;  // none when empty
  std::vector<Action> beforeFirstScene;
  std::vector<Action> afterFirstScene;  // its objects have woken; no frame has run
};

std::filesystem::path FindContentFolder();  // beside the program or above it; throws ContentError

class Application {
 public:
  Application(AppOptions options, Backends backends);  // throws when the folders cannot be used
  Application(const Application&) = delete;
  ~Application();  // quits normally

  void Start();     // the start-up hooks and the first scene; throws when that cannot be read
  void RunFrame();  // waits until it is due
  void Run();       // frames until App::Quit

  static Application& Current();
  const AppOptions& Options() const { return options_; }
  Backends& GetBackends() { return backends_; }

 private:
  void Draw();
  void ApplyLifecycleChanges();

  AppOptions options_;
  Backends backends_;
  FolderLock lock_;
};

}  // namespace Engine
