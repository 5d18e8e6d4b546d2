/*
 * Gives a scene object a model to show, merges renderers that stand still, and queues models for a
 * single frame. Enabling a renderer enters it in a roster, and disabling takes it out. GetMesh
 * follows the material's palette, and the merge bakes its result into new meshes.
 */
#include "engine/render/mesh_renderer.h"

#include "engine/core/roster.h"
#include "engine/render/view.h"

namespace Engine {

Material& MeshRenderer::OwnMaterial() {
  // own_ remembers the copy made here. Assigning another material makes the two differ, so the
  // next call copies again and leaves the newly assigned one unchanged.
  if (!material || own_.lock() != material) {
    material = material ? std::make_shared<Material>(*material) : std::make_shared<Material>();
    own_ = material;
  }
  return *material;
}

const Mesh* MeshRenderer::GetMesh() const {
  if (!model) return nullptr;
  return material ? &model->GetMesh(material->palette) : &model->GetMesh();
}

Bounds MeshRenderer::WorldBounds() const {
  // The plain mesh is enough for this and saves building a recoloured variant.
  return model ? model->GetMesh().bounds.Transformed(Object().WorldMatrix()) : Bounds();
}

void MeshRenderer::Describe(Fields& f) {
  f("model", model);
  f("material", material);
  f("tint", tint);
  f("cullDistance", cullDistance);
  f("static", isStatic);
}

void MeshRenderer::OnEnabled() { Roster<MeshRenderer>::Add(*this); }
void MeshRenderer::OnDisabled() { Roster<MeshRenderer>::Remove(*this); }

void CombineStaticMeshes(SceneObject& root) {
  std::vector<MeshRenderer*> left = root.GetAllInChildren<MeshRenderer>();
  std::erase_if(left, [](const MeshRenderer* r) { return !r->isStatic || !r->Enabled() || !r->model; });
  const Mat4 toRoot = glm::inverse(root.WorldMatrix());
  // Each round takes out the first renderer and those that match it in material, layer, tint and
  // cullDistance. The first matches itself, so the list shrinks and the loop ends.
  while (!left.empty()) {
    const MeshRenderer& first = *left.front();
    Mesh mesh;
    std::erase_if(left, [&](MeshRenderer* r) {
      if (r->material != first.material || r->Object().layer != first.Object().layer || r->tint != first.tint ||
          r->cullDistance != first.cullDistance) {
        return false;
      }
      // GetMesh must give the recoloured variant here, as the combined model has no shapes left to
      // recolour.
      mesh.Append(*r->GetMesh(), toRoot * r->Object().WorldMatrix());
      r->SetEnabled(false);
      return true;
    });
    mesh.GroupByPass();
    SceneObject& holder = SceneObject::Create("Combined", &root);
    holder.layer = first.Object().layer;
    auto& combined = holder.Add<MeshRenderer>();
    combined.model = std::make_shared<Model>(std::move(mesh));
    combined.material = first.material;
    combined.tint = first.tint;
    combined.cullDistance = first.cullDistance;
  }
}

void DrawModel(std::shared_ptr<Model> model, const Mat4& matrix, std::shared_ptr<Material> material, int layer,
               Camera* camera) {
  if (!model) return;
  LooseModels().push_back({.model = std::move(model),
                           .material = std::move(material),
                           .matrix = matrix,
                           .layer = layer,
                           .camera = camera ? std::optional(Ref<Camera>(camera)) : std::nullopt});
}

}  // namespace Engine
