// A player for runs. It sees the level, but acts by keys and taps only.
#pragma once

#include <optional>

#include "drive/driver.h"
#include "drive/run_planner.h"

namespace Uvro::States {
class GameplayStateManager;
}

namespace Drive {

class Autoplayer {
 public:
  explicit Autoplayer(Driver& driver) : driver_(driver) {}

  void Step();                   // runs a frame, or the few that a tap takes
  void Hesitate(float seconds);  // forgets its plan, and makes no move for so long

 private:
  bool AnswerPopup();
  bool AnswerQuiz();
  bool AnswerLesson(const Uvro::TrackManager& track);
  Key Steer(const Uvro::TrackManager& track);
  bool PlanHolds(const Uvro::TrackManager& track, int64_t step) const;

  Driver& driver_;
  Ref<Uvro::States::GameplayStateManager> gameplay_;
  std::vector<PlannedStep> plan_;
  int64_t plannedAt_ = 0, nextMoveAt_ = 0;  // fixed steps
  bool plannedWithLanes_ = true;
  int framesAtPrompt_ = 0;
};

// Plays the quest or endless run that is on or loading, until it is left or the hero has gone so far.
void Autoplay(Driver& driver, std::optional<float> metres = {});

}  // namespace Drive
