/*
 * Builds the coloured meshes of a sky as a stack of layers in which later ones paint over earlier
 * ones. Sky::Layers runs the builders, from the horizon colour and the dome through stars, sun and
 * clouds to the ranges, and keeps the result. Each builder hands fans of spots, given by heading
 * and elevation, to a Painter, which turns them into vertices on a cylinder of radius 1, grouped
 * in parts for culling. Stars, clouds and ranges draw from one random sequence in turn, so a
 * change in how often one of them draws also changes what is built after it.
 */
#include "engine/render/sky.h"

#include <array>
#include <span>

#include "engine/render/scatter_random.h"

namespace Engine {

void SkySun::Describe(Fields& f) {
  f("heading", heading);
  f("elevation", elevation);
  f("size", size);
  f("color", color);
  f("halo", halo);
  f("crescent", crescent);
}

void SkyClouds::Describe(Fields& f) {
  f("count", count);
  f("color", color);
  f("shade", shade);
  f("elevation", elevation);
  f("size", size);
  f("speed", speed);
}

void Sky::Range::Describe(Fields& f) {
  f("kind", kind);
  f("color", color);
  f("accent", accent);
  f("height", height);
  f("width", width);
}

void Sky::Describe(Fields& f) {
  f("horizon", horizon);
  f("middle", middle);
  f("zenith", zenith);
  f("height", height);
  f("seed", seed);
  f("stars", stars);
  f("sun", sun);
  f("clouds", clouds);
  f("ranges", ranges);
  f("light", light);
}

namespace {

struct Spot {
  Vec2 angles;  // heading and elevation
  Color color;
};

// Paints a layer in flat angles. What is painted between two calls of Part is culled as one.
class Painter {
 public:
  // Has to be called before the first Fan, which writes to the last part.
  void Part() { mesh_.parts.push_back({.firstIndex = static_cast<uint32_t>(mesh_.indices.size())}); }

  // Joins the first spot to each later pair of neighbours, so the whole outline has to be in plain
  // sight of that spot. Five spots give three triangles; fewer than three give none.
  void Fan(const std::vector<Spot>& spots) {
    const auto first = static_cast<uint32_t>(mesh_.vertices.size());
    Mesh::Part& part = mesh_.parts.back();
    for (const auto& [angles, color] : spots) {
      // The tangent grows without limit towards 90 degrees, so the poles stop at 89.9, at a height
      // of about 573.
      const Vec2 radians = glm::radians(Vec2(angles.x, std::clamp(angles.y, -89.9f, 89.9f)));
      Mesh::Vertex vertex{.position = {std::sin(radians.x), std::tan(radians.y), std::cos(radians.x)}};
      const Vec4 bytes = glm::clamp(Vec4(color.r, color.g, color.b, color.a), 0.0f, 1.0f) * 255.0f + 0.5f;
      for (int channel = 0; channel < 4; ++channel) vertex.color[channel] = static_cast<uint8_t>(bytes[channel]);
      mesh_.vertices.push_back(vertex);
      part.bounds.Add(vertex.position);
      if (color.a < 1) blends_ = true;
    }
    for (uint32_t i = 1; i + 1 < spots.size(); ++i)
      mesh_.indices.insert(mesh_.indices.end(), {first, first + i, first + i + 1});
    part.indexCount = static_cast<uint32_t>(mesh_.indices.size()) - part.firstIndex;
    mesh_.bounds.Add(part.bounds);
  }

  void Ring(Vec2 center, Vec2 radii, Color inner, Color outer, int sides) {
    for (int i = 0; i < sides; ++i) {
      const Vec2 a = Around(center, i, sides), b = Around(center, i + 1, sides);
      Fan({{center + a * radii.x, inner},
           {center + a * radii.y, outer},
           {center + b * radii.y, outer},
           {center + b * radii.x, inner}});
    }
  }

  // On the unit circle, widened so that it looks round at the centre's elevation.
  static Vec2 Around(Vec2 center, int step, int steps) {
    // A degree of heading spans less the higher it lies, by the cosine of the elevation. At 60
    // degrees that is 0.5, so the shape is made twice as wide in heading. From 75 degrees up the
    // factor stays at about 3.9.
    const float angle = 2 * kPi * static_cast<float>(step) / static_cast<float>(steps);
    return {std::cos(angle) / std::cos(glm::radians(std::min(center.y, 75.0f))), std::sin(angle)};
  }

