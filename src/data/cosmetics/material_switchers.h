// The material switchers of the old silver and gold models.
#pragma once

#include "engine/animation/clip.h"
#include "engine/engine.h"
#include "engine/render/mesh_renderer.h"

namespace Uvro {

// The switchers give each renderer a copy of the material. A clip calls them by event: "SetOriginalMaterial", or
// with a metal, "SetSecondaryMaterial GOLD".
class TorrikMaterialHack : public Component, public AnimationEventReceiver {
 public:
  std::shared_ptr<Material> originalSilverMaterial, originalGoldMaterial;
  std::shared_ptr<Material> secondarySilverMaterial, secondaryGoldMaterial;
  std::vector<Ref<MeshRenderer>> silverRenderers, goldRenderers;

  void SetOriginalMaterial(std::string_view pMetal);  // "SILVER" or "GOLD"; any other does nothing
  void SetSecondaryMaterial(std::string_view pMetal);

  bool OnAnimationEvent(std::string_view functionName) override;
  void Describe(Fields& f) override;
};

class TorrikMaterialHackStandalone : public Component, public AnimationEventReceiver {
 public:
  std::shared_ptr<Material> originalMaterial, secondaryMaterial;
  std::vector<Ref<MeshRenderer>> renderers;

  void SetOriginalMaterial();
  void SetSecondaryMaterial();

  bool OnAnimationEvent(std::string_view functionName) override;
  void Describe(Fields& f) override;
};

}  // namespace Uvro
