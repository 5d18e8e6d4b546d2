// What a graphic draws with. Positions are the widget's own units; the painter places, fades, greys and batches them.
#pragma once

#include <span>
#include <vector>

#include "engine/render/draw_list.h"
#include "engine/ui/picture_cache.h"
#include "engine/ui/placement.h"

namespace Engine {

class Painter {
 public:
  explicit Painter(DrawList& list);
  void Begin(const ShownWidget& widget);

  PictureCache& Cache() { return cache_; }
  float Press() const { return widget_->press; }
  // Pixels to a unit, for rasterising. It stays the same while a widget pops in, pulses or is pressed.
  float Detail() const { return detail_; }
  // For a picture without edges, such as a glow: half the screen's pixels, whatever the zoom, look the same.
  float SoftDetail() const { return canvasScale_ / 2; }
  Vec2 Snap(Vec2 point) const;        // to the pixel grid, unless the widget is scaled or turned
  Rect Snap(const Rect& rect) const;  // its size does not depend on where it is
  Rect Visible() const;               // what lies outside this cannot be seen

  // Limits what follows to the area left of each line (a point, a direction). Several areas add up.
  struct Line {
    Vec2 point, direction;
  };
  void ShowOnly(std::vector<std::vector<Line>> areas) { areas_ = std::move(areas); }

  // The region is spread over `picture`, of which `part` is drawn.
  void Draw(const Region& region, const Rect& picture, const Rect& part, Color tint, float radius = 0);
  void Draw(const Region& region, const Rect& picture, Color tint) { Draw(region, picture, picture, tint); }
  void DrawGlyph(const Region& region, const Rect& rect, Color tint);

  struct Box {
    float radius = 0;
    Color top, bottom;
    float ring = 0;        // draws only a band this wide
    float blur = 0;        // to either side of the edge
    bool rimOnly = false;  // the middle will be covered anyway
  };
  void Draw(const Rect& rect, const Box& box);

 private:
  struct Point {
    Vec2 position, uv;
    Vec4 color;
  };

  Vec4 Shade(Color color, bool picture) const;
  void Quad(const std::shared_ptr<Texture>& texture, bool solid, const Rect& rect, const Rect& uv, Vec4 top,
            Vec4 bottom);
  void Polygon(const std::shared_ptr<Texture>& texture, bool opaque, std::span<const Point> points);
  void Emit(const std::shared_ptr<Texture>& texture, bool opaque, std::span<const Point> points);

  DrawList& list_;
  PictureCache& cache_;
  const Rect screen_;
  const float canvasScale_;
  const ShownWidget* widget_ = nullptr;
  Rect scissor_;
  float detail_ = 1;
  bool onGrid_ = false;
  std::vector<std::vector<Line>> areas_;
};

}  // namespace Engine
