/*
 * Measures a straight panel from its local entry to its exit and places points along it in the
 * world; UpdateWorldLength must run again whenever either end changes.
 */
#include "runner/track/track_segment.h"

namespace Uvro {

void TrackSegment::UpdateWorldLength() {
  m_WorldLength = glm::distance(entry, exit);
  m_EndPosOffset = exit.z;
}

Vec3 TrackSegment::GetPointAt(float t) const {
  return Lerp(Object().TransformPoint(entry), Object().TransformPoint(exit), t);
}

void TrackSegment::GetPointAt(float t, Vec3& position, Quat& rotation) const {
  position = GetPointAt(t);
  rotation = {};
}

void TrackSegment::Cleanup() {
  Object().name = "panel destruido";
  Object().Destroy();
}

}  // namespace Uvro
