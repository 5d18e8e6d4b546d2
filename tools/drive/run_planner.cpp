/*
 * Simulates the hero's moves one fixed step at a time and returns the best-scored way. Building a
 * Planner takes a snapshot: how far the hero will have run after each step, the ground height in
 * each lane along that stretch, and what may be met in each step. Search then grows a tree of
 * poses from these tables, with Make applying a move, Advance carrying the body on, and Meet
 * scoring or ending the branch. StepsTo turns the winning branch into the plan.
 */
#include "drive/run_planner.h"

#include "engine/physics/physics.h"
#include "runner/hero/character_collider.h"
#include "runner/hero/character_movement_controller.h"
#include "runner/objects/collectables.h"
#include "runner/objects/obstacles.h"
#include "runner/track/track_manager.h"

namespace Drive {
namespace {

using namespace Uvro;

constexpr int kStepsPerTick = 5;  // a move may begin at every tick
constexpr int kTicks = 22;
// The search stops at tick 22, but a move begun in tick 21 ends at step 21 * 5 + 10 = 115, so the
// tables need more ticks than are searched.
constexpr int kSteps = (kTicks + 2) * kStepsPerTick;
constexpr float kSampleSpacing = 0.25f;
constexpr float kNoGround = -100;
constexpr float kStepUp = 2, kStepDown = 0.1f;
constexpr Vec3 kMargin{0.15f, 0.12f, 0.6f};  // covers a key that lands a step early or late

// Charged for every step spent within the margin, so lingering costs more than brushing past. One
// such step outweighs a mission object (20), while a letter (80) is worth up to three.
constexpr float kCloseCallCost = 25;
constexpr float kMoveCost = 0.4f;
constexpr float kFeatherValue = 1, kPickUpValue = 6, kMissionValue = 20, kLetterValue = 80;

// A collider as the hero meets it in one step, without its z.
struct Encounter {
  Vec2 min, max;
  float value = 0;         // for touching it
  bool deadly = false;     // also for a close call
  bool onlyClose = false;  // it is within the margin, but cannot be touched in this step
  bool slideBeatsIt = false;
  bool sunken = false;  // a gap, which the hero may pass closely above
};

// The lane is the one the hero is heading for; x may still be on its way there. y is the height of
// the feet, and jumping also covers the fall after running off an edge.
struct Pose {
  float x, y, upSpeed, slideLeft;
  int lane;
  bool jumping;
};

struct Node {
  Pose pose;
  float score;
  int parent;  // in the search's list
  int step;    // that it has reached
  Move move;   // that led here
};

class Planner {
 public:
  explicit Planner(const TrackManager& track)
      : track_(track), hero_(*track.characterController), bodySize_(hero_.characterCollider->Shape().size) {
    // The collider is half as tall during a slide. Meet does that halving itself, so the standing
    // height is needed here.
    if (hero_.isSliding) bodySize_.y *= 2;
    // The distances come first, because the other two take the stretch they cover from z_.
    PredictDistances();
    SampleGround();
    GatherEncounters();
  }

  std::vector<PlannedStep> Search(bool mayChangeLane, int waitSteps, std::mt19937_64& random) const {
    const Vec3 body = hero_.characterCollider->Object().Position();
    const Pose now{body.x, body.y, hero_.VerticalSpeed(), hero_.SlideTimeLeft(), hero_.currentLane, hero_.isJumping};
    std::vector<Node> nodes{{now, 0, -1, 0, Move::None}};
    std::array<std::map<int, int>, kTicks + 2> best;  // for each tick: the best node of each kind of pose
    best[0][0] = 0;

    std::uniform_real_distribution<float> whim(0, kMoveCost / 2);
    // Nodes lie only at whole ticks, as waiting takes 5 steps and a move 10. Each round therefore
    // writes one or two ticks ahead and never into the map it is walking through.
    for (size_t tick = 0; tick < kTicks; ++tick) {
      for (const auto& [kind, from] : best[tick]) {
        for (const Move move : {Move::None, Move::Left, Move::Right, Move::Jump, Move::Slide}) {
          Node node = nodes[static_cast<size_t>(from)];
          if (move != Move::None && (node.step < waitSteps || !Make(move, node, mayChangeLane))) continue;
          node.parent = from;
          node.move = move;
          if (move != Move::None) node.score -= kMoveCost + whim(random);
          if (!Advance(node, move == Move::None ? kStepsPerTick : kStepsBetweenMoves)) continue;

          auto& rivals = best[static_cast<size_t>(node.step / kStepsPerTick)];
          const auto [rival, fresh] = rivals.emplace(KindOf(node.pose), std::ssize(nodes));
          if (fresh) {
            nodes.push_back(node);
          } else if (Node& other = nodes[static_cast<size_t>(rival->second)]; node.score > other.score) {
            // The rival can be overwritten in place because it has no children yet: a node gets
            // them only when its own tick is expanded, which comes later.
            other = node;
          }
        }
      }
    }
    const auto standing = [](const Node& node) {
      // Ways that reach step 110 count as equally long, so ending at 115 through a late move
      // brings no advantage and the score decides. If none gets there, the furthest node wins
      // whatever its score; when even the first tick is deadly that is the root, and the plan is
      // empty.
      return std::pair(std::min(node.step, kTicks * kStepsPerTick), node.score);
    };
    return StepsTo(*std::ranges::max_element(nodes, {}, standing), nodes);
  }

