// For developers' tools: shapes to draw over the scene, and the types of the program.
#pragma once

#include "engine/engine.h"
#include "engine/render/debug_shapes.h"

namespace BrondelEngine {

// Each leaves its colour set.
namespace DebugShapeExtensions {

void DrawCapsuleCast(Gizmos& gizmos, Vec3 start, Vec3 end, float radius, Vec3 direction, float length, Color color);
void DrawArrow(Gizmos& gizmos, Vec3 position, Vec3 direction, Color color, float headLength, float headAngle);
void DrawCircle(Gizmos& gizmos, Vec3 center, Vec3 normal, float radius, Color color, int segments);
void DrawWireBox(Gizmos& gizmos, Vec3 center, Vec3 size, Color color);
void DrawSolidBox(Gizmos& gizmos, Vec3 center, Vec3 size, Color color);
void DrawWireSphere(Gizmos& gizmos, Vec3 center, float radius, Color color);
void DrawSolidSphere(Gizmos& gizmos, Vec3 center, float radius, Color color);

}  // namespace DebugShapeExtensions

namespace AssemblyExtensions {

// The program is one module, linked whole, so none of its registered types can fail to load.
inline std::vector<const TypeInfo*> GetTypesSafe() { return Types::All(); }

}  // namespace AssemblyExtensions
}  // namespace BrondelEngine