  Sky::Layer Finish(bool drifts = false) {
    // One translucent spot moves all parts to the blended pass. They have to agree, because the
    // view joins neighbouring parts of a layer without comparing their passes.
    for (Mesh::Part& part : mesh_.parts) part.pass = blends_ ? Pass::Blended : Pass::Solid;
    return {std::move(mesh_), drifts};
  }

 private:
  Mesh mesh_;
  bool blends_ = false;
};

Color GradientAt(const Sky& sky, float elevation) {
  const float t = std::tan(glm::radians(elevation)) / sky.ZenithSlope();
  return Lerp(Lerp(sky.horizon, sky.Middle(), t / Sky::kMiddle), sky.zenith, (t - Sky::kMiddle) / (1 - Sky::kMiddle));
}

// From the elevations given, in bands whose colours blend from one ring to the next.
Sky::Layer Bands(std::span<const float> rings, std::span<const Color> colors) {
  // Gives 16 columns, each a part that can be culled alone. The step is exact in a float, so the
  // last column ends at 180 and closes the circle.
  constexpr float kStep = 22.5f;
  Painter painter;
  for (float x = -180; x < 180; x += kStep) {
    painter.Part();
    for (size_t i = 0; i + 1 < rings.size(); ++i) {
      painter.Fan({{{x, rings[i]}, colors[i]},
                   {{x, rings[i + 1]}, colors[i + 1]},
                   {{x + kStep, rings[i + 1]}, colors[i + 1]},
                   {{x + kStep, rings[i]}, colors[i]}});
    }
  }
  return painter.Finish();
}

Sky::Layer Dome(const Sky& sky) {
  // The reverse of the share in GradientAt. With rings at the elevations where its colours are
  // reached, the blend between vertices agrees with it.
  const auto degrees = [&](float share) { return glm::degrees(std::atan(sky.ZenithSlope() * share)); };
  const std::array<float, 4> rings{0, degrees(Sky::kMiddle), degrees(1), 90};
  const std::array colors{sky.horizon, sky.Middle(), sky.zenith, sky.zenith};
  return Bands(rings, colors);
}

// Mostly behind the ground, but seen where the world curve lowers it away.
Sky::Layer BelowHorizon(const Sky& sky) {
  const std::array<float, 2> rings{-90, 0};
  const std::array colors{sky.horizon, sky.horizon};
  Sky::Layer layer = Bands(rings, colors);
  layer.belowHorizon = true;
  return layer;
}

Sky::Layer Stars(const Sky& sky, ScatterRandom& random) {
  Painter painter;
  const int count = std::min(sky.stars, 5000);
  for (int i = 0; i < count; ++i) {
    if (i % 16 == 0) painter.Part();
    const Vec2 at(360.0f * static_cast<float>(i) / static_cast<float>(count) - 180, random.Range({7, 50}));
    // The fourth power favours small stars: a draw of 0.5 gives about 0.10 degrees, and only draws
    // near 1 come close to 0.29.
    const float size = 0.09f + 0.2f * std::pow(random.Value(), 4.0f);
    const Color color = Lerp(GradientAt(sky, at.y), {1, 0.98f, 0.88f}, random.Range({0.5f, 1}) * at.y / 20);
    std::vector<Spot> diamond;
    for (int corner = 0; corner < 4; ++corner) diamond.push_back({at + Painter::Around(at, corner, 4) * size, color});
    painter.Fan(diamond);
  }
  return painter.Finish();
}

Sky::Layer SunDisc(const SkySun& sun) {
  constexpr int kSides = 24;
  const Vec2 center(sun.heading, sun.elevation);
  const Color faint = sun.halo.WithAlpha(sun.halo.a * 0.35f);
  Painter painter;
  painter.Part();
  painter.Ring(center, Vec2(0, 1.9f) * sun.size, sun.crescent ? faint : sun.halo, faint, 12);
  painter.Ring(center, Vec2(1.9f, 3.6f) * sun.size, faint, sun.halo.WithAlpha(0), 12);
  // The steps run from the bottom to the top along one side only, and each quad reaches across to
  // the same points scaled in x. A factor of -1 mirrors them into a full disc; 0.35 keeps the
  // inner edge on the same side and leaves a crescent.
  for (int i = -kSides / 4; i < kSides / 4; ++i) {
    const Vec2 a = Painter::Around(center, i, kSides) * sun.size, b = Painter::Around(center, i + 1, kSides) * sun.size;
    const Vec2 inner(sun.crescent ? 0.35f : -1, 1);
    painter.Fan({{center + a, sun.color},
                 {center + b, sun.color},
                 {center + b * inner, sun.color},
                 {center + a * inner, sun.color}});
  }
  return painter.Finish();
}

// Each cloud is a row of domes on a flat base.
Sky::Layer CloudLayer(const Sky& sky, ScatterRandom& random) {
  constexpr int kArc = 7;
  // Needs sky.clouds to be set, which Layers checks before the call.
  const SkyClouds& clouds = *sky.clouds;
  const int count = std::min(clouds.count, 200);
  Painter painter;
  for (int i = 0; i < count; ++i) {
    painter.Part();
    // Steps of 0.618 set neighbours far apart in elevation: without the random share the first
    // four clouds get 0, 0.618, 0.236 and 0.854.
    const float high = glm::fract(static_cast<float>(i) * 0.618f + random.Value() * 0.2f);
    const Vec2 at(360 * (static_cast<float>(i) + random.Value() * 0.7f) / static_cast<float>(count) - 180,
                  Lerp(clouds.elevation.x, clouds.elevation.y, high));
    const float size = Lerp(clouds.size.x, clouds.size.y, high * 0.6f + random.Value() * 0.4f);
    const float lean = random.Value() < 0.5f ? -1 : 1;
    const Color behind = GradientAt(sky, at.y);
    for (const Vec2& puff : {Vec2(-0.74f, 0.26f), Vec2(0.72f, 0.22f), Vec2(0.32f, 0.38f), Vec2(-0.2f, 0.52f)}) {
      const float radius = puff.y * size * random.Range({0.9f, 1.15f});
      std::vector<Spot> outline;
      for (int step = 0; step <= kArc; ++step) {
        const Vec2 offset = Painter::Around({}, step, 2 * kArc) * radius + Vec2(puff.x * size * lean, 0);
        const Color color = Lerp(clouds.shade, clouds.color, offset.y / (size * 0.4f));
        // The sky is mixed into the colour instead of the cloud being made translucent, so
        // overlapping puffs do not show through each other.
        outline.push_back({at + offset, Lerp(behind, color.WithAlpha(1), clouds.color.a * (0.75f + high))});
      }
      painter.Fan(outline);
    }
  }
  return painter.Finish(true);
}

class RangePainter {
 public:
  RangePainter(const Sky& sky, const Sky::Range& range, ScatterRandom& random)
      : horizon_(sky.horizon), range_(range), random_(random) {}

