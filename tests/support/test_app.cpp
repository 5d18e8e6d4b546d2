/*
 * Launches an application on null backends, with temporary folders for its data and for content
 * laid over the game's, and drives it frame by frame in virtual time. Relaunch builds the
 * application anew on the same folders. In a TestApp the log watch is made before the first launch
 * and destroyed after the application, so errors logged while starting and quitting count too; its
 * destructor gives the verdict.
 */
#include "support/test_app.h"

#include <cstdlib>

namespace Testing {

TempFolder::TempFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "pellowin-XXXXXX").string();
  // mkdtemp writes the name it chose over the X's, so the pattern is the folder's path from here
  // on.
  if (!mkdtemp(pattern.data())) throw FileError("cannot make " + pattern);
  path_ = pattern;
}

TempFolder::~TempFolder() {
  // With an error code remove_all reports trouble instead of throwing, which would end the program
  // in a destructor.
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

namespace {

// A part as the game wrote it: the log indents each line of an entry after its first.
std::string AsLogged(std::string_view part) {
  std::string logged;
  // "a\nb" becomes "a\n  b".
  for (const char c : part) logged += c == '\n' ? std::string_view("\n  ") : std::string_view(&c, 1);
  return logged;
}

}  // namespace

LogWatch::LogWatch() {
  subscription_ = Log::Listen([this](const LogLine& line) {
    // Lines may arrive from other threads while the test counts or reads them.
    const std::lock_guard lock(mutex_);
    lines_.push_back(line);
  });
}

LogWatch::~LogWatch() {
  // Unsubscribing comes first: the checks below read the lines without the lock.
  subscription_.reset();
  std::erase_if(lines_, [](const LogLine& line) { return line.level < LogLevel::Error; });
  const auto mentions = [](const LogLine& line, const std::string& part) {
    return line.text.find(AsLogged(part)) != std::string::npos;
  };
  for (const std::string& part : expected_) {
    EXPECT_TRUE(std::any_of(lines_.begin(), lines_.end(), [&](const auto& line) { return mentions(line, part); }))
        << "No error was logged with: " << part;
  }
  // A set, so that an error logged in every frame is reported once.
  std::set<std::string> unexpected;
  for (const LogLine& line : lines_) {
    if (std::none_of(allowed_.begin(), allowed_.end(), [&](const auto& part) { return mentions(line, part); })) {
      unexpected.insert(line.origin.empty() ? line.text : line.text + " (in " + line.origin + ")");
    }
  }
  for (const std::string& text : unexpected) ADD_FAILURE() << "Unexpected error: " << text;
}

void LogWatch::ExpectError(std::string part) {
  expected_.push_back(part);
  // An expected error is allowed as well, or it would satisfy one check and fail the other.
  AllowError(std::move(part));
}

void LogWatch::AllowError(std::string part) { allowed_.push_back(std::move(part)); }

int LogWatch::Count(std::string_view part) const {
  const std::lock_guard lock(mutex_);
  const std::string logged = AsLogged(part);
  return static_cast<int>(std::count_if(lines_.begin(), lines_.end(),
                                        [&](const auto& line) { return line.text.find(logged) != logged.npos; }));
}

std::vector<std::string> LogWatch::Lines(std::string_view part) const {
  const std::lock_guard lock(mutex_);
  const std::string logged = AsLogged(part);
  std::vector<std::string> found;
  for (const LogLine& line : lines_) {
    if (line.text.find(logged) != logged.npos) found.push_back(line.text);
  }
  return found;
}

TestApp::TestApp(Setup setup) : setup_(std::move(setup)) { Relaunch(); }

void TestApp::Quit() { application_.reset(); }

void TestApp::Relaunch() {
  // The old application must be gone before a new one opens the same data folder.
  Quit();
  AppOptions options;
  options.name = "Pellowin";
  options.version = "1.0.0";
  // The test's own folder stands before the game's, so that a file from WriteContent is found in
  // its place.
  options.contentFolders = {content_.Path(), FindContentFolder()};
  options.dataFolder = data_.Path();
  Backends backends = Backends::Null({540, 960});
  if (setup_) setup_(options, backends);
  // Noted now, because the options are moved away on the next line.
  const bool empty = options.firstScene.empty();
  application_.emplace(std::move(options), std::move(backends));
  if (empty) Scenes::LoadNow("Empty", {});
  application_->Start();
}

void TestApp::Step(int frames) {
  for (int i = 0; i < frames; ++i) application_->RunFrame();
}

void TestApp::RunFor(double seconds) {
  // The small slack absorbs rounding: 0.4 s is 24 frames, and a sum that falls a hair short of the
  // end would otherwise run a 25th.
  const double end = Time::UnscaledNow() + seconds - 1e-6;
  while (Time::UnscaledNow() < end) Step();
}

bool TestApp::RunUntil(const std::function<bool()>& condition, double limitSeconds) {
  // The condition is tested before the time, so one that already holds runs no frame, and the last
  // frame before the limit still counts.
  for (const double end = Time::UnscaledNow() + limitSeconds; !condition(); Step()) {
    if (Time::UnscaledNow() >= end) return false;
  }
  return true;
}

SceneObject& TestApp::Load(std::string_view objects, const std::string& sceneName) {
  // The first object may move itself to another scene as it wakes.
  const Data content = Data::Parse(fmt::format("{{\"objects\": {}}}", objects), sceneName);
  const auto roots = Scenes::LoadNow(sceneName, content).Roots();
  const Data name = content["objects"].Items().at(0)["name"];
  // If the first root does not bear the first object's name, that object has left: given A and B,
  // with A gone, the front root is B. The object is then taken as the last root of the first
  // scene. An object without a name cannot be checked so, and the front root is returned.
  if (!roots.empty() && (!name || roots.front()->name == name.Text())) return *roots.front();
  return *Scenes::All().front()->Roots().back();
}

void TestApp::WriteContent(const std::string& file, std::string_view bytes) {
  Files::Replace(content_.Path() / file, bytes);
}

void TestApp::RemoveContent(const std::string& file) { std::filesystem::remove(content_.Path() / file); }

void TestApp::Press(Key key) {
  Input::Send({InputEvent::Type::KeyDown, key});
  Step();
  // Sent after the frame, so the key stays down throughout it and the release waits for the next
  // one.
  Input::Send({InputEvent::Type::KeyUp, key});
}

void TestApp::Tap(Vec2 pixel) {
  Input::Send({.type = InputEvent::Type::FingerDown, .position = pixel});
  Input::Send({.type = InputEvent::Type::FingerUp, .position = pixel});
  Step(2);
}

// The casts to a reference throw std::bad_cast if the setup put in a backend of another type.
VirtualClock& TestApp::Clock() { return dynamic_cast<VirtualClock&>(*application_->GetBackends().clock); }
NullDesktop& TestApp::Desktop() { return dynamic_cast<NullDesktop&>(*application_->GetBackends().desktop); }

}  // namespace Testing
