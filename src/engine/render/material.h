// How a model's colours are drawn. The file form is in docs/rendering.md. A loaded material is shared: changing it
// changes everything that wears it.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/assets.h"

namespace Engine {

class Sky;
class Texture;

using Palette = std::map<std::string, Color>;

class Material : public Asset {
 public:
  static constexpr int kBlendedQueue = 3000;
  static constexpr size_t kMaxSweeps = 8;

  // A colour that washes down over the model as the named value falls from 2 to -2.
  struct Sweep {
    std::string property;
    Color color;
    void Describe(Fields& f);
  };

  Color tint;       // multiplies every colour; an alpha below 1 makes the material transparent
  Palette palette;  // replaces the model's named colours; not to be changed once it has been drawn
  bool unlit = false;
  bool transparent = false;
  bool additive = false;
  bool curves = true;
  bool fogs = true;
  bool blinks = false;
  // With a palette, these two touch only the colours that it replaces.
  float shine = 0;  // 1 is polished metal
  std::vector<Sweep> sweeps;

  std::shared_ptr<Texture> texture;  // in files, a picture's path
  Vec2 textureOffset;                // of a sky, x turns the clouds
  bool depthWrite = false;           // whether its blended faces hide what is drawn after them
  int queue = kBlendedQueue;         // blended faces are drawn by rising queue, then from far to near
  std::shared_ptr<Sky> sky;          // makes it a sky material: its renderer draws this instead of a model

  float GetFloat(const std::string& name) const;  // 0 until set
  void SetFloat(const std::string& name, float value) { floats_[name] = value; }
  bool HasColor() const { return !sky; }  // whether the tint means anything

  void Describe(Fields& f) override;
  void OnLoaded() override;

 private:
  std::map<std::string, float> floats_;
  std::string texturePath_;
};

}  // namespace Engine
