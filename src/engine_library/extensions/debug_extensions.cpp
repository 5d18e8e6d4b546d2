/*
 * Draws casts, arrows, circles, boxes and spheres through Gizmos. Each function sets the colour
 * first, since the draw calls take none, and then composes its shape from simple strokes or
 * solids. Shapes with a heading get their turn from LookAlong and place their points in that
 * turned frame.
 */
#include "engine_library/extensions/debug_extensions.h"

namespace BrondelEngine::DebugShapeExtensions {
namespace {

// A direction too short to have a heading gets a default turn and never reaches LookRotation.
Quat LookAlong(Vec3 direction) { return glm::length(direction) < 1e-5f ? Quat() : LookRotation(direction); }

}  // namespace

void DrawCapsuleCast(Gizmos& gizmos, Vec3 start, Vec3, float radius, Vec3 direction, float length, Color color) {
  gizmos.color = color;
  const Quat look = LookAlong(direction);
  // Only the heading of `direction` counts here; the distance comes from `length`.
  const Vec3 reach = look * kForward * length;
  gizmos.DrawWireSphere(start, radius);
  gizmos.DrawWireSphere(start + reach, radius);
  for (const Vec3& side : {kUp, -kUp, -kRight, kRight}) gizmos.DrawRay(start + look * side * radius, reach);
}

void DrawArrow(Gizmos& gizmos, Vec3 position, Vec3 direction, Color color, float headLength, float headAngle) {
  gizmos.color = color;
  gizmos.DrawRay(position, direction);
  // The angle is measured back from the tip: 20 gives turns of 200 and 160 degrees, two strokes on
  // either side of the shaft.
  for (const float turn : {180 + headAngle, 180 - headAngle}) {
    gizmos.DrawRay(position + direction, LookAlong(direction) * AngleAxis(turn, kUp) * kForward * headLength);
  }
}

void DrawCircle(Gizmos& gizmos, Vec3 center, Vec3 normal, float radius, Color color, int segments) {
  gizmos.color = color;
  const Quat plane = LookAlong(normal);
  const float reach = glm::length(normal) < 1e-5f ? 0 : radius;  // without a normal there is no plane to draw in
  const auto point = [&](int i) {
    return center + plane * AngleAxis(360.0f * float(i) / float(segments), kForward) * kRight * reach;
  };
  // The last point, at 360 degrees, meets the first and closes the ring. With no segments nothing
  // is drawn, and the division in `point` is not reached.
  for (int i = 0; i < segments; ++i) gizmos.DrawLine(point(i), point(i + 1));
}

void DrawWireBox(Gizmos& gizmos, Vec3 center, Vec3 size, Color color) {
  gizmos.color = color;
  gizmos.DrawWireCube(center, size);
}

void DrawSolidBox(Gizmos& gizmos, Vec3 center, Vec3 size, Color color) {
  gizmos.color = color;
  gizmos.DrawCube(center, size);
}

void DrawWireSphere(Gizmos& gizmos, Vec3 center, float radius, Color color) {
  gizmos.color = color;
  gizmos.DrawWireSphere(center, radius);
}

void DrawSolidSphere(Gizmos& gizmos, Vec3 center, float radius, Color color) {
  gizmos.color = color;
  gizmos.DrawSphere(center, radius);
}

}  // namespace BrondelEngine::DebugShapeExtensions
