/*
 * Binds a material's fields to their names in files and finishes it after loading. Describe has to
 * run before OnLoaded, which checks the sweeps and turns the texture path into pixels.
 */
#include "engine/render/material.h"

#include "engine/render/sky.h"
#include "engine/render/texture.h"
#include "engine/ui/sprite.h"

namespace Engine {

void Material::Sweep::Describe(Fields& f) {
  f("property", property);
  f("color", color);
}

float Material::GetFloat(const std::string& name) const {
  // Searches instead of using [], which would add an entry for each name asked about.
  const auto found = floats_.find(name);
  return found == floats_.end() ? 0 : found->second;
}

void Material::Describe(Fields& f) {
  f("tint", tint);
  f("palette", palette);
  f("unlit", unlit);
  f("transparent", transparent);
  f("additive", additive);
  f("curves", curves);
  f("fogs", fogs);
  f("blinks", blinks);
  f("shine", shine);
  f("sweeps", sweeps);
  f("floats", floats_);
  f("texture", texturePath_);
  f("textureOffset", textureOffset);
  f("depthWrite", depthWrite);
  f("queue", queue);
  f("sky", sky);
}

void Material::OnLoaded() {
  constexpr float kLargestTexture = 3072;
  // The message repeats the value of kMaxSweeps, so the two change together.
  if (sweeps.size() > kMaxSweeps) throw ContentError(Path() + ": a material has at most 8 sweeps");
  if (texturePath_.empty()) return;
  // At twice its own size, so that it bears a closer look.
  const auto picture = Assets::Load<Sprite>(texturePath_);
  // A size of 1000 is drawn at 2000, but one of 2000 at 3072 instead of 4000.
  texture = std::make_shared<Texture>(picture->Rasterise(glm::min(picture->Size() * 2.0f, kLargestTexture)));
}

}  // namespace Engine
