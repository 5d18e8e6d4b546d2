/*
 * Plays a run by choosing one action a frame and sending it through the Driver as a key or a tap.
 * While the track stands still or time is stopped, Step looks for a popup to answer, then for a
 * lesson waiting on a key. Otherwise Steer follows a plan from PlanRun, indexed by the fixed steps
 * passed since it was made, and renews it when the hero strays from it. Each path through Step
 * runs at least one frame, which keeps the loop in Autoplay moving.
 */
#include "drive/autoplay.h"

#include "engine/core/ascii.h"
#include "engine/ui/text.h"
#include "engine/ui/ui.h"
#include "runner/hero/character_movement_controller.h"
#include "runner/missions/tutorials.h"
#include "runner/states/gameplay_states.h"
#include "runner/track/track_manager.h"

namespace Drive {
namespace {

using namespace Uvro;

constexpr int kStepsBeforeNewPlan = 35;
constexpr int kFramesToReadPrompt = 45;
constexpr float kToleratedDrift = 0.3f;
constexpr double kLongestRunSeconds = 1800;

// It keeps running wherever it is asked.
constexpr std::pair<const char*, const char*> kAnswers[] = {{"POWERUP_POPUP", "confirmButton"},
                                                            {"SIMPLE_POPUP", "confirm"},
                                                            {"UVRO_POPUP", "yes"},
                                                            {"INGAME_PAUSED", "ResumeButton"},
                                                            {"ENDLESS_PAUSED", "ResumeButton"}};

// Finds the quiz question whose upper-cased text is on screen and gives its correct answer,
// upper-cased too, to compare with button labels. Without a match it gives nullopt.
std::optional<std::string> RightAnswerOnScreen() {
  for (const Data& question : Assets::ReadData("text/quiz")["questions"].Items()) {
    if (!Driver::Shows(Ascii::ToUpper(question["questionText"].Text()))) continue;
    for (const Data& answer : question["answers"].Items()) {
      if (answer["correctAnswer"].Bool()) return Ascii::ToUpper(answer["answerText"].Text());
    }
  }
  return std::nullopt;
}

Key KeyFor(Inputs move) {
  switch (move) {
    case Inputs::UP: return Key::Up;
    case Inputs::DOWN: return Key::Down;
    case Inputs::RIGHT: return Key::Right;
    case Inputs::NONE: return Key::None;
    default: return Key::Left;
  }
}

// In a chase left and right are swapped: a planned Move::Left is pressed as Key::Right. Jump and
// slide stay as they are.
Key KeyFor(Move move, bool mirrored) {
  switch (move) {
    case Move::Left: return mirrored ? Key::Right : Key::Left;
    case Move::Right: return mirrored ? Key::Left : Key::Right;
    case Move::Jump: return Key::Up;
    case Move::Slide: return Key::Down;
    default: return Key::None;
  }
}

bool InRun() { return Driver::State() == "INGAME" || Driver::State() == "ENDLESS"; }

}  // namespace

void Autoplayer::Step() {
  const auto track = TrackManager::instance();
  if (!track || !track->isLoaded()) return driver_.Step();
  if (!track->isMoving() || Time::Scale() == 0) {
    plan_.clear();
    if (!AnswerPopup() && !AnswerLesson(*track)) driver_.Step();
    return;
  }
  const Key key = Steer(*track);
  key == Key::None ? driver_.Step() : driver_.Press(key);
}

// Rounds down to whole fixed steps: were a step 0.02 s, 0.25 s would hold moves back for 12 steps.
void Autoplayer::Hesitate(float seconds) {
  plan_.clear();
  nextMoveAt_ = Time::FixedStepCount() + static_cast<int>(seconds / Time::FixedDelta());
}

bool Autoplayer::AnswerPopup() {
  for (const auto& [state, button] : kAnswers) {
    if (!Driver::IsIn(state) || !Driver::CanTap(button)) continue;
    driver_.Tap(button);
    return true;
  }
  return Driver::IsIn("QUESTION_POPUP") && AnswerQuiz();
}

bool Autoplayer::AnswerQuiz() {
  // Without a known answer this is nullopt, which equals no label, so nothing is tapped and the
  // result is false.
  const auto right = RightAnswerOnScreen();
  for (const Ui::Tappable& button : Ui::Tappables()) {
    const auto* label = button.object->GetInChildren<Text>();
    if (!label || label->Shown() != right) continue;
    driver_.TapAt(button.pixel);
    driver_.WaitFor([] { return !Driver::IsIn("QUESTION_POPUP"); }, 3);
    return true;
  }
  return false;
}

bool Autoplayer::AnswerLesson(const TrackManager& track) {
  if (Time::Scale() != 0 || track.GetPaused()) return false;
  const auto* prompt = FindComponent<TutorialCanvas>();
  Key key = prompt && prompt->closeButton ? Key::Space : Key::None;
  for (const MissionList* missions : {&track.levelMissions, &track.extraMissions}) {
    for (const auto& mission : *missions) {
      const auto* lesson = dynamic_cast<const TutorialBase*>(mission.get());
      if (lesson && key == Key::None) key = KeyFor(lesson->AwaitedMove());
    }
  }
  // The key is tested first, so frames without a prompt are not counted. The press comes on the
  // 45th counted call; until then false lets Step run a plain frame.
  if (key == Key::None || ++framesAtPrompt_ < kFramesToReadPrompt) return false;
  framesAtPrompt_ = 0;
  driver_.Press(key);
  Hesitate(kStepsBetweenMoves * Time::FixedDelta());
  return true;
}

// A plan holds for its first 35 steps at most, and an empty one not even for step 0. The hero must
// be within 0.3 of the planned z: planned at 10.0, he may be at 10.2 but not at 10.4. The lane is
// compared only on steps without a move.
bool Autoplayer::PlanHolds(const TrackManager& track, int64_t step) const {
  if (step >= std::min<int64_t>(std::ssize(plan_), kStepsBeforeNewPlan)) return false;
  const CharacterMovementController& hero = *track.characterController;
  const PlannedStep& planned = plan_[static_cast<size_t>(step)];
  return std::abs(planned.z - hero.Object().Position().z) < kToleratedDrift &&
         (planned.move != Move::None || planned.lane == hero.currentLane);
}

Key Autoplayer::Steer(const TrackManager& track) {
  if (!gameplay_) gameplay_ = FindComponent<States::GameplayStateManager>();
  const bool chased = gameplay_->IsIn(GameplayState::CHASE);
  const bool lanes = chased || gameplay_->IsIn(GameplayState::SINGLE_LANE);
  if (!track.characterController->jumpEnabled || (!lanes && !gameplay_->IsIn(GameplayState::THREE_QUARTERS))) {
    plan_.clear();
    return Key::None;
  }

  const int64_t now = Time::FixedStepCount();
  if (lanes != plannedWithLanes_ || !PlanHolds(track, now - plannedAt_)) {
    // The planner is told how many steps must still pass before a move: with nextMoveAt_ at 130,
    // 12 at step 118 and 0 at step 140.
    plan_ = PlanRun(track, lanes, static_cast<int>(std::max<int64_t>(nextMoveAt_ - now, 0)), driver_.random);
    plannedAt_ = now;
    plannedWithLanes_ = lanes;
  }
  if (plan_.empty()) return Key::None;
  // The move is taken out of the plan, since several frames may fall within one fixed step and
  // would press the key again. The index is in range: PlanHolds has checked it, or the plan is new
  // and it is 0.
  const Move move = std::exchange(plan_[static_cast<size_t>(now - plannedAt_)].move, Move::None);
  if (move != Move::None) nextMoveAt_ = now + kStepsBetweenMoves;
  return KeyFor(move, chased);
}

void Autoplay(Driver& driver, std::optional<float> metres) {
  if (!driver.WaitFor(InRun, 10)) throw DriveError("no run is on; the state is " + Driver::State());
  Autoplayer player(driver);
  const double start = Time::UnscaledNow();
  // Without metres this stays false, and the run goes on until it is left or the time limit
  // throws.
  const auto farEnough = [metres] {
    const auto track = TrackManager::instance();
    return metres && track && track->isMoving() && track->worldDistance() >= *metres;
  };
  while (InRun() && !farEnough()) {
    if (Time::UnscaledNow() - start > kLongestRunSeconds) throw DriveError("the run does not end: " + Driver::Dump());
    player.Step();
  }
}

}  // namespace Drive
