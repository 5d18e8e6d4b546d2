/*
 * Swaps the materials of sets of renderers when an animation event asks for it. Each event handler
 * compares the event's text with the calls it knows, runs the matching setter and returns whether
 * there was one. The setters all go through one helper, which starts again from the configured
 * material at each switch.
 */
#include "data/cosmetics/material_switchers.h"

namespace Uvro {
namespace {

void GiveCopies(const std::vector<Ref<MeshRenderer>>& renderers, const std::shared_ptr<Material>& material) {
  for (const auto& renderer : renderers) {
    // The assignment has to come before OwnMaterial, so that the copy is made of the new material.
    // Whatever was changed on the renderer's earlier copy is lost with it.
    renderer->material = material;
    renderer->OwnMaterial();
  }
}

}  // namespace

void TorrikMaterialHack::Describe(Fields& f) {
  f("originalSilverMaterial", originalSilverMaterial);
  f("originalGoldMaterial", originalGoldMaterial);
  f("secondarySilverMaterial", secondarySilverMaterial);
  f("secondaryGoldMaterial", secondaryGoldMaterial);
  f("silverRenderers", silverRenderers);
  f("goldRenderers", goldRenderers);
}

void TorrikMaterialHack::SetOriginalMaterial(std::string_view pMetal) {
  if (pMetal == "SILVER") GiveCopies(silverRenderers, originalSilverMaterial);
  if (pMetal == "GOLD") GiveCopies(goldRenderers, originalGoldMaterial);
}

void TorrikMaterialHack::SetSecondaryMaterial(std::string_view pMetal) {
  if (pMetal == "SILVER") GiveCopies(silverRenderers, secondarySilverMaterial);
  if (pMetal == "GOLD") GiveCopies(goldRenderers, secondaryGoldMaterial);
}

bool TorrikMaterialHack::OnAnimationEvent(std::string_view functionName) {
  // For "SetSecondaryMaterial GOLD" the space is at 20, and the metal starts at 21. Without a
  // space, npos + 1 wraps to 0 and the whole name is taken, which does no harm: neither prefix
  // below matches without its space.
  const std::string_view metal = functionName.substr(functionName.find(' ') + 1);
  if (functionName.starts_with("SetOriginalMaterial ")) {
    SetOriginalMaterial(metal);
  } else if (functionName.starts_with("SetSecondaryMaterial ")) {
    SetSecondaryMaterial(metal);
  } else {
    return false;
  }
  // Also reached for a metal that neither setter knows: the event counts as handled though no
  // renderer changes.
  return true;
}

void TorrikMaterialHackStandalone::Describe(Fields& f) {
  f("originalMaterial", originalMaterial);
  f("secondaryMaterial", secondaryMaterial);
  f("renderers", renderers);
}

void TorrikMaterialHackStandalone::SetOriginalMaterial() { GiveCopies(renderers, originalMaterial); }

void TorrikMaterialHackStandalone::SetSecondaryMaterial() { GiveCopies(renderers, secondaryMaterial); }

bool TorrikMaterialHackStandalone::OnAnimationEvent(std::string_view functionName) {
  // The whole name has to match, so an event that carries a metal is not handled here.
  if (functionName == "SetOriginalMaterial") {
    SetOriginalMaterial();
  } else if (functionName == "SetSecondaryMaterial") {
    SetSecondaryMaterial();
  } else {
    return false;
  }
  return true;
}

}  // namespace Uvro
