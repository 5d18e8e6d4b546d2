// A picture tinted by `color` or, without a sprite, a rounded rectangle of that colour.
#pragma once

#include <memory>
#include <optional>

#include "engine/ui/graphic.h"
#include "engine/ui/sprite.h"

namespace Engine {

// Contain shows all of the picture and Cover fills the rectangle, both keeping its proportions.
NAMED_ENUM(ImageMode, Contain, Cover, Stretch, Sliced)
// Which way the shown part grows with `fillAmount`. The round ones start at the top.
NAMED_ENUM(FillDirection, Right, Left, Up, Down, Clockwise, Anticlockwise)

class Image : public Graphic {
 public:
  std::shared_ptr<Sprite> sprite;
  ImageMode mode = ImageMode::Contain;
  Edges slice;  // for Sliced: the rim that does not stretch, in the picture's own units
  float fillAmount = 1;
  bool soft = false;  // a picture without edges, such as a glow, which is rasterised at half the pixels it covers
  FillDirection fillDirection = FillDirection::Right;

  float radius = 0;  // of the corners, also of a picture; a large one makes a pill or a disc
  float border = 0;
  std::optional<Color> borderColor;  // a darker `color` unless set
  float shadow = 0;                  // how far it falls; a picture without a radius casts its own shape

  // The rectangle only. Its tones follow `color`, whose alpha fades all of it.
  std::optional<Color> bottomColor;  // for a gradient
  float gloss = 0;                   // from 0 to 1: a lighter top with a shine
  float lip = 0;                     // a darker lower edge, which a press pushes in
  bool hollow = false;               // only the border

  float Sunk(float press) const { return lip * 0.7f * press; }

  void Paint(Painter& painter, const Rect& rect) override;
  void AddPictures(std::unordered_set<const Sprite*>& pictures) const override {
    if (sprite) pictures.insert(sprite.get());
  }
  Vec2 PreferredSize(float width) override;
  void Describe(Fields& f) override;
  void JoinParts(WidgetParts& parts) override;

 private:
  float Detail(const Painter& painter) const;
  void PaintPicture(Painter& painter, const Rect& rect) const;
  void PaintShape(Painter& painter, Rect rect) const;
};

}  // namespace Engine
