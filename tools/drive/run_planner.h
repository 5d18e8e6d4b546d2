// Finds a way through what lies ahead of the hero, by trying its moves against the level's real colliders.
#pragma once

#include <random>
#include <vector>

namespace Uvro {
class TrackManager;
}

namespace Drive {

enum class Move { None, Left, Right, Jump, Slide };  // left and right as the hero runs

// One entry for each fixed step from now on.
struct PlannedStep {
  Move move = Move::None;  // to be made before that step
  float z = 0;             // where the hero should be then
  int lane = 0;
};

// It moves no faster than a person can, and not before `waitSteps`. It prefers room to spare, then whatever the
// missions need, then feathers. When every way is deadly it gives the longest.
std::vector<PlannedStep> PlanRun(const Uvro::TrackManager& track, bool mayChangeLane, int waitSteps,
                                 std::mt19937_64& random);

inline constexpr int kStepsBetweenMoves = 10;

}  // namespace Drive