 private:
  void PredictDistances() {
    const bool boosted = hero_.characterCollider->GetPoroporoSeedActive() && !track_.IsInPursuit();
    const float boostLeft = boosted ? hero_.characterCollider->GetPowerupRemainingTime() : 0;
    float z = hero_.Object().Position().z, speed = track_.speed();
    for (size_t step = 0; step <= kSteps; ++step) {
      z_[step] = z;
      z += speed * dt_;
      speed = track_.SpeedAfterStep(speed, static_cast<float>(step) * dt_ < boostLeft);
    }
  }

  void SampleGround() {
    const LayerMask ground = LayerMask::Of({"Ground", "GroundObject"});
    constexpr float kFrom = 6;
    // Two units to spare at either end keep GroundAt, which does not check its index, inside the
    // table: Make looks 1.5 ahead and MoveBody 0.6 behind.
    firstSampleZ_ = z_.front() - 2;
    for (float z = firstSampleZ_; z < z_.back() + 2; z += kSampleSpacing) {
      auto& heights = ground_.emplace_back();
      for (int lane = 0; lane < 3; ++lane) {
        const auto hit = Physics::Raycast({hero_.LaneX(lane), kFrom, z}, -kUp, 2 * kFrom, ground);
        heights[static_cast<size_t>(lane)] = hit ? hit->point.y : kNoGround;
      }
    }
  }

  float GroundAt(int lane, float z) const {
    // Adding 0.5 picks the nearest sample: 0.3 past the first gives 0.3 / 0.25 + 0.5 = 1.7, so
    // sample 1, at 0.25.
    return ground_[static_cast<size_t>((z - firstSampleZ_) / kSampleSpacing + 0.5f)][static_cast<size_t>(lane)];
  }

  bool Wants(MissionType type) const {
    return std::ranges::any_of(track_.levelMissions, [type](const auto& mission) {
      return mission->Type() == type && !mission->WasCompleted();
    });
  }

  float ValueOf(const SceneObject& object) const {
    const auto forMission = [this](MissionType type, float otherwise) {
      return Wants(type) ? kMissionValue : otherwise;
    };
    // The first match decides, so the general Collectable test has to stay below the seeds and
    // TorrikBase. Above them it would price a seed that is also a Collectable at 6 even when a
    // mission wants it.
    if (object.Get<Coin>()) return kFeatherValue;
    if (object.Get<UvroLetter>()) return kLetterValue;
    if (object.Get<Seed>()) return forMission(MissionType::CollectRumiSeeds, kPickUpValue);
    if (object.Get<TorrikBase>()) return forMission(MissionType::SaveTorrik, kPickUpValue);
    if (object.Get<Collectable>()) return kPickUpValue;
    if (object.Get<JumpDetector>()) return forMission(MissionType::JumpObstacles, 0);
    if (object.Get<DuckDetector>()) return forMission(MissionType::DuckUnderObjects, 0);
    if (object.Get<PredatorJumpDetector>()) return forMission(MissionType::JumpPredators, 0);
    const auto* obstacle = object.Get<Obstacle>();
    return obstacle && obstacle->type == ObstacleType::Enemy ? forMission(MissionType::KOPredators, 0) : 0;
  }

  // Predators wait far behind and under the track, and oncoming things far ahead.
  void GatherEncounters() {
    std::vector<Collider*> found(2048);
    const LayerMask layers = LayerMask::Of({"Default", "Coins", "Collectable", "Obstacle", "MovingHazard", "WaterPit"});
    found.resize(static_cast<size_t>(Physics::OverlapBox({0, 0, z_.front()}, {4, 15, 110}, found, layers)));
    const LayerMask deadly = LayerMask::Of({"Obstacle", "MovingHazard", "WaterPit"});
    for (const Collider* collider : found) AddEncounters(*collider, deadly.Contains(collider->Object().layer));
  }

