/*
 * Turns pictures, glyphs and rounded boxes into the vertices, indices and batches of a DrawList.
 * Begin must come first for each widget: it sets the transform, clip and detail that the other
 * methods read. Draw calls become quads or convex polygons in widget units, which Polygon cuts to
 * the allowed areas and Emit moves to screen pixels. Colours are premultiplied by alpha from Shade
 * onwards. Batches keep the order of drawing, so later calls lie on top.
 */
#include "engine/ui/painter.h"

#include "engine/app/app.h"
#include "engine/core/app_local.h"
#include "engine/ui/canvas.h"

namespace Engine {
namespace {

constexpr float kWorthABatch = 12000;  // pixels: below this, changing the GPU's state costs more than it saves
constexpr float kLargestCorner = 250;  // pixels; a larger one is stretched

// The top right corner of a rounded box, whose straight edges lie `reach` pixels from the point (1, 1).
Bitmap CornerBitmap(float reach, float radius, float ring, float blur) {
  const int side = static_cast<int>(std::ceil(reach + blur)) + 3;
  Bitmap bitmap(side, side);
  uint8_t* to = bitmap.pixels.data();
  for (int y = 0; y < side; ++y) {
    for (int x = 0; x < side; ++x, to += 4) {
      // Pixel centres relative to the point (1, 1), hence x + 0.5 - 1. The abs mirrors the first
      // row and column, which lie on the far side of that point.
      const Vec2 q = glm::abs(Vec2(x, y) - 0.5f) - (reach - radius);
      // Signed distance to the rounded edge in pixels, negative inside.
      const float outside = glm::length(glm::max(q, 0.0f)) + std::min(std::max(q.x, q.y), 0.0f) - radius;
      float cover = blur > 0 ? 1 - glm::smoothstep(-blur, blur, outside) : Clamp01(0.5f - outside);
      // Takes away the same shape shrunk by the ring's width. For a ring of 4, a pixel 2 inside
      // the edge keeps full cover and one 6 inside drops to 0.
      if (ring > 0) cover -= Clamp01(0.5f - outside - ring);
      // The same value in all four channels is premultiplied white, which the vertex colour can
      // tint.
      std::fill_n(to, 4, static_cast<uint8_t>(cover * 255 + 0.5f));
    }
  }
  return bitmap;
}

}  // namespace

Painter::Painter(DrawList& list)
    : list_(list), cache_(AppLocal<PictureCache>()), screen_{{}, Vec2(Screen::Size())}, canvasScale_(Canvas::Scale()) {}

void Painter::Begin(const ShownWidget& widget) {
  // The widget is kept by pointer, so it must outlive the drawing. Clearing the areas keeps one
  // widget's round fill from cutting the next.
  widget_ = &widget;
  areas_.clear();
  scissor_ = {glm::round(widget.clip.min), glm::round(widget.clip.max)};
  const Affine& toScreen = widget.place.toScreen;
  const float zoom = std::max(glm::length(toScreen.x), glm::length(toScreen.y)) / canvasScale_;
  // Detail goes in steps, so a widget that is being scaled asks for few sizes of the same picture:
  // any zoom above 1.35 up to 2.6 uses 2.
  detail_ = canvasScale_ * (zoom > 2.6f ? 4.0f : zoom > 1.35f ? 2.0f : 1.0f);
  // Rounding to pixels applies just to widgets at exactly the canvas scale. For others Snap
  // returns its input.
  onGrid_ = toScreen.Upright() && std::abs(toScreen.x.x) == canvasScale_ && std::abs(toScreen.y.y) == canvasScale_;
}

Vec2 Painter::Snap(Vec2 point) const {
  const Affine& toScreen = widget_->place.toScreen;
  return onGrid_ ? toScreen.Inverse(glm::floor(toScreen(point) + 0.501f)) : point;
}

Rect Painter::Snap(const Rect& rect) const {
  if (!onGrid_) return rect;
  const Vec2 corner = Snap(rect.min);
  // The size is rounded by itself and not from the far corner, so equal rectangles get equal pixel
  // sizes wherever they stand. Thin lines keep at least one pixel.
  return {corner, corner + glm::max(glm::floor(rect.Size() * canvasScale_ + 0.501f), 1.0f) / canvasScale_};
}

Rect Painter::Visible() const {
  const Affine& toScreen = widget_->place.toScreen;
  Rect visible{Vec2(1e9f), Vec2(-1e9f)};
  for (const float x : {scissor_.min.x, scissor_.max.x}) {
    for (const float y : {scissor_.min.y, scissor_.max.y}) {
      // The clip's corners taken back into widget units. For a turned widget the result is their
      // bounding box, larger than what shows.
      const Vec2 corner = toScreen.Inverse({x, y});
      visible = {glm::min(visible.min, corner), glm::max(visible.max, corner)};
    }
  }
  return visible;
}

Vec4 Painter::Shade(Color color, bool picture) const {
  Vec3 rgb(color.r, color.g, color.b);
  float alpha = Clamp01(color.a) * widget_->alpha;
  if (widget_->grey) {
    rgb = glm::mix(rgb, glm::dot(rgb, Vec3(0.3f, 0.55f, 0.15f)) * Vec3(0.8f, 0.82f, 0.88f) + 0.1f, 0.9f);
    if (picture) alpha *= 0.7f;
  }
  // Clamped before multiplying, so that no channel exceeds the alpha.
  return {glm::clamp(rgb, 0.0f, 1.0f) * alpha, alpha};
}

void Painter::Draw(const Region& region, const Rect& picture, const Rect& part, Color tint, float radius) {
  const Vec4 color = Shade(tint, true);
  const auto uvAt = [&](Vec2 point) {
    // `picture` is where the whole picture would lie and `part` what is shown of it. The
    // fraction's y is turned over because the texture's rows run downwards.
    const Vec2 fraction = (point - picture.min) / picture.Size();
    return region.uv.min + region.uv.Size() * Vec2(fraction.x, 1 - fraction.y);
  };
  if (radius <= 0) return Quad(region.texture, region.opaque, part, {uvAt(part.min), uvAt(part.max)}, color, color);

  constexpr int kSteps = 8;
  const Vec2 half = part.Size() / 2.0f;
  radius = std::min({radius, half.x, half.y});
  std::vector<Point> outline;
  for (int corner = 0; corner < 4; ++corner) {
    // Corners go anticlockwise from the top right, in step with the angle: corner 1 is the top
    // left and sweeps from 90 to 180 degrees.
    const Vec2 center = part.Center() + (half - radius) * Vec2(corner % 3 == 0 ? 1 : -1, corner < 2 ? 1 : -1);
    for (int step = 0; step <= kSteps; ++step) {
      const float angle = static_cast<float>(corner * kSteps + step) * kPi / 2 / kSteps;
      const Vec2 point = center + radius * Vec2(std::cos(angle), std::sin(angle));
      outline.push_back({point, uvAt(point), color});
    }
  }
  Polygon(region.texture, region.opaque && color.a >= 1, outline);
}

void Painter::DrawGlyph(const Region& region, const Rect& rect, Color tint) {
  const Vec4 color = Shade(tint, false);
  const Rect& uv = region.uv;
  Quad(region.texture, false, rect, {{uv.min.x, uv.max.y}, {uv.max.x, uv.min.y}}, color, color);
}

// Nine patches of one corner's picture.
void Painter::Draw(const Rect& rect, const Box& box) {
  if (rect.Empty()) return;
  const Vec4 top = Shade(box.top, false), bottom = Shade(box.bottom, false);
  // A turned rectangle does not take this short way, because its edges need the stamp's soft rim.
  if (box.radius <= 0 && box.ring <= 0 && box.blur <= 0 && widget_->place.toScreen.Upright()) {
    return Quad(nullptr, true, rect, {}, top, bottom);
  }

  const float half = std::min(rect.Size().x, rect.Size().y) / 2;
  // Limits the stamp's size: a radius of 500 in a box with half side 600 gives a scale of 0.5 at
  // most.
  const float scale =
      std::min(detail_, kLargestCorner / std::min(half, std::max({box.radius, box.ring, box.blur, 1.0f})));
  const auto halves = [&](float units) {
    // Measures become whole half pixels, at most 500 because of the scale above, so each fits its
    // 16 bits of the key. The bitmap is made from these rounded values, so equal keys mean equal
    // bitmaps.
    return static_cast<uint64_t>(std::clamp(units, 0.0f, half) * scale * 2 + 0.01f);
  };
  const uint64_t radius = halves(box.radius), blur = halves(box.blur);
  const uint64_t ring = box.ring > 0 ? std::max<uint64_t>(halves(box.ring), 2) : 0;
  // One pixel more than the ring, so that the stamp also holds the empty inside next to it.
  const float reach = static_cast<float>(std::max({radius, ring + 2, blur})) / 2;
  const Region& corner = cache_.Stamp(uint64_t{1} << 63 | radius << 32 | ring << 16 | blur, [&](Vec2&) {
    return CornerBitmap(reach, static_cast<float>(radius) / 2, static_cast<float>(ring) / 2,
                        static_cast<float>(blur) / 2);
  });

  const float fringe = static_cast<float>(blur) / 2 + 1;
  // The patches reach outside the rectangle by the blur and a pixel for the soft edge, and inwards
  // no further than its middle, where they would overlap.
  const float out = fringe / scale, in = std::min(reach / scale, half);
  const Vec2 texel = corner.uv.Size() / corner.pixels;
  const Vec2 uvIn = corner.uv.min + texel, uvOut = uvIn + texel * (reach + fringe);
  const Vec2 grid[] = {rect.min - out, rect.min + in, rect.max - in, rect.max + out};
  // Running out, in, in, out mirrors the one corner into all four. Between the two equal values a
  // patch repeats a single line of the stamp.
  const Vec2 uv[] = {uvOut, uvIn, uvIn, uvOut};
  const auto colorAt = [&](float y) { return glm::mix(bottom, top, InverseLerp(rect.min.y, rect.max.y, y)); };
  const auto patch = [&](int x, int y, const std::shared_ptr<Texture>& texture) {
    const Rect cell{{grid[x].x, grid[y].y}, {grid[x + 1].x, grid[y + 1].y}};
    Quad(texture, !texture, cell, {{uv[x].x, uv[y].y}, {uv[x + 1].x, uv[y + 1].y}}, colorAt(cell.max.y),
         colorAt(cell.min.y));
  };
  if (ring == 0 && !box.rimOnly) {
    const Vec2 middle = (grid[2] - grid[1]) * scale;
    // A large middle goes without a texture, as a solid quad that can count as opaque: 200 by 100
    // pixels is 20000, above the limit. A smaller one stays in the stamp's batch.
    patch(1, 1, middle.x * middle.y > kWorthABatch ? nullptr : corner.texture);
  }
  for (int i = 0; i < 9; ++i) {
    if (i != 4) patch(i % 3, i / 3, corner.texture);
  }
}

// Here `uv.min` belongs to `rect.min`.
void Painter::Quad(const std::shared_ptr<Texture>& texture, bool solid, const Rect& rect, const Rect& uv, Vec4 top,
                   Vec4 bottom) {
  if (rect.Empty() || (top.a <= 0 && bottom.a <= 0)) return;
  const Affine& toScreen = widget_->place.toScreen;
  const Rect seen = toScreen.Bounds(rect).Intersection(scissor_);
  if (seen.Empty()) return;

  const bool opaque = solid && top.a >= 1 && bottom.a >= 1;
  const Vec2 uncovered = screen_.Size() - seen.Size();
  // An opaque quad over the whole screen hides all that was drawn before, so the list starts anew.
  // It must be upright, as `seen` is just the bounds of a turned one, and not cut by areas.
  if (opaque && areas_.empty() && toScreen.Upright() && uncovered.x < 0.5f && uncovered.y < 0.5f) {
    list_.Clear();
    list_.hidesWorld = true;
  }
  const Point points[] = {{rect.min, uv.min, bottom},
                          {{rect.max.x, rect.min.y}, {uv.max.x, uv.min.y}, bottom},
                          {rect.max, uv.max, top},
                          {{rect.min.x, rect.max.y}, {uv.min.x, uv.max.y}, top}};
  Polygon(texture, opaque, points);
}

void Painter::Polygon(const std::shared_ptr<Texture>& texture, bool opaque, std::span<const Point> points) {
  if (areas_.empty()) return Emit(texture, opaque, points);
  // Each area emits its own cut copy, so overlapping areas would blend translucent colours twice.
  for (const auto& area : areas_) {
    std::vector<Point> kept(points.begin(), points.end());
    for (const Line& line : area) {
      const auto side = [&](const Point& p) {
        // Positive to the left of the line's direction. Points on the line count as inside.
        return line.direction.x * (p.position.y - line.point.y) - line.direction.y * (p.position.x - line.point.x);
      };
      const std::vector<Point> before = std::exchange(kept, {});
      for (size_t i = 0; i < before.size(); ++i) {
        const Point &a = before[i], &b = before[(i + 1) % before.size()];
        if (side(a) >= 0) kept.push_back(a);
        if ((side(a) >= 0) == (side(b) >= 0)) continue;
        // Where the edge crosses the line: sides 3 and -1 give t = 0.75. Texture position and
        // colour are mixed alike, so the cut does not shift them.
        const float t = side(a) / (side(a) - side(b));
        kept.push_back({glm::mix(a.position, b.position, t), glm::mix(a.uv, b.uv, t), glm::mix(a.color, b.color, t)});
      }
    }
    Emit(texture, opaque, kept);
  }
}

void Painter::Emit(const std::shared_ptr<Texture>& texture, bool opaque, std::span<const Point> points) {
  if (points.size() < 3) return;
  auto& batches = list_.batches;
  // Joins the last batch alone; merging with an earlier one would change what lies on top.
  if (batches.empty() || batches.back().texture != texture || batches.back().opaque != opaque ||
      batches.back().clip != scissor_) {
    batches.push_back({texture, scissor_, opaque, static_cast<uint32_t>(list_.indices.size())});
  }
  const auto first = static_cast<uint32_t>(list_.vertices.size()), count = static_cast<uint32_t>(points.size());
  for (const Point& point : points) {
    DrawList::Vertex& vertex = list_.vertices.emplace_back();
    vertex.position = widget_->place.toScreen(point.position);
    vertex.uv = point.uv;
    for (int c = 0; c < 4; ++c) vertex.color[c] = static_cast<uint8_t>(point.color[c] * 255 + 0.5f);
  }
  // A fan from the first point, which needs a convex outline: 5 points make 3 triangles and 9
  // indices.
  for (uint32_t i = 2; i < count; ++i) {
    for (const uint32_t index : {first, first + i - 1, first + i}) list_.indices.push_back(index);
  }
  batches.back().indexCount += 3 * (count - 2);
}

}  // namespace Engine
