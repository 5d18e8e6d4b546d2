/*
 * Turns a shape list into meshes and joins meshes into larger ones. Reading a model builds its
 * plain mesh, and each new palette asked for adds a variant. A mesh with a remake function can
 * drop its vertices and indices and build them again later. An edit restores them first and then
 * clears remake, which would bring back the mesh as it was before the edit.
 */
#include "engine/render/model.h"

#include <atomic>

#include "engine/render/shape_list.h"

namespace Engine {

void Bounds::Add(Vec3 point) {
  min = glm::min(min, point);
  max = glm::max(max, point);
}

void Bounds::Add(const Bounds& other) {
  min = glm::min(min, other.min);
  max = glm::max(max, other.max);
}

Bounds Bounds::Transformed(const Mat4& matrix) const {
  if (Empty()) return {};
  // Half sizes are summed through the absolute axes, which gives the box around the turned box
  // without visiting its corners. A quarter turn about z makes half sizes (1, 2, 3) into (2, 1,
  // 3).
  const Vec3 half = Size() * 0.5f, center(matrix * Vec4(Center(), 1));
  const Vec3 reach(glm::abs(matrix[0]) * half.x + glm::abs(matrix[1]) * half.y + glm::abs(matrix[2]) * half.z);
  return {center - reach, center + reach};
}

uint32_t Mesh::NextSerial() {
  static std::atomic<uint32_t> made = 0;
  return ++made;
}

int Mesh::TriangleCount() const {
  uint32_t count = 0;
  for (const Part& part : parts) count += part.beyond > 0 ? 0 : part.indexCount;
  return static_cast<int>(count / 3);
}

void Mesh::Release() const {
  if (!remake) return;
  // Swapping with an empty vector gives the memory back, where clear() would keep the capacity.
  std::vector<Vertex>().swap(vertices);
  std::vector<uint32_t>().swap(indices);
}

void Mesh::Restore() const {
  if (!vertices.empty() || !remake) return;
  Mesh again = remake();
  vertices = std::move(again.vertices);
  indices = std::move(again.indices);
}

void Mesh::Append(const Mesh& other, const Mat4& matrix) {
  Restore();
  other.Restore();
  remake = nullptr;  // it is another mesh now
  const auto firstVertex = static_cast<uint32_t>(vertices.size()), firstIndex = static_cast<uint32_t>(indices.size());
  // The inverse transpose keeps normals at right angles to their faces under uneven scale.
  const Mat3 turn = glm::transpose(glm::inverse(Mat3(matrix)));
  for (Vertex vertex : other.vertices) {
    vertex.position = Vec3(matrix * Vec4(vertex.position, 1));
    const Vec3 normal = glm::normalize(turn * Vec3(vertex.normal[0], vertex.normal[1], vertex.normal[2]));
    for (int axis = 0; axis < 3; ++axis) vertex.normal[axis] = static_cast<int8_t>(normal[axis] * 127);
    vertices.push_back(vertex);
  }
  for (const uint32_t index : other.indices) indices.push_back(firstVertex + index);
  // A mirroring matrix reverses the winding, so two corners of each new triangle change places to
  // keep its front outside.
  if (glm::determinant(Mat3(matrix)) < 0) {
    for (size_t i = firstIndex; i < indices.size(); i += 3) std::swap(indices[i], indices[i + 1]);
  }
  for (Part part : other.parts) {
    part.firstIndex += firstIndex;
    part.bounds = part.bounds.Transformed(matrix);
    part.anchor = Vec3(matrix * Vec4(part.anchor, 1));
    parts.push_back(part);
    bounds.Add(part.bounds);
  }
  shines |= other.shines;
  resident.reset();
}

void Mesh::GroupByPass() {
  Restore();
  remake = nullptr;
  // Afterwards each pass is one unbroken run of indices. With 6 indices of pass 1 followed by 3 of
  // pass 0, the two parts come to start at 3 and 0.
  std::ranges::sort(parts, {}, [](const Part& part) { return std::pair(part.pass, part.firstIndex); });
  const std::vector<uint32_t> before = std::exchange(indices, {});
  for (Part& part : parts) {
    const auto first = before.begin() + std::exchange(part.firstIndex, static_cast<uint32_t>(indices.size()));
    indices.insert(indices.end(), first, first + part.indexCount);
  }
  resident.reset();
}

namespace {

// Building is repeatable, so that the mesh can be released once it is uploaded.
Mesh MeshOf(const std::shared_ptr<const ShapeNode>& shapes, const Palette& replacements) {
  Mesh mesh = BuildMesh(*shapes, replacements);
  mesh.remake = [shapes, replacements] { return BuildMesh(*shapes, replacements); };
  return mesh;
}

std::shared_ptr<Model> ModelOf(const Data& data) {
  auto model = std::make_shared<Model>();
  model->Read(data);
  return model;
}

}  // namespace

std::shared_ptr<Model> Model::Parse(std::string_view json) { return ModelOf(Data::Parse(json, "built-in model")); }

std::shared_ptr<Model> Model::LoadFile(const std::string& path) { return ModelOf(Assets::ReadData(path)); }

void Model::Read(const Data& data) {
  shapes_ = ReadShapeList(data);
  mesh_ = MeshOf(shapes_, {});
  // The variants show the old shapes. References to them end here, while mesh_ keeps its address.
  variants_.clear();
}

const Mesh& Model::GetMesh(const Palette& replacements) const {
  // A model made straight from a mesh has no shapes to recolour and ignores the palette.
  if (replacements.empty() || !shapes_) return mesh_;
  for (const Variant& variant : variants_) {
    if (variant.replacements == replacements) return *variant.mesh;
  }
  // The unique_ptr keeps earlier references valid when the vector grows.
  variants_.push_back({replacements, std::make_unique<Mesh>(MeshOf(shapes_, replacements))});
  return *variants_.back().mesh;
}

}  // namespace Engine