  Sky::Layer Paint() {
    using enum Sky::Range::Kind;
    // Rounded so that a whole number of shapes closes the circle: a width of 14 gives 25.7, so 26
    // shapes of about 13.8 each.
    const int count = std::clamp(RoundToInt(360 / std::max(range_.width, 0.5f)), 6, 720);
    const float width = 360.0f / static_cast<float>(count);
    for (int i = 0; i < count; ++i) {
      // With 720 shapes this makes 24 parts of 30. Below 24 shapes the division gives 0, which the
      // remainder cannot take, hence at least 1.
      if (i % std::max(1, count / 24) == 0) painter_.Part();
      const float x = width * (static_cast<float>(i) + random_.Signed() * 0.25f) - 180;
      const float height = range_.height * random_.Range({0.5f, 1});
      switch (range_.kind) {
        case Mountains: Mountain(x, width, height); break;
        case Hills: Hill(x, width * 1.1f, height); break;
        case Islands:
          if (random_.Value() < 0.45f) Island(x, width, height);
          break;
        case Trees:
          Tree(x, width, range_.height * (0.75f + 0.15f * std::sin(x * 0.21f) + 0.15f * random_.Signed()));
          break;
        case City: Tower(x, width * random_.Range({0.45f, 0.7f}), height * random_.Range({0.6f, 1})); break;
      }
    }
    return painter_.Finish();
  }

 private:
  // The feet of a range are lost in the haze.
  Spot At(float x, float y, float brightness = 1) const {
    const Color color = range_.color * Color{brightness, brightness, (1 + brightness) / 2};
    // The range's own colour is reached at 60% of its height: for a height of 6 that is at 3.6,
    // with an even mix at 1.8.
    return {{x, y}, Lerp(horizon_, color, y / (range_.height * 0.6f))};
  }

