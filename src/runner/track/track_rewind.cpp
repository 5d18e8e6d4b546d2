// Save points, and going back to one after a death.
#include "data/config/in_game_config.h"
#include "engine/physics/physics.h"
#include "engine/render/debug_shapes.h"
#include "runner/hero/character_collider.h"
#include "runner/hero/character_movement_controller.h"
#include "runner/track/track_manager.h"

namespace Uvro {
namespace {

constexpr Vec3 kProbeLift{0, 0.6f, 0};
constexpr Vec3 kProbeHalfSize{0.25f, 0.6f, 0.2f};
constexpr Vec3 kStandingHalfSize{0.35f, 0.6f, 0.5f};  // more than the hero, who may have been sliding there
constexpr float kLongestDrop = 0.3f;
constexpr float kGroundSampleStep = 2;   // less than any gap is long
constexpr float kDeepestFooting = 0.5f;  // below the track; anything lower is the floor of a pit
constexpr float kSearchStep = 1;

}  // namespace

bool TrackManager::HasRoomToRun(Vec3 feet) const {
  const float room = config->savePointMinDistanceToObstacle;
  const Vec3 chest = feet + kProbeLift;
  if (Physics::CheckBox(chest, kStandingHalfSize, _obstacleLayer)) return false;
  if (!Physics::Raycast(chest, -kUp, kProbeLift.y + kLongestDrop, _groundLayer)) return false;
  if (Physics::BoxCast(chest, kProbeHalfSize, kForward, room, _obstacleLayer)) return false;

  const float depth = chest.y - Object().Position().y + kDeepestFooting;
  const Vec3 thin{0.05f};
  for (float ahead = 0; ahead <= room; ahead += kGroundSampleStep) {
    const Vec3 above = chest + kForward * ahead;
    if (!Physics::CheckBox(above - kUp * (depth / 2), thin + kUp * (depth / 2), _groundLayer)) return false;
  }
  return true;
}

void TrackManager::SaveTorrikPosition() {
  if (m_TotalWorldDistance - timeOfLastSave <= config->savePointDistanceMinFrequency) return;
  if (!characterController->isGrounded) return;

  // A rewind puts the hero in the middle of its lane, so that is the place to test.
  const SceneObject& body = characterController->characterCollider->Object();
  const int lane = characterController->currentLane;
  const float y = body.LocalPosition().y;
  const Vec3 feet = characterController->Object().Position() + Vec3(characterController->LaneX(lane), y, 0);
  DebugShapes::Line(feet + kProbeLift, feet + kProbeLift + kForward * config->savePointMinDistanceToObstacle,
                    {0, 1, 0});
  if (!HasRoomToRun(feet)) return;

  _savePoints.push_front({m_TotalWorldDistance, m_Segments.front(), m_CurrentSegmentDistance, lane, y});
  timeOfLastSave = m_TotalWorldDistance;
  if (std::ssize(_savePoints) > config->maxSavePoints) _savePoints.pop_back();
}

// The newest that lies far enough back, or else the newest of all.
std::optional<TrackManager::SavePoint> TrackManager::TakeSavePoint() {
  std::erase_if(_savePoints, [this](const SavePoint& point) {
    return point.currentSegment != m_Segments.front() && std::ranges::count(m_PastSegments, point.currentSegment) == 0;
  });
  if (_savePoints.empty()) return std::nullopt;
  const SavePoint newest = _savePoints.front();
  for (; !_savePoints.empty(); _savePoints.pop_front()) {
    if (m_TotalWorldDistance - _savePoints.front().totalDistance > config->rewindDistance) return _savePoints.front();
  }
  return newest;
}

// Walks back along the panels that are left, to the first place in any lane that could have been a save point.
TrackManager::SavePoint TrackManager::SearchForSafePlace() const {
  SavePoint point{m_TotalWorldDistance, m_Segments.front(), m_CurrentSegmentDistance, characterController->currentLane,
                  0};
  for (auto earlier = m_PastSegments.rbegin();;) {
    const Vec3 middle = point.currentSegment->GetPointAtInWorldUnit(point.segmentDistance);
    for (const int lane : {point.currentLane, 1, 0, 2}) {
      if (!HasRoomToRun(middle + kRight * characterController->LaneX(lane))) continue;
      point.currentLane = lane;
      return point;
    }
    if (point.segmentDistance < kSearchStep) {
      if (earlier == m_PastSegments.rend()) return point;
      point.currentSegment = *earlier++;
      point.segmentDistance += point.currentSegment->worldLength();
    }
    point.segmentDistance -= kSearchStep;
    point.totalDistance = std::max(0.0f, point.totalDistance - kSearchStep);
  }
}

void TrackManager::RewindTorrik() {
  if (m_Segments.empty()) return;
  const std::optional<SavePoint> saved = TakeSavePoint();
  const SavePoint target = saved ? *saved : SearchForSafePlace();

  const bool otherPanel = target.currentSegment != m_Segments.front();
  while (target.currentSegment != m_Segments.front()) {
    m_Segments.push_front(m_PastSegments.back());
    m_PastSegments.pop_back();
    ++_spawnedSegments;
  }
  characterController->SetLane(target.currentLane);
  characterController->SetCharacterYPosition(target.currentY);
  m_CurrentSegmentDistance = target.segmentDistance;
  m_TotalWorldDistance = target.totalDistance;
  UpdateTorrikPosition();
  characterController->Object().SkipInterpolation();
  characterController->characterCollider->SkipSweep();
  if (otherPanel) currentSegmentChanged.Invoke(*currentSegment());
}

}  // namespace Uvro
