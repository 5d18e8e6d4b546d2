// Lines and shapes for developers. Nothing is kept or drawn unless they are switched on, here or by the setting
// "showDebugShapes".
#pragma once

#include "engine/core/math.h"

namespace Engine {

namespace DebugShapes {

bool Shown();
void SetShown(bool shown);
void Line(Vec3 from, Vec3 to, Color color, float seconds = 0);  // 0 is this frame only

}  // namespace DebugShapes

// Shapes for one frame, in a colour that stays set. A test may override them to see what is drawn.
class Gizmos {
 public:
  virtual ~Gizmos() = default;

  Color color;

  virtual void DrawLine(Vec3 from, Vec3 to);
  void DrawRay(Vec3 from, Vec3 direction) { DrawLine(from, from + direction); }
  virtual void DrawWireCube(Vec3 center, Vec3 size);
  virtual void DrawCube(Vec3 center, Vec3 size);
  virtual void DrawWireSphere(Vec3 center, float radius);
  virtual void DrawSphere(Vec3 center, float radius);
};

}  // namespace Engine
