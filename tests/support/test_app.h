// An application for one test: null backends, virtual time, a fresh data folder, the game's content and types.
// The test fails on any error-level line that it did not expect.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "engine/app/application.h"
#include "engine/engine.h"
#include "engine/input/input.h"

namespace Testing {

using namespace Engine;

// The most that a test reads of a file that the game wrote or kept: more than any of them holds.
inline constexpr size_t kTestFileBytes = 256 << 20;

// Removed with everything in it.
class TempFolder {
 public:
  TempFolder();
  TempFolder(const TempFolder&) = delete;
  ~TempFolder();
  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

class LogWatch {
 public:
  LogWatch();
  ~LogWatch();

  // A part is written as the game writes it: its line breaks match the log's, which indents every line of an entry
  // after its first.
  void ExpectError(std::string part);      // such a line must come, before or after this call; any number may
  void AllowError(std::string part);       // such lines may come
  int Count(std::string_view part) const;  // lines of any level that contain the text
  std::vector<std::string> Lines(std::string_view part) const;  // their texts

 private:
  mutable std::mutex mutex_;
  std::vector<LogLine> lines_;
  std::vector<std::string> expected_, allowed_;
  Log::Subscription subscription_;
};

class TestApp {
 public:
  // Runs before every launch, to add hooks, settings or a first scene, or to replace backends.
  using Setup = std::function<void(AppOptions&, Backends&)>;

  explicit TestApp(Setup setup = {});  // launches, by default into an empty scene

  void Quit();
  void Relaunch();  // on the same data folder

  void Step(int frames = 1);
  void RunFor(double seconds);  // of unscaled time, at 60 frames a second
  [[nodiscard]] bool RunUntil(const std::function<bool()>& condition, double limitSeconds = 30);

  // Loads a JSON list of objects as a scene and gives the first of them.
  SceneObject& Load(std::string_view objects, const std::string& sceneName = "Test");
  // Lays a file over the game's content, for this test.
  void WriteContent(const std::string& file, std::string_view bytes);
  void RemoveContent(const std::string& file);  // one that was written so

  void Press(Key key);   // down for one frame, which it runs; up in the next
  void Tap(Vec2 pixel);  // runs the two frames

  const std::filesystem::path& DataFolder() const { return data_.Path(); }
  VirtualClock& Clock();
  NullDesktop& Desktop();

  LogWatch log;

 private:
  Setup setup_;
  TempFolder data_, content_;
  std::optional<Application> application_;
};

// Adds a component to a new object of the active scene.
template <class T>
T& Make(std::string name = "object") {
  return SceneObject::Create(std::move(name)).Add<T>();
}

}  // namespace Testing