  void AddEncounters(const Collider& collider, bool deadly) {
    const SceneObject& object = collider.Object();
    const auto* obstacle = object.GetInParents<Obstacle>();
    const auto* mover = dynamic_cast<const MovingObstacle*>(obstacle);
    Vec3 center = collider.Box().center;
    const Vec3 extents = collider.Box().extents;
    if (!mover && (center.z + extents.z < z_.front() - 1 || center.z - extents.z > z_.back() + 1)) return;
    const bool hides = dynamic_cast<const Predator*>(mover) && !mover->IsMoving();
    // Lifted before the box is built, so that the predator is judged at the height it has once it
    // comes out, and not as something sunken.
    if (hides) center.y += Predator::kHidingDepth;

    const float value = ValueOf(object);
    Encounter encounter{.min = center - extents, .max = center + extents, .deadly = deadly && obstacle};
    encounter.slideBeatsIt = encounter.deadly && obstacle->destroyedByRoll && obstacle->speed <= 0;
    encounter.sunken = encounter.max.y < 0;
    if (!encounter.deadly && value == 0) return;

    // With half lengths of 0.5 and 0.25 the two overlap while their centres are less than 0.75
    // apart; from there to 1.35 the thing is only close.
    const float reach = extents.z + bodySize_.z / 2;
    for (size_t step = 1; step <= kSteps; ++step) {
      const float before = center.z - z_[step - 1];
      // A mover sets off once the hero is within distanceToEnable of where it was placed, which
      // can happen midway through the prediction. Until then a hidden predator is left out, while
      // any other mover is met where it stands.
      if (mover && (mover->IsMoving() || mover->PlacedZ() - z_[step - 1] <= mover->distanceToEnable)) {
        center.z += mover->speed * dt_;
      } else if (hides) {
        continue;
      }
      const float gap = center.z - z_[step];
      const bool abreast = (before > 0) != (gap > 0);  // the one step in which its value is counted
      if (!abreast && (!encounter.deadly || std::abs(gap) > reach + kMargin.z)) continue;
      encounter.value = abreast ? value : 0;
      encounter.onlyClose = std::abs(gap) > reach;
      encounters_[step].push_back(encounter);
    }
  }

  bool Make(Move move, Node& node, bool mayChangeLane) const {
    Pose& pose = node.pose;
    if (move == Move::Jump) {
      if (pose.jumping) return false;
      pose = {pose.x, pose.y, hero_.jumpForce, 0, pose.lane, true};
    } else if (move == Move::Slide) {
      // In the air a slide is a dive at jump speed downwards; for a hero already sliding it only
      // renews the time.
      if (pose.slideLeft <= 0 && pose.jumping) pose.upSpeed = -hero_.jumpForce;
      pose.slideLeft = hero_.slideTime;
    } else {
      const int lane = pose.lane + (move == Move::Left ? -1 : 1);
      if (!mayChangeLane || lane < 0 || lane > 2) return false;
      const float z = z_[static_cast<size_t>(node.step)];
      // The lane is refused when its ground, from just behind the hero to 1.5 ahead, rises above
      // the feet, since the hero would run into its side. From height 0 a block 1 high bars the
      // lane; at 1.2 in a jump it does not.
      for (const float ahead : {-0.5f, 0.5f, 1.5f}) {
        if (GroundAt(lane, z + ahead) > pose.y + 0.05f) return false;
      }
      pose.lane = lane;
      pose.slideLeft = 0;
    }
    return true;
  }

  // False when the hero dies on the way.
  bool Advance(Node& node, int steps) const {
    for (const int end = node.step + steps; node.step < end;) {
      const auto step = static_cast<size_t>(++node.step);
      // The body moves before it is tested, because the encounters of a step were laid out for the
      // position after it.
      MoveBody(node, z_[step], z_[step] - z_[step - 1]);
      if (node.pose.y < -kStepDown) return false;
      for (const Encounter& encounter : encounters_[step]) {
        if (!Meet(encounter, node)) return false;
      }
    }
    return true;
  }

