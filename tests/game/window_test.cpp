// The player's own program, in a window of a virtual X server.
#include <fcntl.h>
#include <gmock/gmock.h>
#include <netinet/in.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <regex>
#include <thread>

#include "engine/render/graphics.h"
#include "engine/ui/ui.h"
#include "support/game_app.h"

namespace Testing {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Words = std::vector<std::string>;

constexpr Int2 kSize{270, 480};
constexpr auto kLongEnough = 240s;  // only a failing test waits this long

bool Eventually(const std::function<bool()>& condition, std::chrono::seconds limit = kLongEnough) {
  for (const auto end = std::chrono::steady_clock::now() + limit; !condition(); std::this_thread::sleep_for(50ms)) {
    if (std::chrono::steady_clock::now() > end) return false;
  }
  return true;
}

// It ends with this object, or with the test program.
class Process {
 public:
  explicit Process(Words words) {
    std::vector<char*> arguments;
    for (std::string& word : words) arguments.push_back(word.data());
    arguments.push_back(nullptr);
    const int output = open((folder_.Path() / "output").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    id_ = fork();
    if (id_ == 0) {
      prctl(PR_SET_PDEATHSIG, SIGTERM);
      dup2(output, STDOUT_FILENO);
      dup2(output, STDERR_FILENO);
      execvp(arguments[0], arguments.data());
      _exit(127);
    }
    close(output);
  }
  ~Process() { Stop(); }

  int Wait() {
    if (id_ > 0) waitpid(std::exchange(id_, 0), &status_, 0);
    return WIFEXITED(status_) ? WEXITSTATUS(status_) : -1;
  }
  int Stop() {
    if (id_ > 0) kill(id_, SIGTERM);
    return Wait();
  }
  bool HasEnded() {
    if (id_ > 0 && waitpid(id_, &status_, WNOHANG) == id_) id_ = 0;
    return id_ <= 0;
  }
  std::string Output() const { return Files::Read(folder_.Path() / "output", kTestFileBytes).value_or(""); }

 private:
  TempFolder folder_;
  pid_t id_;
  int status_ = 0;
};

Words GameCommand(const std::string& display, const fs::path& data) {
  const fs::path program = fs::canonical("/proc/self/exe").replace_filename("pellowin");
  return {"env",
          "-u",
          "WAYLAND_DISPLAY",
          "-u",
          "PELLOWIN_LOG",
          "SDL_VIDEODRIVER=x11",
          "DISPLAY=" + display,
          "ALSOFT_DRIVERS=null",
          program,
          "--data-dir",
          data,
          "--size",
          fmt::format("{}x{}", kSize.x, kSize.y)};
}

// A frame, as the mean colours of a coarse grid: what bobs and blinks hardly shows in it.
class Look {
 public:
  Look(const uint8_t* pixels, int rowBytes, glm::ivec3 channels) {
    for (int y = 0; y < kSize.y; ++y) {
      for (int x = 0; x < kSize.x; ++x) {
        const uint8_t* pixel = pixels + y * rowBytes + x * 4;
        cells_[y / kCell * kColumns + x / kCell] += Vec3(pixel[channels.r], pixel[channels.g], pixel[channels.b]);
      }
    }
  }

  // From 0 for the same picture to 1 for black and white.
  float DistanceTo(const Look& other) const {
    float sum = 0;
    for (size_t i = 0; i < cells_.size(); ++i) sum += glm::dot(glm::abs(cells_[i] - other.cells_[i]), Vec3(1));
    return sum / (3.0f * 255 * kSize.x * kSize.y);
  }

 private:
  static constexpr int kCell = 30, kColumns = kSize.x / kCell;
  std::array<Vec3, kColumns*(kSize.y / kCell)> cells_;
};

// The window fills the server's screen, which the server keeps in a file of the XWD form.
class Display {
 public:
  // The server says its number on a line of its own, among complaints about displays that others hold.
  Display() {
    std::smatch number;
    const std::regex line("(^|\n)([0-9]+)\n");
    std::string said;
    if (!Eventually([&] { return std::regex_search(said = server_.Output(), number, line); }, 60s)) {
      throw std::runtime_error("no Xvfb: " + said);
    }
    name = ":" + number[2].str();
  }

  Look Frame() const {
    const std::string file = Files::Read(folder_.Path() / "Xvfb_screen0", kTestFileBytes).value();
    uint32_t header[25];
    std::memcpy(header, file.data(), sizeof header);
    const auto rowBytes = static_cast<int>(ntohl(header[12]));
    return {reinterpret_cast<const uint8_t*>(file.data() + file.size()) - rowBytes * kSize.y, rowBytes, {2, 1, 0}};
  }

  void Send(Words words) const {
    words.insert(words.begin(), {"env", "DISPLAY=" + name, "xdotool"});
    Process tool(words);
    EXPECT_EQ(tool.Wait(), 0) << tool.Output();
  }
  void Click(Vec2 pixel) const {
    Send({"mousemove", std::to_string(int(pixel.x)), std::to_string(kSize.y - int(pixel.y)), "click", "1"});
  }

