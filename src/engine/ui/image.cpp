/*
 * Draws either a tinted sprite or a rounded box with a shadow, lip, gloss and border, all through
 * a Painter. Paint turns away empty cases, limits the painter to a sector for a round fill, and
 * then picks the picture or the shape. Straight fills instead cut the rectangle that is drawn.
 * Both ways paint from back to front, so the order of the draw calls is the order of the layers.
 * Press state and level of detail come from the painter, so it must already have begun the widget.
 */
#include "engine/ui/image.h"

#include "engine/ui/painter.h"

namespace Engine {
namespace {

constexpr Color kShadow{0.06f, 0.05f, 0.2f, 0.38f};

// Shadows lean to violet and keep their saturation; plain black would look muddy.
Color Darker(Color color, float amount) {
  // At full amount a channel of 0.5 becomes 0.5 * 0.5 * 0.3 = 0.075 plus its floor: 0.125 in red
  // but 0.215 in blue. The unequal floors give the lean to violet.
  const auto channel = [amount](float value, float floor) { return Lerp(value, value * value * 0.3f + floor, amount); };
  return {channel(color.r, 0.05f), channel(color.g, 0.03f), channel(color.b, 0.14f), color.a};
}

Color Lighter(Color color, float amount) { return Lerp(color, Color{1, 1, 0.9f, color.a}, amount); }

Rect Inset(const Rect& rect, float by) { return {rect.min + by, rect.max - by}; }

// Takes the missing share off the side the fill grows towards: Right at 0.25 of a width of 200
// moves max.x back by 150. Round directions match no case and return the whole rectangle.
Rect FilledPart(Rect rect, FillDirection direction, float amount) {
  const Vec2 missing = rect.Size() * (1 - amount);
  if (direction == FillDirection::Right) rect.max.x -= missing.x;
  if (direction == FillDirection::Left) rect.min.x += missing.x;
  if (direction == FillDirection::Up) rect.max.y -= missing.y;
  if (direction == FillDirection::Down) rect.min.y += missing.y;
  return rect;
}

// As convex pieces of at most half a turn.
std::vector<std::vector<Painter::Line>> Sector(Vec2 center, bool clockwise, float amount) {
  // Turns are counted clockwise from the top: 0 points up and 0.25 points right.
  const auto ray = [&](float turns) { return Vec2(std::sin(turns * 2 * kPi), std::cos(turns * 2 * kPi)); };
  const float start = clockwise ? 0 : 1 - amount, middle = start + amount / 2;
  // A piece is what lies to the left of both its lines, which can describe a wedge of half a turn
  // at most, hence the split at the middle. For a clockwise 0.5 the pieces are the upper right and
  // lower right quarters.
  return {{{center, -ray(start)}, {center, ray(middle)}}, {{center, -ray(middle)}, {center, ray(start + amount)}}};
}

// Relies on the two round directions being the last in the enum.
bool IsRound(FillDirection direction) { return direction >= FillDirection::Clockwise; }

}  // namespace

// Takes the first empty slot. When all are taken, the graphic is not entered.
void Graphic::JoinParts(WidgetParts& parts) {
  const auto free = std::ranges::find(parts.graphics, nullptr);
  if (free != parts.graphics.end()) *free = this;
}

void Image::Paint(Painter& painter, const Rect& rect) {
  // Written as a negation so that a NaN amount is turned away too.
  if (!(fillAmount > 0) || rect.Empty()) return;
  if (fillAmount < 1 && IsRound(fillDirection)) {
    painter.ShowOnly(Sector(rect.Center(), fillDirection == FillDirection::Clockwise, fillAmount));
  }
  if (sprite) {
    PaintPicture(painter, rect);
  } else {
    PaintShape(painter, FilledPart(rect, fillDirection, Clamp01(fillAmount)));
  }
}

float Image::Detail(const Painter& painter) const { return soft ? painter.SoftDetail() : painter.Detail(); }

void Image::PaintPicture(Painter& painter, const Rect& rect) const {
  if (mode == ImageMode::Sliced) {
    const Vec2 natural = sprite->Size(), low(slice.left, slice.bottom), high(slice.right, slice.top);
    const Region region = painter.Cache().Picture(*sprite, natural * Detail(painter));
    // Rims that are together larger than the rectangle shrink in proportion: 40 + 40 in a width of
    // 60 gives 0.75, so 30 each and an empty middle, which the loop skips. The floor of 1 avoids
    // dividing by zero when there is no rim.
    const Vec2 squeeze = glm::min(rect.Size() / glm::max(low + high, 1.0f), 1.0f);
    const Vec2 from[] = {{}, low, natural - high, natural};
    const Vec2 to[] = {rect.min, rect.min + low * squeeze, rect.max - high * squeeze, rect.max};
    for (int i = 0; i < 9; ++i) {
      const int x = i % 3, y = i / 3;
      const Rect source{{from[x].x, from[y].y}, {from[x + 1].x, from[y + 1].y}};
      const Rect cell{{to[x].x, to[y].y}, {to[x + 1].x, to[y + 1].y}};
      if (source.Empty() || cell.Empty()) continue;
      // Finds where the whole picture would lie for this source cell to land on its target. If 40
      // to 60 of a 100 wide picture must cover 40 to 160, the stretch is 6 and the picture spans
      // -200 to 400, of which the cell is shown.
      const Vec2 stretch = cell.Size() / source.Size(), corner = cell.min - source.min * stretch;
      painter.Draw(region, {corner, corner + natural * stretch}, cell, color);
    }
    // Sliced ends here, so radius, border, shadow and a straight fill do not affect it.
    return;
  }

  Rect picture = rect;
  if (mode != ImageMode::Stretch) {
    // A 100 by 50 sprite in a 200 by 200 rectangle has scales 2 and 4: Contain takes 2 and gives
    // 200 by 100, Cover takes 4 and gives 400 by 200.
    const Vec2 scale = rect.Size() / sprite->Size();
    const Vec2 half =
        sprite->Size() / 2.0f * (mode == ImageMode::Cover ? std::max(scale.x, scale.y) : std::min(scale.x, scale.y));
    picture = {rect.Center() - half, rect.Center() + half};
  }
  picture = painter.Snap(picture);
  // Cover crops to the rectangle. The intersection matters because the two are rounded to pixels
  // separately, and the frame must not reach past the picture.
  const Rect frame = mode == ImageMode::Cover ? painter.Snap(rect).Intersection(picture) : picture;
  const Rect seen = frame.Intersection(painter.Visible());
  if (seen.Empty()) return;

  // The part in sight as fractions of the picture, with y turned over to count from the top: if
  // the lowest quarter shows, y runs from 0.75 to 1.
  const Vec2 a = (seen.min - picture.min) / picture.Size(), b = (seen.max - picture.min) / picture.Size();
  const Rect needed = Rect{{a.x, 1 - b.y}, {b.x, 1 - a.y}}.Intersection({Vec2(0), Vec2(1)});
  const Vec2 drop(0, shadow);
  const Color dark = kShadow.WithAlpha(kShadow.a * color.a);
  // With rounded corners the shadow is a blurred box, whose middle is left out because the picture
  // covers it.
  if (shadow > 0 && radius > 0)
    painter.Draw({frame.min - drop, frame.max - drop}, {radius + shadow / 2, dark, dark, 0, shadow, true});
  const Region region = painter.Cache().Picture(*sprite, picture.Size() * Detail(painter), needed);
  // The picture ends under the middle of the border, and its corner radius shrinks by the same
  // half border so that both curves share a centre.
  const Rect part = FilledPart(Inset(frame, border / 2), fillDirection, Clamp01(fillAmount));
  if (shadow > 0 && radius <= 0) {
    painter.Draw(region, {picture.min - drop, picture.max - drop}, {part.min - drop, part.max - drop},
                 dark.WithAlpha(dark.a * 1.7f));
  }
  painter.Draw(region, picture, part, color, radius - border / 2);
  if (border > 0) {
    // An unset border is white on a picture; the darker tone of `color` applies to shapes.
    const Color tone = borderColor.value_or(Color::White()) * Color::White().WithAlpha(color.a);
    painter.Draw(frame, {radius, tone, tone, border});
  }
}

void Image::PaintShape(Painter& painter, Rect rect) const {
  // A press lowers the top edge by `sunk` and shortens the lip by as much, so the face moves down
  // at the same height. With a lip of 10 fully pressed, the top falls by 7 and 3 of the lip
  // remains.
  const float sunk = Sunk(painter.Press());
  rect.max.y -= sunk;
  rect = painter.Snap(rect);
  const float corner = std::min({radius, rect.Size().x / 2, rect.Size().y / 2});
  const Color fade = Color::White().WithAlpha(color.a);
  const Color base = bottomColor ? *bottomColor * fade : color;

  if (shadow > 0) {
    const Vec2 drop(0, shadow);
    const Color tone = kShadow * fade;
    // Under an opaque face the middle of the shadow would not be seen, so it is skipped then.
    painter.Draw({rect.min - drop, rect.max - drop}, {corner + shadow / 2, tone, tone, 0, shadow, base.a >= 1});
  }
  if (!hollow) {
    // The face reaches under the border, so that no seam shows between them.
    Rect face = Inset(rect, border / 2);
    const float faceCorner = std::max(corner - border / 2, 0.0f);
    if (lip > 0) {
      const Color tone = Darker(base, 0.42f);
      const float edge = lip - sunk + border / 2;
      // The strip goes on two corner radii above the lip, so that its tone shows behind the
      // rounded lower corners of the face, which is drawn over it.
      painter.Draw({face.min, {face.max.x, std::min(face.min.y + edge + 2 * faceCorner + 2, face.max.y)}},
                   {faceCorner, tone, tone});
      face.min.y += edge;
    }
    painter.Draw(face, {faceCorner, Lighter(color, 0.3f * gloss), base});
    if (gloss > 0) {
      // The height is capped so that the shine stops growing on tall panels. A face 100 high with
      // corners of 50 and no border gets a shine from 6 to 48 below its top, 6 + 20 * 0.75 = 21 in
      // from each side.
      const float height = std::min(face.Size().y, 220.0f), inset = border / 2 + height * 0.06f;
      const float side = inset + std::max(faceCorner - height * 0.3f, 0.0f) * 0.75f;
      const Rect shine{{face.min.x + side, face.max.y - height * 0.48f}, {face.max.x - side, face.max.y - inset}};
      painter.Draw(shine, {faceCorner - inset * 0.8f, fade * Color{1, 1, 1, 0.42f * gloss},
                           fade * Color{1, 1, 1, 0.06f * gloss}});
    }
  }
  if (border > 0) {
    const Color tone = borderColor ? *borderColor * fade : hollow ? color : Darker(base, 0.85f);
    painter.Draw(rect, {corner, tone, tone, border});
  }
}

// Keeps the proportions: a 200 by 100 sprite asked for a width of 400 answers 400 by 200.
Vec2 Image::PreferredSize(float width) {
  if (!sprite) return {};
  return width > 0 ? sprite->Size() * (width / sprite->Size().x) : sprite->Size();
}

void Image::Describe(Fields& f) {
  Graphic::Describe(f);
  f("sprite", sprite);
  f("mode", mode);
  f("slice", slice);
  f("fillAmount", fillAmount);
  f("fillDirection", fillDirection);
  f("soft", soft);
  f("radius", radius);
  f("border", border);
  f("borderColor", borderColor);
  f("shadow", shadow);
  f("bottomColor", bottomColor);
  f("gloss", gloss);
  f("lip", lip);
  f("hollow", hollow);
}

void Image::JoinParts(WidgetParts& parts) {
  Graphic::JoinParts(parts);
  // The first image to join stays the object's image.
  if (!parts.image) parts.image = this;
}

}  // namespace Engine
