/*
 * Every shape ends up as a stretched cube or sphere in the list of loose models, with a time until
 * which it is shown. Lines are thin unlit boxes, and the wire shapes are made of lines. Whether
 * anything is shown is one switch for the application, which starts from the setting and is then
 * changed by SetShown.
 */
#include "engine/render/debug_shapes.h"

#include "engine/core/app_local.h"
#include "engine/core/settings.h"
#include "engine/core/time.h"
#include "engine/render/view.h"

namespace Engine {
namespace {

struct DebugState {
  bool shown = Settings::Get("showDebugShapes") && Settings::Get("showDebugShapes").Bool();
};

struct DebugModels {
  std::shared_ptr<Model> cube = Model::Parse(R"({"box": 1})");
  std::shared_ptr<Model> sphere = Model::Parse(R"({"ico": 1, "detail": 2})");
  std::shared_ptr<Material> unlit = std::make_shared<Material>();

  DebugModels() { unlit->unlit = true; }
};

void Show(std::shared_ptr<Model> DebugModels::*model, const Mat4& matrix, Color color, bool lit, float seconds = 0) {
  // Tested before the models are fetched, which is why callers pass a pointer to a member and not
  // a model.
  if (!DebugShapes::Shown()) return;
  const auto& models = AppLocal<DebugModels>();
  LooseModels().push_back({.model = models.*model,
                           .material = lit ? nullptr : models.unlit,
                           .matrix = matrix,
                           .tint = color,
                           .until = Time::Now() + seconds});
}

}  // namespace

bool DebugShapes::Shown() { return AppLocal<DebugState>().shown; }
void DebugShapes::SetShown(bool shown) { AppLocal<DebugState>().shown = shown; }

void DebugShapes::Line(Vec3 from, Vec3 to, Color color, float seconds) {
  constexpr float kThickness = 0.025f;
  // Equal ends have no direction, and normalising a zero vector would give NaN.
  if (!Shown() || from == to) return;
  const Vec3 way = glm::normalize(to - from);
  // A steep line needs another reference than up, because up and the line would be nearly parallel
  // and leave the rotation undefined.
  const Quat rotation = LookRotation(way, std::abs(way.y) > 0.9f ? kRight : kUp);
  Show(&DebugModels::cube, Compose((from + to) / 2.0f, rotation, {kThickness, kThickness, glm::distance(from, to)}),
       color, false, seconds);
}

void Gizmos::DrawLine(Vec3 from, Vec3 to) { DebugShapes::Line(from, to, color); }

void Gizmos::DrawWireCube(Vec3 center, Vec3 size) {
  // Bits 0, 1 and 2 choose the far side in x, y and z: 5 is the corner at size * (0.5, -0.5, 0.5)
  // from the center.
  const auto corner = [&](int bits) { return center + size * (Vec3(bits & 1, bits >> 1 & 1, bits >> 2) - 0.5f); };
  for (int bits = 0; bits < 8; ++bits) {
    for (const int axis : {1, 2, 4}) {
      // Edges start only from the end whose bit is clear, so each of the 12 is drawn once. Corner
      // 5 draws just the one to 7.
      if (!(bits & axis)) DrawLine(corner(bits), corner(bits | axis));
    }
  }
}

void Gizmos::DrawWireSphere(Vec3 center, float radius) {
  constexpr float kStep = 15;
  // Three circles, one about each axis, of 360 / 15 = 24 lines each. The spoke must be at right
  // angles to its axis.
  for (const auto& [axis, spoke] : {std::pair(kUp, kRight), std::pair(kRight, kForward), std::pair(kForward, kUp)}) {
    for (float angle = 0; angle < 360; angle += kStep) {
      DrawLine(center + AngleAxis(angle, axis) * spoke * radius,
               center + AngleAxis(angle + kStep, axis) * spoke * radius);
    }
  }
}

void Gizmos::DrawCube(Vec3 center, Vec3 size) { Show(&DebugModels::cube, Compose(center, {}, size), color, true); }

void Gizmos::DrawSphere(Vec3 center, float radius) {
  Show(&DebugModels::sphere, Compose(center, {}, Vec3(radius)), color, true);
}

}  // namespace Engine
