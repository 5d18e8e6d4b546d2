// Triangles ready for drawing, in parts that are culled one by one.
#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

#include "engine/core/math.h"

namespace Engine {

struct Bounds {
  Vec3 min{std::numeric_limits<float>::max()};
  Vec3 max{std::numeric_limits<float>::lowest()};

  bool Empty() const { return max.x < min.x; }
  Vec3 Center() const { return (min + max) * 0.5f; }
  Vec3 Size() const { return max - min; }
  void Add(Vec3 point);
  void Add(const Bounds& other);
  Bounds Transformed(const Mat4& matrix) const;
};

// In drawing order. Shadows are blended but need no sorting.
enum class Pass : uint8_t { Solid, Shadow, Blended };

struct Mesh {
  static constexpr float kAnyDistance = 1e9f;

  struct Vertex {
    Vec3 position;
    int8_t normal[4];
    uint8_t color[4];  // straight alpha
    uint8_t emissive;
    uint8_t skin;   // the material's shine and sweeps apply
    uint8_t shine;  // of a shadow, the share of its radius that is evenly dark
    uint8_t additive;
    Vec2 uv;
  };
  struct Part {
    Pass pass = Pass::Solid;
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
    Bounds bounds;
    // Drawn while the camera is between these distances from the anchor.
    Vec3 anchor;
    float beyond = 0;
    float within = kAnyDistance;
  };

  // Empty while released: see Release.
  mutable std::vector<Vertex> vertices;
  mutable std::vector<uint32_t> indices;  // a front face runs clockwise
  std::vector<Part> parts;
  Bounds bounds;
  bool shines = false;
  uint32_t serial = NextSerial();          // orders the drawing, so that a frame repeats exactly
  mutable std::shared_ptr<void> resident;  // the GPU backend's copy
  std::function<Mesh()> remake;            // makes the same mesh again, for one that may be released

  static uint32_t NextSerial();
  int TriangleCount() const;  // as seen from close by
  void Append(const Mesh& other, const Mat4& matrix);
  void GroupByPass();  // so that neighbouring parts can be drawn in one call

  // A mesh that can be made again lets go of its vertices and indices once the GPU backend holds its own copy, and
  // has them made again when it needs them: to append it, or to upload it again after a lost context.
  void Release() const;
  void Restore() const;  // after Release; nothing otherwise
};

}  // namespace Engine
