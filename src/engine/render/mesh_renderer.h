// Draws a model at its object, on the object's layer. Any scale works, also a negative one.
#pragma once

#include <memory>

#include "engine/render/material.h"
#include "engine/render/model.h"
#include "engine/scene/component.h"

namespace Engine {

class Camera;

class MeshRenderer : public Component {
 public:
  std::shared_ptr<Model> model;
  std::shared_ptr<Material> material;  // the shared material; none is plain, lit, fogged and curved
  Color tint;                          // on top of the material's; an alpha below 1 fades the model
  float cullDistance = 0;              // hidden beyond it, unless 0
  bool isStatic = false;               // never moves, hides or changes by itself: see CombineStaticMeshes

  Material& OwnMaterial();      // on first use, replaces the shared material by a copy for this renderer alone
  const Mesh* GetMesh() const;  // in the material's colours; null without a model
  Bounds WorldBounds() const;

  void Describe(Fields& f) override;
  void OnEnabled() override;
  void OnDisabled() override;

 private:
  std::weak_ptr<Material> own_;
};

// Replaces the static renderers below the root by one for each material and layer. The root may still move.
void CombineStaticMeshes(SceneObject& root);

// Draws a model in this frame only, for one camera or for all.
void DrawModel(std::shared_ptr<Model> model, const Mat4& matrix, std::shared_ptr<Material> material, int layer,
               Camera* camera = nullptr);

}  // namespace Engine
