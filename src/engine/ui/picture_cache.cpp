#include "engine/ui/picture_cache.h"

#include <tuple>

#include "engine/app/app.h"
#include "engine/core/time.h"
#include "engine/render/graphics.h"

namespace Engine {
namespace {

constexpr int kFirstAtlasSide = 1024, kLargestSide = 4096;
constexpr int kLargestInAtlas = 200;
constexpr int kFramesBetweenAtlases = 120;  // one that fills sooner was too small
constexpr int kFramesBetweenReadings = 60;  // of a file that could not be read, while its picture is shown
// Large pictures that are off screen are kept up to about one screen's worth of pixels: enough to come back to the
// screen just left, not so much that the menus seen on the way stay resident through a run.
constexpr float kSpareScreens = 1;
// A screen under an opaque cover, such as a score card under a popup, shows again when the cover goes: its pictures
// are kept up to a few screens' worth, beside the spare, so that the frame in which the cover goes does not make them
// all again. They were all held in the frame in which the cover came, which was drawn over them.
constexpr float kCoveredScreens = 4;
constexpr Rect kWhole{Vec2(0), Vec2(1)};

bool IsOpaque(const Bitmap& bitmap) {
  for (size_t i = 3; i < bitmap.pixels.size(); i += 4) {
    if (bitmap.pixels[i] < 240) return false;
  }
  return true;
}

bool Covers(const Rect& outer, const Rect& inner) { return inner.Intersection(outer) == inner; }

// The first atlas holds about as many pixels as the screen, since what it holds is drawn at the screen's scale: a
// half-height one on a small screen.
Int2 FirstAtlasSize() {
  const Int2 screen = Screen::Size();
  const bool half =
      static_cast<float>(screen.x) * static_cast<float>(screen.y) <= kFirstAtlasSide * kFirstAtlasSide / 2;
  return {kFirstAtlasSide, half ? kFirstAtlasSide / 2 : kFirstAtlasSide};
}

// An atlas grows and shrinks by halves: a square one doubles in width, a wide one becomes square.
Int2 Larger(Int2 size) { return size.x > size.y ? Int2(size.x) : Int2(size.x * 2, size.y); }
Int2 Smaller(Int2 size) { return size.x > size.y ? Int2(size.y) : Int2(size.x, size.y / 2); }

}  // namespace

// One that fills soon was too small for what is shown, and so was a half-height first one. One that lasted a while
// held what screens shown before needed, and the next may be smaller: no smaller than the first, and it grows again
// if that is too small.
void PictureCache::StartAtlas(int leastSide) {
  const Int2 first = FirstAtlasSize();
  Int2 size = first;
  if (atlas_) {
    const Int2 last = atlas_->Size();
    const bool soon = Time::FrameCount() - atlasFrame_ < kFramesBetweenAtlases;
    if (soon || (last == first && first.x != first.y)) {
      size = Larger(last);
    } else if (last.x * last.y > first.x * first.y) {
      size = Smaller(last);
    }
  }
  atlas_ = std::make_shared<Texture>(glm::max(glm::min(size, kLargestSide), leastSide));
  atlasFrame_ = Time::FrameCount();
  shelves_.clear();
  stamps_.clear();
  SparingKept([&] {
    for (auto& [sprite, rasters] : pictures_) std::erase_if(rasters.sizes, [](const Raster& r) { return r.inAtlas; });
  });
  for (auto& [sprite, rasters] : pictures_) {
    for (Raster& raster : rasters.sizes) {
      if (raster.inAtlas) MoveOutOfAtlas(raster);
    }
  }
}

// Of a raster spared when the atlas started afresh, only its own pixels are kept, and not that whole atlas: they are
// read back from it, unless the GPU cannot tell them.
void PictureCache::MoveOutOfAtlas(Raster& raster) {
  const Int2 corner(glm::round(raster.region.uv.min * Vec2(raster.region.texture->Size())));
  Bitmap bitmap = Graphics::ReadTexture(*raster.region.texture, corner, Int2(raster.region.pixels));
  if (bitmap.pixels.empty()) return;
  auto texture = std::make_shared<Texture>(std::move(bitmap));
  Graphics::Upload(*texture);
  raster.region = {std::move(texture), kWhole, raster.region.pixels, {}, raster.region.opaque};
  raster.inAtlas = false;
}

// Of a picture whose file can no longer be read, what was made of it before is all that can be drawn: its largest
// raster is spared when others are let go, so that it is not drawn blank once it has been off screen for a while or
// the atlas has started afresh.
void PictureCache::SparingKept(const std::function<void()>& letGo) {
  std::vector<std::pair<Rasters*, Raster>> kept;
  for (auto& [sprite, rasters] : pictures_) {
    if (!rasters.sprite || !rasters.sprite->FileChanged()) continue;
    const auto rank = [](const Raster& r) {
      return std::tuple(!r.blank, r.part == kWhole, r.region.pixels.x * r.region.pixels.y);
    };
    const auto largest = std::ranges::max_element(rasters.sizes, {}, rank);
    if (largest == rasters.sizes.end() || largest->blank) continue;
    kept.emplace_back(&rasters, std::move(*largest));
    rasters.sizes.erase(largest);
  }
  letGo();
  for (auto& [rasters, raster] : kept) rasters->sizes.push_back(std::move(raster));
}

Region PictureCache::AddToAtlas(Bitmap bitmap) {
  // A clear pixel lies between neighbours. Heights are rounded up so that shelves are shared, and a shelf also takes
  // what is one step lower, if no shelf of its own height has room.
  constexpr int kStep = 8;
  const int width = bitmap.width + 1, height = (bitmap.height + kStep) / kStep * kStep;
  const auto fitting = [&]() -> Shelf* {
    if (!atlas_) return nullptr;
    const Int2 size = atlas_->Size();
    Shelf* best = nullptr;
    for (Shelf& shelf : shelves_) {
      const bool fits = shelf.height >= height && shelf.height <= height + kStep && shelf.used + width <= size.x;
      if (fits && (!best || shelf.height < best->height)) best = &shelf;
    }
    if (best) return best;
    const int top = shelves_.empty() ? 1 : shelves_.back().top + shelves_.back().height;
    return top + height <= size.y && width < size.x ? &shelves_.emplace_back(Shelf{top, height, 1}) : nullptr;
  };
  Shelf* shelf = fitting();
  if (!shelf) {
    StartAtlas(std::max(width, height) + 1);
    shelf = fitting();
  }

  const Vec2 corner(shelf->used, shelf->top), pixels(bitmap.width, bitmap.height), size = atlas_->Size();
  shelf->used += width;
  if (!bitmap.pixels.empty()) atlas_->Write(corner, std::move(bitmap));
  return {atlas_, {corner / size, (corner + pixels) / size}, pixels};
}

const Region& PictureCache::Stamp(uint64_t key, const std::function<Bitmap(Vec2&)>& make) {
  if (const auto found = stamps_.find(key); found != stamps_.end()) return found->second;
  Vec2 offset;
  Region region = AddToAtlas(make(offset));
  region.offset = offset;
  return stamps_[key] = std::move(region);
}

std::optional<PictureCache::Raster> PictureCache::MakeRaster(const Sprite& sprite, Vec2 pixels, const Rect& part,
                                                             bool hasEarlier) {
  const Int2 size = glm::clamp(Int2(glm::round(pixels * part.Size())), 1, kLargestSide);
  Raster raster{{}, pixels, part, std::max(size.x, size.y) <= kLargestInAtlas && part == kWhole};
  if (raster.inAtlas) {
    Bitmap bitmap = sprite.IsVector() ? sprite.RasterisePart(part, size) : sprite.Rasterise(size);
    if (sprite.FileChanged() && hasEarlier) return std::nullopt;  // blank: what was drawn before is better
    raster.region = AddToAtlas(std::move(bitmap));
    return raster;
  }

  // A picture of its own is handed to the GPU a band of rows at a time: memory holds it once, beside the decoder's
  // pixels while it is made, and not also a whole copy of its pixels, nor that copy's until the frame is drawn.
  std::shared_ptr<Texture> texture;
  bool opaque = true;
  if (!sprite.IsVector()) {
    Bitmap bitmap = sprite.Rasterise(size);
    if (sprite.FileChanged() && hasEarlier) return std::nullopt;
    opaque = IsOpaque(bitmap);
    texture = std::make_shared<Texture>(std::move(bitmap));
    Graphics::Upload(*texture);
  } else {
    texture = std::make_shared<Texture>(size);
    const int rows = std::min(std::max(bandPixels_ / size.x, 16), size.y);
    sprite.RasteriseInBands(part, size, rows, [&](int top, Bitmap band) {
      if (sprite.FileChanged() && hasEarlier) return;
      opaque = opaque && IsOpaque(band);
      texture->Write({0, top}, std::move(band));
      Graphics::Upload(*texture);
    });
    if (sprite.FileChanged() && hasEarlier) return std::nullopt;
  }
  if (part == kWhole) sprite.NoteOpaque(opaque);
  const Rect uv{-part.min / part.Size(), (1.0f - part.min) / part.Size()};
  raster.region = {std::move(texture), uv, size, {}, opaque};
  return raster;
}

// A picture whose file can no longer be read is drawn from the largest of its earlier rasters, scaled, in place of
// the blank one that its new size would give.
PictureCache::Raster& PictureCache::Earlier(Rasters& rasters, Vec2 pixels, const Rect& needed) {
  const auto larger = [&](const Raster& a, const Raster& b) {
    const auto rank = [&](const Raster& r) {
      return std::tuple(!r.blank, Covers(r.part, needed), r.drawnAt.x * r.drawnAt.y);
    };
    return rank(a) < rank(b);
  };
  Raster copy = *std::ranges::max_element(rasters.sizes, larger);
  copy.drawnAt = pixels;
  return rasters.sizes.emplace_back(std::move(copy));
}

Region PictureCache::Picture(const Sprite& sprite, Vec2 pixels, const Rect& needed) {
  if (const auto& live = sprite.LiveTexture()) return {live, kWhole, live->Size(), {}, sprite.LiveTextureIsOpaque()};
  if (!sprite.IsVector()) {
    // Whole halvings keep a photograph even.
    Vec2 size = sprite.Size();
    while (size.x >= 2 * pixels.x && size.y >= 2 * pixels.y && size.x > 2) size /= 2.0f;
    pixels = size;
  }
  pixels = glm::max(glm::round(pixels), 1.0f);

  Rasters& rasters = pictures_[&sprite];
  if (!rasters.sprite) rasters = {&sprite, {}};

  // Several sizes made in quick succession mean that it is growing: a somewhat larger raster then serves for a while.
  const bool changing = rasters.madeInFrames.front() > 0 && Time::FrameCount() - rasters.madeInFrames.front() < 30;
  Raster* best = nullptr;
  bool wasCropped = false;
  for (Raster& raster : rasters.sizes) {
    const Vec2 ratio = raster.drawnAt / pixels;
    const bool near = changing && std::min(ratio.x, ratio.y) >= 1 && std::max(ratio.x, ratio.y) <= 1.6f;
    if (raster.drawnAt != pixels && !near) continue;
    if (!Covers(raster.part, needed)) {
      wasCropped = true;
    } else if (!best || raster.drawnAt == pixels) {
      best = &raster;
    }
  }
  // One whose file could not be read is drawn from what was made of it before. Its file is read again now and then,
  // rather than at each new size, and once it is whole again what was made of the old one goes.
  const bool changed = sprite.FileChanged() && !rasters.sizes.empty();
  const bool readAgain = changed && Time::FrameCount() - rasters.readInFrame >= kFramesBetweenReadings;
  if (changed && !readAgain && !best) best = &Earlier(rasters, pixels, needed);
  if (!best || readAgain) {
    // A backdrop far wider than the window is rasterised only where it shows, unless it turns out to move.
    Rect part = kWhole;
    const bool large = pixels.x * pixels.y > 400e3f;
    if (sprite.IsVector() && large && !wasCropped && needed.Size().x * needed.Size().y < 0.7f) {
      const Rect grown{glm::floor(needed.min * pixels - 16.0f) / pixels,
                       glm::ceil(needed.max * pixels + 16.0f) / pixels};
      part = grown.Intersection(kWhole);
    }
    rasters.readInFrame = Time::FrameCount();
    auto raster = MakeRaster(sprite, changing && sprite.IsVector() ? glm::round(pixels * 1.3f) : pixels, part,
                             !rasters.sizes.empty());
    if (raster) {
      raster->blank = sprite.FileChanged();
      // A size that was not drawn in this frame or the last has been given up for this one: a picture that grows
      // holds one raster, not one of each size it passed through.
      std::erase_if(rasters.sizes,
                    [&](const Raster& r) { return changed || (!r.inAtlas && r.usedInFrame < Time::FrameCount() - 1); });
      std::ranges::rotate(rasters.madeInFrames, rasters.madeInFrames.begin() + 1);
      rasters.madeInFrames.back() = Time::FrameCount();
      best = &rasters.sizes.emplace_back(std::move(*raster));
    } else if (!best) {
      best = &Earlier(rasters, pixels, needed);
    }
  }
  best->usedInFrame = Time::FrameCount();
  return best->region;
}

// Those of a covered screen are kept, the latest drawn first, up to a few screens' worth: all that a frame drew, or
// none of it, so that a screen comes back whole or is made anew.
int64_t PictureCache::CoveredKeptAfter(const std::unordered_set<const Sprite*>& shown,
                                       const std::unordered_set<const Sprite*>& covered) const {
  std::vector<std::pair<int64_t, float>> coveredOnes;  // last use, bytes
  for (const auto& [sprite, rasters] : pictures_) {
    if (shown.contains(sprite) || !covered.contains(sprite)) continue;
    for (const Raster& r : rasters.sizes) {
      if (!r.inAtlas) coveredOnes.emplace_back(r.usedInFrame, r.region.pixels.x * r.region.pixels.y * 4);
    }
  }
  std::ranges::sort(coveredOnes, std::greater());
  const Vec2 screen(Screen::Size());
  float kept = 0;
  for (const auto& [frame, bytes] : coveredOnes) {
    if ((kept += bytes) > kCoveredScreens * screen.x * screen.y * 4) return frame;
  }
  return -1;
}

void PictureCache::Trim(const std::unordered_set<const Sprite*>& shown,
                        const std::unordered_set<const Sprite*>& covered) {
  SparingKept([&] { TrimIdle(shown, covered); });
}

void PictureCache::TrimIdle(const std::unordered_set<const Sprite*>& shown,
                            const std::unordered_set<const Sprite*>& covered) {
  const bool periodic = Time::FrameCount() % 30 == 0;
  if (periodic) std::erase_if(pictures_, [](const auto& entry) { return !entry.second.sprite; });
  const int64_t coveredKeptAfter = CoveredKeptAfter(shown, covered);

  // Idle: not drawn in the last frame, which is looked for only now and then, or of a picture that is not shown now,
  // unless it is covered and kept.
  const auto idle = [&](const Sprite* sprite, const Raster& r) {
    if (!shown.contains(sprite) && covered.contains(sprite) && r.usedInFrame > coveredKeptAfter) return false;
    return !r.inAtlas && ((periodic && r.usedInFrame < Time::FrameCount() - 1) || !shown.contains(sprite));
  };
  std::vector<std::pair<int64_t, float>> idleOnes;  // last use, bytes
  for (const auto& [sprite, rasters] : pictures_) {
    for (const Raster& r : rasters.sizes) {
      if (idle(sprite, r)) idleOnes.emplace_back(r.usedInFrame, r.region.pixels.x * r.region.pixels.y * 4);
    }
  }
  std::ranges::sort(idleOnes, std::greater());
  const Vec2 screen(Screen::Size());
  const float spareBytes = kSpareScreens * screen.x * screen.y * 4;
  float kept = 0;
  for (const auto& [frame, bytes] : idleOnes) {
    if ((kept += bytes) <= spareBytes) continue;
    for (auto& [sprite, rasters] : pictures_) {
      std::erase_if(rasters.sizes, [&](const Raster& r) { return idle(sprite, r) && r.usedInFrame <= frame; });
    }
    break;
  }
}

}  // namespace Engine
