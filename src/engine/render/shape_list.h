// A model file as read: a tree of shapes and groups, from which meshes are built.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/shapes.h"

namespace Engine {

// "#rrggbb" or a palette name, perhaps followed by "*0.8" to darken or lighten it.
struct Paint {
  std::string name;  // empty for a plain colour
  Color color;
  float brightness = 1;
  Data source;

  static Paint Read(const Data& data);
};

using Gradient = std::vector<Paint>;

// What a group hands down to the shapes in it.
struct Look {
  std::optional<std::vector<Gradient>> choices;  // one is picked for each copy
  std::optional<Paint> top;
  std::optional<float> alpha, emissive, shine, shade;
  std::optional<Vec3> jitter;
  std::optional<bool> smooth, twoSided, additive;
};

struct ShapeNode {
  struct Repeat {
    int count = 1;
    Vec3 step, rotation;
    float scale = 1;
  };
  struct Scatter {
    int count = 1;
    Vec3 area;
    std::optional<Vec2> ring;
    Vec2 size{1};
    float yaw = 360, tilt = 0;
  };

  Geometry geometry;
  std::vector<Paint> segmentPaints, bands, stripes;
  std::optional<Paint> caps;
  std::optional<float> shadowCore;  // set for a blob shadow
  std::vector<std::shared_ptr<const ShapeNode>> children;
  bool picksOne = false;
  bool isFile = false;

  std::map<std::string, Paint> palette;
  Look look;
  std::vector<Vec3> places;
  Mat4 pose;  // scale and turn
  std::vector<Repeat> repeats;
  std::optional<Scatter> scatter;
  std::string mirror;
  uint32_t seed = 0;
  float beyond = 0, within = Mesh::kAnyDistance;
  Data source;
};

std::shared_ptr<const ShapeNode> ReadShapeList(const Data& model);
Mesh BuildMesh(const ShapeNode& root, const Palette& replacements);

}  // namespace Engine
