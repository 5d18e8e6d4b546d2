// Pictures for drawing. A texture can be made and changed without a GPU; the renderer uploads it when it is drawn.
#pragma once

#include <algorithm>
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
  // What the pending pixels make of that rectangle, top row first: all that there is of a texture never taken.
  Bitmap PendingPixels(Int2 topLeft, Int2 size) const {
    Bitmap result(size.x, size.y);
    for (const auto& [corner, bitmap] : pending_) {
      const Int2 from = glm::max(corner, topLeft);
      const Int2 to = glm::min(corner + Int2(bitmap.width, bitmap.height), topLeft + size);
      for (int y = from.y; y < to.y && from.x < to.x; ++y) {
        std::copy_n(&bitmap.pixels[4 * (static_cast<size_t>(y - corner.y) * bitmap.width + (from.x - corner.x))],
                    4 * (to.x - from.x),
                    &result.pixels[4 * (static_cast<size_t>(y - topLeft.y) * size.x + (from.x - topLeft.x))]);
      }
    }
    return result;
  }
  std::shared_ptr<void> resident;

 private:
  Int2 size_;
  std::vector<Patch> pending_;
};

}  // namespace Engine