  std::string name;

 private:
  TempFolder folder_;
  Process server_{{"Xvfb", "-displayfd", "1", "-noreset", "-nolisten", "tcp", "-fbdir", folder_.Path(), "-screen", "0",
                   fmt::format("{}x{}x24", kSize.x, kSize.y)}};
};

// What the window should show, and where its buttons are, from the same game drawn off screen.
struct Expected {
  std::map<std::string, Look> looks;
  Vec2 resume;

  Expected() {
    GameApp game("{}", [](AppOptions&, Backends& backends) { backends = Backends::Offscreen(kSize); });
    const auto remember = [this](const std::string& name) {
      const Bitmap frame = Graphics::CaptureScreen();
      looks.emplace(name, Look(frame.pixels.data(), frame.width * 4, {0, 1, 2}));
    };
    game.Clock().frameSeconds = 0.1;
    game.Play("until TITLE_SCREEN");
    remember("title");
    game.Play("until INGAME");  // by itself, for a new player
    EXPECT_TRUE(game.RunUntil([] { return Time::Scale() == 0; }, 60)) << "the tutorial never waits for a move";
    game.Play("wait 1");
    remember("run");
    game.Play("key p \n until INGAME_PAUSED \n wait 1");
    remember("pause");
    resume = Ui::FindTapPoint("ResumeButton").value();
  }

  std::string NameOf(const Look& frame) const {
    constexpr float kAlike = 0.04f;
    const auto distance = [&](const auto& entry) { return frame.DistanceTo(entry.second); };
    const auto& nearest = *std::ranges::min_element(looks, {}, distance);
    return distance(nearest) < kAlike ? nearest.first : "";
  }
};

TEST(Window, TheTitleStartsARunThatTheKeysPauseAndTheMouseResumesAndTheGameQuitsCleanly) {
  const Expected expected;
  const Display display;
  const TempFolder data;
  Process game(GameCommand(display.name, data.Path()));

  // The game may not be ready for an event yet, so it is sent again while the window still shows what came before it.
  // A busy machine may take long to show what follows, and must not get the event twice meanwhile.
  const auto shows = [&](const std::string& look) { return expected.NameOf(display.Frame()) == look; };
  const auto leadsFrom = [&](const std::string& before, const std::string& after, const Action& send) {
    return Eventually([&] {
      if (shows(after)) return true;
      if (shows(before)) {
        send();
        Eventually([&] { return !shows(before); }, 1s);
      }
      return false;
    });
  };
  ASSERT_TRUE(Eventually([&] { return shows("title"); })) << game.Output();
  ASSERT_TRUE(Eventually([&] { return shows("run"); })) << game.Output();
  ASSERT_TRUE(leadsFrom("run", "pause", [&] { display.Send({"key", "p"}); })) << game.Output();
  ASSERT_TRUE(leadsFrom("pause", "run", [&] { display.Click(expected.resume); })) << game.Output();

  EXPECT_EQ(game.Stop(), 0) << game.Output();
  EXPECT_THAT(game.Output(), testing::Not(testing::ContainsRegex("(^|\n)(error|exception)")));
  EXPECT_TRUE(fs::exists(data.Path() / "save.bin"));
}

TEST(Window, AnAddressThatWouldSendSecretsInTheClearIsRefusedInOneLineBeforeAnythingIsSent) {
  const Display display;
  const TempFolder data, settings;
  Files::Replace(settings.Path() / "mine.json", R"({"signIn": {"address": "http://127.0.0.1.example.org"}})");
  Words command = GameCommand(display.name, data.Path());
  command.insert(command.end(), {"--settings", settings.Path() / "mine.json"});
  Process game(command);
  EXPECT_TRUE(Eventually([&] { return game.HasEnded(); }, 60s)) << "the game went on";
  EXPECT_EQ(game.Stop(), 1);
  // A sanitized build's checker may add lines of its own, which begin with "==".
  const std::string output = game.Output();
  std::string said;
  for (const auto& piece : std::views::split(output, '\n')) {
    const std::string_view line(piece.begin(), piece.end());
    if (!line.empty() && !line.starts_with("==")) said += std::string(line) + "\n";
  }
  EXPECT_THAT(said, testing::MatchesRegex(
                        "pellowin: [^\n]*mine.json: signIn.address: keys or the player's data go there, so it "
                        "must begin with https:// [^\n]*\n"));
  EXPECT_TRUE(fs::is_empty(data.Path())) << "nothing was begun";
}

TEST(Window, WithoutADisplayTheGameSaysSoInOneLine) {
  const TempFolder data;
  Process game(GameCommand("", data.Path()));
  EXPECT_EQ(game.Wait(), 1);
  EXPECT_THAT(game.Output(), testing::MatchesRegex("pellowin: there is no display[^\n]*\n"));
}

}  // namespace
}  // namespace Testing
