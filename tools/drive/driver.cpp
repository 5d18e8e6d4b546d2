/*
 * Turns script lines, or direct calls, into input events and runs the application frame by frame
 * so that they take effect. Nearly every action ends in Step, which is also where an exception
 * logged by the game surfaces as a DriveError. Waiting is built on WaitFor, which runs frames
 * until a condition holds or the limit is reached. The static queries read the menus and the
 * visible widgets without running a frame. Run adds the line number and a Dump of the screen to
 * whatever fails.
 */
#include "drive/driver.h"

#include <nlohmann/json.hpp>
#include <sstream>

#include "drive/autoplay.h"
#include "drive/way_home.h"
#include "engine/app/application.h"
#include "engine/core/ascii.h"
#include "engine/render/graphics.h"
#include "engine/ui/ui.h"
#include "framework/menus.h"

namespace Drive {
namespace {

using DravelEngine::MenusController;
using EventType = InputEvent::Type;

// A player waits for what is still sliding or fading in.
constexpr double kPatience = 1;

void SendFinger(EventType type, Vec2 pixel) { Input::Send({.type = type, .position = pixel}); }

Key KeyNamed(const std::string& name) {
  for (const Key key : EnumValues<Key>()) {
    if (Ascii::ToLower(EnumName(key)) == Ascii::ToLower(name)) return key;
  }
  throw DriveError("there is no key \"" + name + "\"");
}

// The whole text must be a number: "1e3" gives 1000, while "12x" and "" throw. The range is tested
// in negated form so that NaN, which fails every comparison, is refused too. The upper bound keeps
// the casts to int in RunLine within range.
double Number(const std::string& text) {
  char* end = nullptr;
  const double number = std::strtod(text.c_str(), &end);
  if (text.empty() || *end || !(number >= 0 && number < 1e9)) {
    throw DriveError("\"" + text + "\" is not a number from 0 up");
  }
  return number;
}

// Cuts "until INGAME 20" into "until" and "INGAME 20". Trailing blanks go, with the \r of a
// Windows line end. If nothing but blanks is left, find_last_not_of gives npos, and npos + 1 is 0,
// so the erase empties the rest.
std::pair<std::string, std::string> SplitWord(const std::string& line) {
  std::istringstream words(line);
  std::string first, rest;
  words >> first >> std::ws;
  std::getline(words, rest);
  rest.erase(rest.find_last_not_of(" \t\r") + 1);
  return {first, rest};
}

}  // namespace

Driver::Driver(uint64_t seed) : random(seed) {
  // The listener only notes the first exception of the main thread, and Step throws it once the
  // frame is over. An empty tolerated_ has to be tested for, as it would be found in every line
  // and silence them all.
  watch_ = Log::Listen([this](const LogLine& line) {
    if (!tolerated_.empty() && line.text.find(tolerated_) != std::string::npos) return;
    if (line.level == LogLevel::Exception && line.onMainThread && exception_.empty()) {
      exception_ = fmt::format("an exception in {}: {}", line.origin, line.text);
    }
  });
}

void Driver::Run(std::string_view script) {
  std::istringstream lines{std::string(script)};
  int number = 1;
  // The number goes up in the loop header, so blank lines and # lines count as well and a failure
  // names the line as an editor shows it.
  for (std::string line; std::getline(lines, line); ++number) {
    const auto [command, rest] = SplitWord(line);
    if (command.empty() || command.starts_with('#')) continue;
    try {
      RunLine(command, rest);
    } catch (const std::exception& failure) {
      const std::string said = rest.empty() ? command : command + " " + rest;
      throw DriveError(fmt::format("line {} ({}): {}\n{}", number, said, failure.what(), Dump()));
    }
  }
}

void Driver::RunLine(const std::string& command, const std::string& rest) {
  if (command == "until") {
    // The rest is split once more: "INGAME 20" waits up to 20 s, and "INGAME" alone takes the
    // default limit of Until.
    const auto [state, limit] = SplitWord(rest);
    return limit.empty() ? Until(state) : Until(state, Number(limit));
  }
  if (command == "start") return Start(rest);
  if (command == "tap") return Tap(rest);
  if (command == "key") return Press(KeyNamed(rest));
  if (command == "swipe") return Swipe(KeyNamed(rest));
  if (command == "type") return Type(rest);
  if (command == "wait") return Wait(Number(rest));
  if (command == "autoplay") return rest.empty() ? Autoplay(*this) : Autoplay(*this, static_cast<float>(Number(rest)));
  if (command == "monkey") return Monkey(static_cast<int>(Number(rest)));
  if (command == "home") return GoHome(*this);
  if (command == "expect") return Expect(rest);
  if (command == "dump") return fmt::print("{}\n", Dump());
  if (command == "shot") return Shot(rest);
  throw DriveError("unknown command");
}

void Driver::Step(int frames) {
  for (int i = 0; i < frames; ++i) {
    Application::Current().RunFrame();
    // Taking the text out clears it, so a caller that catches the error can go on stepping and the
    // next exception is noted afresh.
    if (!exception_.empty()) throw DriveError(std::exchange(exception_, {}));
  }
}

// The condition is tested before the first frame and again after the last one, ahead of the clock.
// The limit counts unscaled time, so it also runs out while the game is paused. The microsecond
// taken off keeps rounding in the summed frame times from costing an extra frame.
bool Driver::WaitFor(const std::function<bool()>& condition, double limitSeconds) {
  for (const double end = Time::UnscaledNow() + limitSeconds - 1e-6; !condition(); Step()) {
    if (Time::UnscaledNow() >= end) return false;
  }
  return true;
}

void Driver::Wait(double seconds) {
  WaitFor([] { return false; }, seconds);
}

void Driver::Until(const std::string& state, double limitSeconds) {
  if (!WaitFor([&] { return IsIn(state); }, limitSeconds)) throw DriveError("never reached " + state);
}

void Driver::Tap(const std::string& widget) {
  std::optional<Vec2> pixel;
  // The condition stores the point it finds, so pixel is set whenever the wait succeeds.
  if (!WaitFor([&] { return (pixel = Ui::FindTapPoint(widget)).has_value(); }, kPatience)) {
    throw DriveError(widget + " is hidden, covered or switched off");
  }
  TapAt(*pixel);
}

void Driver::TapAt(Vec2 pixel) {
  SendFinger(EventType::FingerDown, pixel);
  SendFinger(EventType::FingerUp, pixel);
  Step(2);
}

void Driver::Press(Key key) {
  Input::Send({EventType::KeyDown, key});
  Step();
  // The release is sent after the frame and waits for the next one, whoever runs it. The key is
  // thus down for a whole frame.
  Input::Send({EventType::KeyUp, key});
}

void Driver::Swipe(Key direction) {
  // Each difference is 1, -1 or 0, with up as positive y. A key that is no arrow gives the zero
  // vector and is refused below.
  const Vec2 way(float(direction == Key::Right) - float(direction == Key::Left),
                 float(direction == Key::Up) - float(direction == Key::Down));
  if (way == Vec2()) throw DriveError("a swipe goes up, down, left or right");
  constexpr int kMoves = 4;
  // The stride is taken from the width for vertical swipes too. On a screen 1000 pixels wide the
  // finger goes 60 pixels a move, 240 in all, from the centre.
  const Vec2 stride = way * (0.06f * static_cast<float>(Screen::Size().x));
  Vec2 at = Vec2(Screen::Size()) / 2.0f;
  SendFinger(EventType::FingerDown, at);
  Step();
  for (int i = 0; i < kMoves; ++i) {
    SendFinger(EventType::FingerMove, at += stride);
    Step();
  }
  SendFinger(EventType::FingerUp, at);
  Step();
}

void Driver::Type(const std::string& text) {
  Input::Send({.type = EventType::Text, .text = text});
  Step();
}

void Driver::Expect(const std::string& text) {
  if (!WaitFor([&] { return Shows(text); }, kPatience)) throw DriveError("no visible label says \"" + text + "\"");
}

// Every choice is drawn from random, so the same seed gives the same draws as long as the game
// shows the same widgets. Adding, removing or reordering a draw changes all that follow. The roll
// decides the kind of action: 45 in 100 tap a widget, 15 tap any point, 15 press an arrow, 10
// swipe, 8 press another key, 5 type, and 2 take the focus away.
void Driver::Monkey(int steps) {
  static constexpr Key kArrows[] = {Key::Up, Key::Down, Key::Left, Key::Right};
  // Escape stands here twice to be picked twice as often, 2 times in 6.
  static constexpr Key kOthers[] = {Key::Escape, Key::Escape, Key::P, Key::LeftControl, Key::Return, Key::Backspace};
  static constexpr const char* kTexts[] = {"a", "1234567", "kit@example.org", "<size=900>é", " "};
  const auto below = [this](size_t count) { return static_cast<int>(random() % count); };
  const auto pick = [&](const auto& choices) { return choices[static_cast<size_t>(below(std::size(choices)))]; };

  for (int step = 0; step < steps; ++step) {
    const int roll = below(100);
    if (roll < 45) {
      if (const auto widgets = Ui::Tappables(); !widgets.empty()) TapAt(pick(widgets).pixel);
    } else if (roll < 60) {
      const Int2 size = Screen::Size();
      // Braces evaluate from left to right, so x is drawn before y; as plain function arguments
      // the order would be open.
      TapAt({below(static_cast<size_t>(size.x)), below(static_cast<size_t>(size.y))});
    } else if (roll < 75) {
      Press(pick(kArrows));
    } else if (roll < 85) {
      Swipe(pick(kArrows));
    } else if (roll < 93) {
      Press(pick(kOthers));
    } else if (roll < 98) {
      Type(pick(kTexts));
    } else {
      App::SetFocused(false);
      // Of the two rolls that get here, 98 only takes the focus and 99 pauses the application as
      // well.
      App::SetPaused(roll == 99);
      Step(1 + below(10));
      App::SetFocused(true);
      App::SetPaused(false);
    }
    // Mostly hasty, to land in the middle of fades; now and then patient, to let things finish.
    Step(below(4) == 0 ? below(60) : below(4));
  }
}

void Driver::Shot(const std::string& file) {
  // Without drawing, the picture would only be black.
  if (!Application::Current().GetBackends().gpu->ShowsPixels()) throw DriveError("a shot needs --render");
  if (file.empty()) throw DriveError("a shot needs a file name");
  // This frame takes in what was sent last, such as the key release that Press leaves waiting.
  Step();
  Graphics::SavePng(Graphics::CaptureScreen(), file);
}

std::string Driver::State() {
  const auto menus = MenusController::Instance();
  return menus && menus->CurrentState() ? menus->CurrentState()->Id() : "";
}

// False during a transition, even for the state being entered. A state that is no MenuState, or
// has no bound screen, counts once it is active; with a screen, its entry must have finished too.
bool Driver::IsIn(const std::string& state) {
  const auto menus = MenusController::Instance();
  if (!menus || menus->InTransition() || (State() != state && !menus->IsSubstateActive(state))) return false;
  // Looked up after the check above, which has established that the state is current or pushed;
  // the result is used without a null test.
  const DravelEngine::PCState* entered = menus->FindState(state);
  const auto* menu = dynamic_cast<const DravelEngine::MenuState*>(entered);
  return entered->Active && (!menu || !menu->BoundScreen() || menu->BoundScreen()->EnterCompleted());
}

bool Driver::CanTap(const std::string& widget) { return Ui::FindTapPoint(widget).has_value(); }

bool Driver::Shows(const std::string& text) {
  const auto texts = Ui::VisibleTexts();
  return std::any_of(texts.begin(), texts.end(), [&](const auto& shown) { return shown.find(text) != shown.npos; });
}

std::string Driver::Dump() {
  Json dump{{"state", State()}, {"overlays", Json::array()}, {"widgets", Json::array()}, {"texts", Ui::VisibleTexts()}};
  if (const auto menus = MenusController::Instance()) {
    for (const auto& overlay : menus->SubStates()) dump["overlays"].push_back(overlay->Id());
  }
  for (const Ui::Tappable& widget : Ui::Tappables()) dump["widgets"].push_back(widget.object->name);
  // Labels may hold broken UTF-8, on which the default handler throws. Replacing it matters
  // because Run calls this while reporting another failure, which a throw would hide.
  return dump.dump(-1, ' ', false, Json::error_handler_t::replace);
}

}  // namespace Drive
