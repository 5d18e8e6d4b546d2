// What a sky material draws around the camera, behind everything. Angles are degrees; elevation 0 is where the ground
// ends, however far the world curve has lowered that. The file form is in docs/rendering.md.
#pragma once

#include <optional>
#include <vector>

#include "engine/assets/assets.h"
#include "engine/render/atmosphere.h"
#include "engine/render/mesh.h"

namespace Engine {

struct SkySun {
  float heading = 10, elevation = 20, size = 3;
  Color color{1, 0.98f, 0.85f};
  Color halo{1, 0.95f, 0.75f, 0.6f};
  bool crescent = false;
  void Describe(Fields& f);
};

struct SkyClouds {
  int count = 20;
  Color color, shade{0.82f, 0.9f, 1};
  Vec2 elevation{12, 30}, size{3, 6};
  float speed = 0.3f;
  void Describe(Fields& f);
};

class Sky : public Asset {
 public:
  static constexpr float kMiddle = 0.35f;  // where the middle colour lies between the horizon and the zenith colour

  struct Range {
    NAMED_MEMBER_ENUM(Kind, Mountains, Hills, Trees, City, Islands)
    Kind kind = Kind::Hills;
    Color color;
    std::optional<Color> accent;  // snow, or lit windows
    float height = 6, width = 14;
    void Describe(Fields& f);
  };
  // Drawn in order. Its mesh lies about a cylinder of radius 1.
  struct Layer {
    Mesh mesh;
    bool drifts = false;
    // Of the one colour that the horizon takes: a camera that clears fills it by clearing, not by drawing it.
    bool belowHorizon = false;
  };

  Color horizon{0.8f, 0.93f, 1}, zenith{0.2f, 0.55f, 0.95f};
  std::optional<Color> middle;
  float height = 35;  // where the zenith colour is reached
  int seed = 1;
  int stars = 0;
  std::optional<SkySun> sun;
  std::optional<SkyClouds> clouds;
  std::vector<Range> ranges;  // from far to near
  std::optional<Light> light;

  Color Middle() const { return middle.value_or(Lerp(horizon, zenith, 0.5f)); }
  float ZenithSlope() const { return std::tan(glm::radians(std::clamp(height, 1.0f, 80.0f))); }
  const std::vector<Layer>& Layers() const;  // built on first use

  void Describe(Fields& f) override;

 private:
  mutable std::vector<Layer> layers_;
};

}  // namespace Engine