  void Mountain(float x, float width, float height) {
    const Vec2 peak(x, height), left(x - width, 0), right(x + width, 0),
        foot(x + width * random_.Range({-0.1f, 0.4f}), 0);
    const auto face = [&](Vec2 a, Vec2 b, float brightness) {
      painter_.Fan({At(peak.x, peak.y, brightness), At(a.x, a.y), At(b.x, b.y)});
      if (!range_.accent || height < range_.height * 0.7f) return;
      const Color snow = *range_.accent * Color{brightness, brightness, (1 + brightness) / 2};
      // The snow ends in a zigzag: 24% down the outer edge, 20% in the middle and 30% at the
      // ridge. The test for the foot gives both faces the same point on the ridge, so their caps
      // meet there.
      painter_.Fan({{peak, snow},
                    {Lerp(peak, a, a == foot ? 0.3f : 0.24f), snow},
                    {Lerp(peak, (a + b) / 2.0f, 0.2f), snow},
                    {Lerp(peak, b, b == foot ? 0.3f : 0.24f), snow}});
    };
    face(left, foot, 1);
    face(foot, right, 0.86f);
  }

  void Hill(float x, float width, float height) {
    constexpr int kSteps = 8;
    std::vector<Spot> outline{At(x, 0)};
    for (int i = 0; i <= kSteps; ++i) {
      const float t = 2.0f * static_cast<float>(i) / kSteps - 1;
      outline.push_back(At(x + t * width, height * std::cos(t * kPi / 2), 1 - 0.04f * t));
    }
    painter_.Fan(outline);
  }

  void Island(float x, float width, float height) {
    Hill(x, width * 0.4f, height);
    Hill(x + width * 0.3f * random_.Signed(), width * 0.5f, height * 0.45f);
  }

  void Tree(float x, float width, float height) {
    // The crown starts 2.2 half-widths below the top. A half-width of 2 and a height of 5 put it
    // at 0.6; with a height of 4 it would lie below the ground, so it stops at 0 and leaves a
    // triangle.
    const float shoulder = std::max(0.0f, height - width * 2.2f);
    painter_.Fan({At(x, height), At(x + width, shoulder), At(x + width, 0), At(x - width, 0), At(x - width, shoulder)});
  }

  void Tower(float x, float half, float height) {
    const float brightness = random_.Range({0.88f, 1.05f});
    Block(x, half, 0, height, brightness);
    if (random_.Value() < 0.4f) Block(x, half * random_.Range({0.08f, 0.6f}), height, height * 1.15f, brightness);
    if (!range_.accent) return;
    // The loop ends only because a pane is above 0. Paint makes slots at least 0.5 degrees wide,
    // so half is at least 0.225 and a pane 0.036.
    const float pane = half * 0.16f;
    for (float y = height - pane * 3; y > range_.height * 0.25f; y -= pane * 4) {
      const float left = x + half * 0.55f * static_cast<float>(static_cast<int>(random_.Index(3)) - 1) - pane;
      const Color lit = Lerp(At(x, y).color, *range_.accent, y / (range_.height * 0.6f));
      painter_.Fan({{{left, y}, lit},
                    {{left, y + pane * 2}, lit},
                    {{left + pane * 2, y + pane * 2}, lit},
                    {{left + pane * 2, y}, lit}});
    }
  }

  void Block(float x, float half, float bottom, float top, float brightness) {
    painter_.Fan({At(x - half, bottom, brightness), At(x - half, top, brightness), At(x + half, top, brightness),
                  At(x + half, bottom, brightness)});
  }

  Color horizon_;
  const Sky::Range& range_;
  ScatterRandom& random_;
  Painter painter_;
};

}  // namespace

const std::vector<Sky::Layer>& Sky::Layers() const {
  // The first layer is added without condition, so an empty list means not yet built. Later
  // changes to the fields do not rebuild it. Batches of a view point into these meshes, so the
  // list has to stay put while a view is in use.
  if (!layers_.empty()) return layers_;
  ScatterRandom random(static_cast<uint32_t>(seed));
  layers_.push_back(BelowHorizon(*this));
  layers_.push_back(Dome(*this));
  if (stars > 0) layers_.push_back(Stars(*this, random));
  if (sun) layers_.push_back(SunDisc(*sun));
  if (clouds) layers_.push_back(CloudLayer(*this, random));
  for (const Range& range : ranges) layers_.push_back(RangePainter(*this, range, random).Paint());
  return layers_;
}

}  // namespace Engine
