#pragma once

#include "data/track/gameplay_state.h"
#include "engine/engine.h"

namespace Uvro {

// On a spawned panel. Panels are straight, so a point on one has no rotation.
class TrackSegment : public Component {
 public:
  Vec3 entry, exit;  // local
  GameplayState gameState = GameplayState::SINGLE_LANE;

  void Initialize() { UpdateWorldLength(); }
  void UpdateWorldLength();
  float worldLength() const { return m_WorldLength; }
  float endPos() const { return Object().Position().z + m_EndPosOffset; }  // the exit's world z

  Vec3 GetPointAt(float t) const;  // t is clamped to [0, 1]
  Vec3 GetPointAtInWorldUnit(float wt) const { return GetPointAt(wt / m_WorldLength); }
  void GetPointAt(float t, Vec3& position, Quat& rotation) const;
  void GetPointAtInWorldUnit(float wt, Vec3& position, Quat& rotation) const {
    GetPointAt(wt / m_WorldLength, position, rotation);
  }
  void Cleanup();  // destroys the panel and what is still on it

 private:
  float m_WorldLength = 0;
  float m_EndPosOffset = 0;
};

}  // namespace Uvro
