/*
 * Makes one small attempt after another, mostly a single tap, and looks at the screen afresh
 * before each. TryUntil is the loop under both DismissPopupsUntil and GoHome: it tests the goal,
 * then the deadline, then makes the attempt. TapWayOut picks its tap by widget name, and LeaveRun
 * deals with a run still in progress.
 */
#include "drive/way_home.h"

#include "data/save/player_data.h"
#include "drive/autoplay.h"
#include "engine/core/utf8.h"
#include "engine/ui/ui.h"
#include "framework/menus.h"
#include "runner/track/track_manager.h"

namespace Drive {
namespace {

constexpr double kLimitSeconds = 400;  // enough for the tutorial
constexpr double kSecondsPerTry = 0.4;

// Parts of widgets' names, the likeliest way out first.
constexpr std::string_view kWaysOut[] = {"CONTINUE",   "DECLINE",  "CLOSE",   "CANCEL",
                                         "BACKBUTTON", "OKBUTTON", "SKIP",    "OPENBUTTON",
                                         "RIGHTARROW", "CONFIRM",  "BLOCKER", "RESULTMENUFIRST"};

bool TapIfThere(Driver& driver, const std::string& widget) {
  if (!Driver::CanTap(widget)) return false;
  driver.Tap(widget);
  return true;
}

bool TapWayOut(Driver& driver) {
  if (TapIfThere(driver, "no")) return true;
  const auto widgets = Ui::Tappables();
  // The parts form the outer loop, so their order decides and not that of the widgets: with
  // closeButton listed before continueButton, CONTINUE still wins.
  for (const std::string_view part : kWaysOut) {
    for (const Ui::Tappable& widget : widgets) {
      if (Utf8::ToUpper(widget.object->name).find(part) == std::string::npos) continue;
      driver.TapAt(widget.pixel);
      return true;
    }
  }
  return false;
}

void LeaveRun(Driver& driver) {
  if (!Uvro::PlayerData::instance().tutorialDone) {
    Autoplayer player(driver);
    // Plays in bursts of at most about 10 seconds, so that control returns to TryUntil and its
    // deadline still counts.
    for (const double end = Time::UnscaledNow() + 10; Driver::State() == "INGAME" && Time::UnscaledNow() < end;) {
      if (!TapIfThere(driver, "no")) player.Step();
    }
  } else if (!TapIfThere(driver, "yes") && !TapIfThere(driver, "HomeButton") && !TapWayOut(driver)) {
    driver.Press(Key::Escape);
  }
}

bool IsHome() {
  // The view alone is not enough, as its buttons may still be covered or not yet there.
  const auto onIsland = {"forest", "shopButton", "endlessButton", "openSettingsButton", "iapStoreButton"};
  return Driver::IsIn("LOCATION_VIEW") && !HasPopup() && std::ranges::all_of(onIsland, Driver::CanTap);
}

void TryUntil(Driver& driver, const std::function<bool()>& condition, const std::string& goal, const Action& attempt) {
  // Unscaled time runs on even while the game is paused. A goal already met costs no attempt.
  for (const double end = Time::UnscaledNow() + kLimitSeconds; !condition(); driver.Wait(kSecondsPerTry)) {
    if (Time::UnscaledNow() > end) throw DriveError("there is no way to " + goal + " from " + Driver::Dump());
    attempt();
  }
}

}  // namespace

bool HasPopup() {
  const auto menus = DravelEngine::MenusController::Instance();
  return menus && std::ranges::any_of(menus->SubStates(), [](const auto& overlay) {
           return overlay->Id() != "SETTINGS" && overlay->Id() != "RESOURCES";
         });
}

void DismissPopupsUntil(Driver& driver, const std::function<bool()>& condition, const std::string& goal) {
  TryUntil(driver, condition, goal, [&] {
    if (HasPopup()) TapWayOut(driver);
  });
}

void GoHome(Driver& driver) {
  TryUntil(driver, IsHome, "the island", [&] {
    const std::string state = Driver::State();
    if (state == "INGAME" || state == "ENDLESS") return LeaveRun(driver);
    // With an overlay open but nothing to tap, this waits for the next round instead of trying the
    // buttons below.
    if (TapWayOut(driver) || HasPopup()) return;
    for (const char* button : {"startButton", "homeButton", "homeEndless", "PlayMiddle"}) {
      if (TapIfThere(driver, button)) return;
    }
  });
  if (Time::Scale() != 1) throw DriveError("time stands still on the island");
  if (Uvro::TrackManager::instance()) throw DriveError("a level was left behind on the way to the island");
}

}  // namespace Drive