  // As CharacterMovementController::OnFixedStep does.
  void MoveBody(Node& node, float z, float stride) const {
    Pose& pose = node.pose;
    pose.slideLeft = std::max(0.0f, pose.slideLeft - dt_);
    pose.x = MoveTowards(pose.x, hero_.LaneX(pose.lane), hero_.laneChangeSpeed * dt_);
    // A running hero comes through here too: landing sets the speed to 0 and gravity makes it
    // negative at the end of the step, so the next step looks for ground again.
    if (pose.upSpeed < 0) {
      // Ground is taken from the lane the body is over, not the one it heads for: 0.6 of a lane
      // right of the middle gives 0.6 + 1.5 = 2.1, so lane 2.
      const int lane = static_cast<int>(pose.x / track_.laneDistance() + 1.5f);
      const auto inReach = [&pose](float height) { return height >= pose.y - kStepDown && height <= pose.y + kStepUp; };
      float height = GroundAt(lane, z + stride);
      if (!inReach(height)) height = GroundAt(lane, z);
      if (!inReach(height)) {
        if (!pose.jumping && height < -kStepDown) node.score -= kCloseCallCost;  // ran off the edge of a gap
        pose.jumping = true;
      } else if (height >= pose.y - 0.001f) {
        if (pose.jumping && GroundAt(lane, z - kMargin.z) < -kStepDown) node.score -= kCloseCallCost;
        pose = {pose.x, height, 0, pose.slideLeft, pose.lane, false};
      }
    }
    pose.y += pose.upSpeed * dt_;
    pose.upSpeed -= hero_.gravity * dt_;
  }

  bool Meet(const Encounter& thing, Node& node) const {
    const Pose& pose = node.pose;
    const bool sliding = pose.slideLeft > 0;
    const float top = pose.y + bodySize_.y * (sliding ? 0.5f : 1);
    const auto touches = [&](float marginX, float marginY) {
      return std::abs(pose.x - (thing.min.x + thing.max.x) / 2) <
                 (thing.max.x - thing.min.x + bodySize_.x) / 2 + marginX &&
             pose.y < thing.max.y + marginY && top > thing.min.y - marginY;
    };
    // A dive may come down behind a predator's middle, where it bites even a sliding hero.
    if (!thing.deadly || (thing.slideBeatsIt && sliding && !pose.jumping)) {
      // The negative margins shrink the box, so something of value counts only when it is reached
      // with room to spare; for a close call the same margins widen it.
      if (touches(-kMargin.x, -kMargin.y)) node.score += thing.value;
      return true;
    }
    if (!thing.onlyClose && touches(0, 0)) return false;
    if (!thing.sunken && touches(kMargin.x, kMargin.y)) node.score -= kCloseCallCost;
    return true;
  }

  // Poses of one kind have the same future, near enough.
  static int KindOf(const Pose& pose) {
    // Height 1.2 becomes 3, and an upward speed of -6 becomes -3, which the mask turns into 253 so
    // that it stays within its eight bits. x and jumping take no part, so poses that differ only
    // there compete.
    const auto level = [](float value, float unit) { return static_cast<int>(std::round(value / unit)) & 0xff; };
    return pose.lane | level(pose.y, 0.4f) << 4 | level(pose.upSpeed, 2) << 12 | level(pose.slideLeft, 0.2f) << 20;
  }

  std::vector<PlannedStep> StepsTo(const Node& last, const std::vector<Node>& nodes) const {
    std::vector<PlannedStep> plan(static_cast<size_t>(last.step));
    // Filled from the end backwards, each node covering the steps from its parent's to its own. A
    // jump made at step 20 fills entries 20 to 29, of which only 20 names the move.
    for (const Node* node = &last; node->parent >= 0;) {
      const Node& parent = nodes[static_cast<size_t>(node->parent)];
      for (auto step = static_cast<size_t>(parent.step); std::cmp_less(step, node->step); ++step) {
        plan[step] = {Move::None, z_[step], node->pose.lane};
      }
      plan[static_cast<size_t>(parent.step)].move = node->move;
      node = &parent;
    }
    return plan;
  }

  const float dt_ = Time::FixedDelta();  // the step in force; the search counts in steps
  const TrackManager& track_;
  const CharacterMovementController& hero_;
  Vec3 bodySize_;                      // standing
  std::array<float, kSteps + 1> z_{};  // after so many steps
  float firstSampleZ_ = 0;
  std::vector<std::array<float, 3>> ground_;
  std::array<std::vector<Encounter>, kSteps + 1> encounters_;
};

}  // namespace

std::vector<PlannedStep> PlanRun(const TrackManager& track, bool mayChangeLane, int waitSteps,
                                 std::mt19937_64& random) {
  return Planner(track).Search(mayChangeLane, waitSteps, random);
}

}  // namespace Drive
