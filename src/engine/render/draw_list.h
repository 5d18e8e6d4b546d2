// Flat triangles to lay over the 3D picture, in order: what widgets and the immediate-mode GUI hand to the renderer.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/render/texture.h"

namespace Engine {

struct DrawList {
  struct Vertex {
    Vec2 position;     // pixels from the bottom left corner
    Vec2 uv;           // (0, 0) is the texture's top left corner
    uint8_t color[4];  // premultiplied RGBA
  };
  struct Batch {
    std::shared_ptr<Texture> texture;  // null for plain colour
    Rect clip;                         // pixels
    bool opaque = false;               // needs no blending
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
  };

  std::vector<Vertex> vertices;
  std::vector<uint32_t> indices;
  std::vector<Batch> batches;
  bool hidesWorld = false;  // something opaque covers the screen, so the screen's cameras need not draw

  void Clear() {
    vertices.clear();
    indices.clear();
    batches.clear();
    hidesWorld = false;
  }
};

}  // namespace Engine
