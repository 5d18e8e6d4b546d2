// The pixels behind widgets. Glyphs, corners and small pictures share one atlas, so that most of a screen is one batch;
// it starts afresh when full. Large pictures have textures of their own; of those off screen, the most recently shown
// are kept up to about one screen's worth of pixels. Of a picture whose file can no longer be read, the largest raster
// is kept beyond that and across a new atlas (out of it), until the file is whole again.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/ui/sprite.h"

namespace Engine {

struct Region {
  std::shared_ptr<Texture> texture;
  Rect uv;  // `min` is the top left
  Vec2 pixels;
  Vec2 offset;  // of a glyph: from the pen to its bottom left corner
  bool opaque = false;
};

class PictureCache {
 public:
  // What `make` gives is kept under the key. A result is valid until the next call.
  const Region& Stamp(uint64_t key, const std::function<Bitmap(Vec2& offset)>& make);
  // For drawing at that many pixels. Only `needed` (fractions from the top left) is sure to be there.
  Region Picture(const Sprite& sprite, Vec2 pixels, const Rect& needed = {Vec2(0), Vec2(1)});
  // Once a frame, before drawing, with the pictures that the shown widgets hold, and those that widgets hidden under
  // an opaque cover hold. Of the others, those of a screen just closed, no more than one screen's worth is kept, at
  // once rather than at the next periodic trim, so that the next screen's pictures are not made while all of them are
  // still held. Of the covered ones, a few screens' worth is kept besides.
  void Trim(const std::unordered_set<const Sprite*>& shown, const std::unordered_set<const Sprite*>& covered);
  // How many of a large picture's pixels go to the GPU at once. Benchmarks set it beyond the largest picture, to
  // compare with pictures handed over in one piece.
  void SetBandPixels(int pixels) { bandPixels_ = pixels; }

 private:
  struct Raster {
    Region region;
    Vec2 drawnAt;
    Rect part;
    bool inAtlas = false;
    bool blank = false;  // made while its file could not be read
    int64_t usedInFrame = 0;
  };
  struct Rasters {
    Ref<const Sprite> sprite;
    std::vector<Raster> sizes;
    std::array<int64_t, 4> madeInFrames{};  // of the last sizes made, the oldest first
    int64_t readInFrame = 0;                // when a raster was last asked of the sprite
  };

  Region AddToAtlas(Bitmap bitmap);
  void StartAtlas(int leastSide);
  // None when the sprite's file has changed and an earlier raster can stand in.
  std::optional<Raster> MakeRaster(const Sprite& sprite, Vec2 pixels, const Rect& part, bool hasEarlier);
  Raster& Earlier(Rasters& rasters, Vec2 pixels, const Rect& needed);
  void SparingKept(const std::function<void()>& letGo);
  void MoveOutOfAtlas(Raster& raster);
  void TrimIdle(const std::unordered_set<const Sprite*>& shown, const std::unordered_set<const Sprite*>& covered);
  // Rasters of covered pictures last drawn after that frame are kept.
  int64_t CoveredKeptAfter(const std::unordered_set<const Sprite*>& shown,
                           const std::unordered_set<const Sprite*>& covered) const;

  int bandPixels_ = 64 << 10;
  std::shared_ptr<Texture> atlas_;
  int64_t atlasFrame_ = 0;
  struct Shelf {
    int top, height, used;
  };
  std::vector<Shelf> shelves_;
  std::unordered_map<uint64_t, Region> stamps_;
  std::unordered_map<const Sprite*, Rasters> pictures_;
};

}  // namespace Engine
