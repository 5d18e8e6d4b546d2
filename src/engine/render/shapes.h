// The bare geometry of each kind of shape that a model may list.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/data.h"

namespace Engine {

struct Geometry {
  struct Point {
    Vec3 position;
    float along = -1;   // its place in a gradient; below 0 for "by height"
    float alpha = 1;    // for soft edges
    Vec3 looseness{1};  // how much of the shape's jitter it takes
  };
  // Three or four points, clockwise as seen from outside.
  struct Face {
    std::array<int, 4> points{};
    int count = 4;
    int band = 0;    // along the shape
    int stripe = 0;  // around it
    int color = -1;  // in `colors`
    bool cap = false;
    std::array<Vec2, 4> uv{};
  };

  std::vector<Point> points;
  std::vector<Face> faces;
  std::vector<Data> colors;  // those that a profile gives for its own segments

  Vec3 NormalOf(const Face& face) const;  // not normalised
};

struct ShapeKind {
  std::string_view key;
  Geometry (*make)(const Data& value, const Data& shape);
  std::vector<std::string_view> options;
};

const ShapeKind* FindShapeKind(std::string_view key);

// A whole number within limits, or the fallback when absent.
int ReadCount(const Data& data, int fallback, int min, int max);
float ReadNumber(const Data& data, float fallback);

}  // namespace Engine
