// A list of coloured shapes, merged into one mesh on load. The file form is in docs/rendering.md.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/assets.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"

namespace Engine {

struct ShapeNode;

class Model : public Asset {
 public:
  Model() = default;
  explicit Model(Mesh mesh) : mesh_(std::move(mesh)) {}
  static std::shared_ptr<Model> Parse(std::string_view json);
  static std::shared_ptr<Model> LoadFile(const std::string& path);
  void Read(const Data& data) override;

  const Mesh& GetMesh() const { return mesh_; }
  const Mesh& GetMesh(const Palette& replacements) const;  // built on first use; lives as long as the model
  const std::shared_ptr<const ShapeNode>& Shapes() const { return shapes_; }

 private:
  struct Variant {
    Palette replacements;
    std::unique_ptr<Mesh> mesh;
  };

  std::shared_ptr<const ShapeNode> shapes_;
  Mesh mesh_;
  mutable std::vector<Variant> variants_;
};

}  // namespace Engine
