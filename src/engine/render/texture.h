// Pictures for drawing. A texture can be made and changed without a GPU; the renderer uploads it when it is drawn.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/math.h"

namespace Engine {

// RGBA with premultiplied alpha, top row first.
struct Bitmap {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;

  Bitmap() = default;
  Bitmap(int w, int h) : width(w), height(h), pixels(static_cast<size_t>(w) * static_cast<size_t>(h) * 4) {}
};

class Texture {
 public:
  explicit Texture(Bitmap bitmap) : size_(bitmap.width, bitmap.height) { pending_.push_back({{}, std::move(bitmap)}); }
  explicit Texture(Int2 size) : size_(size) {}  // transparent: to fill piece by piece, or for a camera to draw into

  Int2 Size() const { return size_; }
  void Write(Int2 topLeft, Bitmap bitmap) {
    if (Int2(bitmap.width, bitmap.height) == size_) pending_.clear();
    pending_.push_back({topLeft, std::move(bitmap)});
  }

  // For the GPU backend, which takes the pending pixels and keeps its own object here.
  struct Patch {
    Int2 topLeft;
    Bitmap bitmap;
  };
  std::vector<Patch> TakePending() { return std::exchange(pending_, {}); }
  std::shared_ptr<void> resident;

 private:
  Int2 size_;
  std::vector<Patch> pending_;
};

}  // namespace Engine
