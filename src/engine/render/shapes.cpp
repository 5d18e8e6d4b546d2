/*
 * Turns the numbers given for one shape of a model into a Geometry of points and faces.
 * FindShapeKind looks a key up in a table whose entries name a builder, which takes the shape's
 * main value and the data its options are read from. Shared routines do the bulk of the work:
 * Revolve for round shapes, TaperedBox for boxes, Extruded for flat outlines, ReadPath for tubes
 * and leaves, Sweep for strips and grids. They add points first and then faces by index, since
 * AddFace compares the positions of the points it is given. Corners listed anticlockwise, as seen
 * from the front, decide which way a face looks.
 */
#include "engine/render/shapes.h"

#include <fmt/format.h>

#include <map>
#include <numeric>

namespace Engine {

// Both limits are allowed values. The fallback is returned without a range check: a sphere of 128
// sides with no "rings" gets 79 of them, though a given count may be at most 64.
int ReadCount(const Data& data, int fallback, int min, int max) {
  if (!data) return fallback;
  const int count = data.Int();
  if (count < min || count > max) data.Fail(fmt::format("must be from {} to {}", min, max));
  return count;
}

float ReadNumber(const Data& data, float fallback) { return data ? data.Float() : fallback; }

// Not normalized: its length is twice the area of the face. A quad crosses its two diagonals, so
// it need not be quite flat; for a triangle the second factor is the edge from corner 1 back to
// corner 0. It points to the side from which the corners run anticlockwise.
Vec3 Geometry::NormalOf(const Face& face) const {
  const auto at = [&](int corner) { return points[face.points[corner]].position; };
  return glm::cross(at(2) - at(0), at(face.count == 4 ? 3 : 0) - at(1));
}

namespace {

using Face = Geometry::Face;
// In model units. Points closer than this count as one, and a ring with a smaller radius counts as
// a single point on the axis.
constexpr float kTiny = 1e-5f;
// Clipping the ears of an outline takes time by the cube of its points at worst. The game's own have at most 14, and a
// star at most 128.
constexpr size_t kMaxOutlinePoints = 256;

// Returns the index of the new point, which is what faces refer to. `along` stays at -1 for shapes
// that give their points no place on a gradient.
int AddPoint(Geometry& geometry, Vec3 position, float along = -1) {
  geometry.points.push_back({position, along});
  return static_cast<int>(geometry.points.size()) - 1;
}

// Corners that coincide are dropped, and with them a face that has no area left.
void AddFace(Geometry& geometry, std::initializer_list<int> corners, Face face = {}) {
  // The face passed in carries only colour, band and the like, and uv by corner as listed; its
  // points and count are filled in here.
  face.count = 0;
  const auto same = [&](int a, int b) {
    return glm::distance(geometry.points[a].position, geometry.points[b].position) < kTiny;
  };
  for (size_t i = 0; i < corners.size(); ++i) {
    const int corner = corners.begin()[i];
    // Positions are compared, not indices, so a quad that touches a pole or a tip turns into a
    // triangle. Builders rely on this and list such quads without a special case.
    if (face.count > 0 && same(corner, face.points[face.count - 1])) continue;
    // The uv moves down along with its corner. The count never exceeds i, so no entry is
    // overwritten before it has been read.
    face.uv[face.count] = face.uv[i];
    face.points[face.count++] = corner;
  }
  // The last corner adjoins the first, a pair the loop never compares.
  if (face.count > 1 && same(face.points[0], face.points[face.count - 1])) --face.count;
  if (face.count >= 3) geometry.faces.push_back(face);
}

// For a quad that starts at its bottom left corner.
std::array<Vec2, 4> CornersOf(Vec2 topLeft, Vec2 bottomRight) {
  // The order is bottom left, top left, top right, bottom right, with v growing downwards.
  return {Vec2(topLeft.x, bottomRight.y), topLeft, Vec2(bottomRight.x, topLeft.y), bottomRight};
}

// For a convex shape, whose faces may then be listed in either direction.
void TurnOutwards(Geometry& geometry) {
  // The mean of all the points lies within a convex shape, so a face whose normal points towards
  // it is listed backwards. A face in the same plane as the middle gives zero and keeps its order.
  Vec3 middle;
  for (const auto& point : geometry.points) middle += point.position / static_cast<float>(geometry.points.size());
  for (Face& face : geometry.faces) {
    if (glm::dot(geometry.NormalOf(face), geometry.points[face.points[0]].position - middle) < 0) {
      std::reverse(face.points.begin(), face.points.begin() + face.count);
    }
  }
}

// A row of a profile: numbers, and perhaps a colour after them.
struct Row {
  // Holds at least two numbers when Flat is called and three when Solid is; the minimum passed to
  // ReadRow sees to that.
  std::vector<float> numbers;
  Data color;

  float Or(size_t index, float fallback) const { return index < numbers.size() ? numbers[index] : fallback; }
  Vec2 Flat() const { return {numbers[0], numbers[1]}; }
  Vec3 Solid() const { return {numbers[0], numbers[1], numbers[2]}; }
};

// A text item may stand anywhere in the row and does not count towards min and max. If there are
// several, the last one is kept.
Row ReadRow(const Data& data, size_t min, size_t max) {
  Row row;
  for (const Data& item : data.Items()) {
    if (item.IsText()) {
      row.color = item;
    } else {
      row.numbers.push_back(item.Float());
    }
  }
  if (row.numbers.size() < min || row.numbers.size() > max) {
    data.Fail(min == max ? fmt::format("needs {} numbers", min) : fmt::format("needs {} to {} numbers", min, max));
  }
  return row;
}

std::vector<Row> ReadRows(const Data& data, size_t minRows, size_t min, size_t max) {
  std::vector<Row> rows;
  for (const Data& item : data.Items()) rows.push_back(ReadRow(item, min, max));
  if (rows.size() < minRows) data.Fail(fmt::format("needs at least {} points", minRows));
  return rows;
}

// A row's colour holds from that row on.
std::vector<int> RowColors(Geometry& geometry, const std::vector<Row>& rows) {
  // Gives an index into geometry.colors for each row, or -1 before the first colour. Rows of none,
  // red, none, blue give -1, 0, 0, 1. This needs geometry.colors to be empty at the start, or the
  // first rows would take on an earlier colour.
  std::vector<int> colors;
  for (const Row& row : rows) {
    if (row.color) geometry.colors.push_back(row.color);
    colors.push_back(static_cast<int>(geometry.colors.size()) - 1);
  }
  return colors;
}

// Moves positions only, so anything worked out from them, such as `along`, keeps its value from
// before the scaling.
Geometry Scaled(Geometry geometry, Vec3 scale) {
  for (auto& point : geometry.points) point.position *= scale;
  return geometry;
}

// Turns a profile of (radius, height), listed from the bottom up, about the y axis.
void Revolve(Geometry& geometry, const std::vector<Vec2>& profile, const Data& shape, int usualSides,
             const std::vector<int>& colors = {}) {
  const int sides = ReadCount(shape["sides"], usualSides, 2, 128);
  const float arc = glm::radians(ReadNumber(shape["arc"], 360));
  const bool closed = arc > 2 * kPi - 1e-3f;
  // A closed ring shares its first column with its last side, while an open one needs a column
  // more to end on.
  const int columns = closed ? sides : sides + 1;
  const float step = arc / static_cast<float>(sides);
  // Angles run from +x towards +z. Closed, a side is centred on -z: with 4 sides the corners lie
  // at -45, 45, 135 and 225 degrees, so the square lines up with the axes. Open, the arc is
  // centred on +z: 180 degrees run from 0 to 180.
  const float start = closed ? -kPi / 2 + step / 2 : kPi / 2 - arc / 2;

  std::vector<int> firstOfRing;
  for (const Vec2& ring : profile) {
    firstOfRing.push_back(static_cast<int>(geometry.points.size()));
    // A ring on the axis is one point, which `at` returns for every side.
    for (int i = 0; i < (ring.x < kTiny ? 1 : columns); ++i) {
      const float angle = start + step * static_cast<float>(i);
      AddPoint(geometry, {ring.x * std::cos(angle), ring.y, ring.x * std::sin(angle)});
    }
  }
  const auto at = [&](int ring, int side) {
    return firstOfRing[ring] + (profile[ring].x < kTiny ? 0 : side % columns);
  };
  const int segments = static_cast<int>(profile.size()) - 1;
  for (int ring = 0, band = 0; ring < segments; ++ring) {
    // A level segment that reaches the axis closes an end. Caps do not advance the band, so the
    // walls are numbered without gaps: a plain cylinder has bands 0, 0 and 1 for its bottom, wall
    // and top.
    const bool cap = std::abs(profile[ring].y - profile[ring + 1].y) < kTiny &&
                     std::min(profile[ring].x, profile[ring + 1].x) < kTiny;
    for (int side = 0; side < sides; ++side) {
      const Vec2 cells(sides, segments);
      // v goes from 1 at the first ring to 0 at the last, in equal steps whatever the heights. The
      // shift on a closed shape puts the texture's middle at -z, and so u runs past 1 and has to
      // wrap.
      const Vec2 topLeft = Vec2(side, segments - ring - 1) / cells + Vec2(closed ? 0.5f + 0.5f / cells.x : 0, 0);
      const auto uv = CornersOf(topLeft, topLeft + 1.0f / cells);
      // This order looks outwards for a profile that rises on its outer side. Listed the other
      // way, the shape would face inwards.
      AddFace(geometry, {at(ring, side), at(ring + 1, side), at(ring + 1, side + 1), at(ring, side + 1)},
              {.band = band, .stripe = side, .color = colors.empty() ? -1 : colors[ring], .cap = cap, .uv = uv});
    }
    if (!cap) ++band;
  }
}

Geometry Revolved(const std::vector<Vec2>& profile, const Data& shape, int usualSides) {
  Geometry geometry;
  Revolve(geometry, profile, shape, usualSides);
  return geometry;
}

// Gives segments + 1 points, as both ends are included.
void AddArc(std::vector<Vec2>& profile, Vec2 center, float radius, float from, float to, int segments) {
  for (int i = 0; i <= segments; ++i) {
    const float angle = from + (to - from) * static_cast<float>(i) / static_cast<float>(segments);
    profile.push_back(center + radius * Vec2(std::cos(angle), std::sin(angle)));
  }
}

Geometry TaperedBox(Vec3 size, float bevel, Vec2 taper, Vec2 lean) {
  Geometry geometry;
  const Vec3 half = size * 0.5f;
  // A bevel beyond half the shortest side would push opposite faces through each other.
  bevel = std::clamp(bevel, 0.0f, std::min({half.x, half.y, half.z}));
  // A bevel splits each corner into three points, one on the face across each axis.
  for (int corner = 0; corner < 8; ++corner) {
    // The bits of a corner's number choose its side on x, y and z: corner 5 is +x, -y, +z. Setting
    // one bit with `|` therefore moves along one axis.
    const Vec3 sign(corner & 1 ? 1 : -1, corner & 2 ? 1 : -1, corner & 4 ? 1 : -1);
    for (int axis = 0; axis < 3; ++axis) {
      Vec3 p = sign * (half - bevel);
      p[axis] = sign[axis] * half[axis];
      // Runs from 0 at the bottom to 1 at the top, so taper and lean act in full on the top and
      // not at all on the bottom. A box without height counts as all bottom, which avoids dividing
      // by zero.
      const float height = size.y > 0 ? p.y / size.y + 0.5f : 0;
      const Vec2 across = Vec2(p.x, p.z) * Lerp(Vec2(1), taper, height) + lean * height;
      AddPoint(geometry, {across.x, p.y, across.y});
    }
  }
  // Without a bevel the three points of a corner coincide, and the first serves for all, so that
  // neighbouring faces share their points.
  const auto at = [&](int corner, int axis) { return corner * 3 + (bevel > 0 ? axis : 0); };
  for (int axis = 0; axis < 3; ++axis) {
    const int u = (axis + 1) % 3, v = (axis + 2) % 3;
    for (const int c : {0, 1 << axis}) {
      AddFace(geometry, {at(c, axis), at(c | 1 << u, axis), at(c | 1 << u | 1 << v, axis), at(c | 1 << v, axis)},
              {.cap = axis == 1});
    }
    // The strips along the twelve bevelled edges, each joining the points that one corner pair has
    // on two adjoining faces. Without a bevel these, and the corner triangles below, collapse and
    // AddFace drops them, which leaves the six sides.
    for (const int c : {0, 1 << u, 1 << v, 1 << u | 1 << v}) {
      AddFace(geometry, {at(c, u), at(c | 1 << axis, u), at(c | 1 << axis, v), at(c, v)});
    }
  }
  for (int c = 0; c < 8; ++c) AddFace(geometry, {at(c, 0), at(c, 1), at(c, 2)});
  // The loops above list corners in mixed directions, so this step has to come after all the
  // faces.
  TurnOutwards(geometry);
  return geometry;
}

Geometry Box(const Data& value, const Data& shape) {
  return TaperedBox(value.Vector3(), ReadNumber(shape["bevel"], 0), shape["taper"] ? shape["taper"].Vector2() : Vec2(1),
                    shape["lean"] ? shape["lean"].Vector2() : Vec2());
}

Geometry Wedge(const Data& value, const Data&) {
  const Vec3 size = value.Vector3();
  // The top shrinks to a line along x, and the lean carries it over the +z edge. The +z side
  // stands upright and the slope faces -z.
  return TaperedBox(size, 0, {1, 0}, {0, size.z / 2});
}

// The top keeps its full length in z but has no width in x, which makes a ridge along z.
Geometry Roof(const Data& value, const Data&) { return TaperedBox(value.Vector3(), 0, {0, 1}, {}); }

Geometry Sphere(const Data& value, const Data& shape) {
  const int sides = ReadCount(shape["sides"], 8, 2, 128);
  // "cut" is a height on the unit sphere, below which nothing is built; 0 leaves the upper half.
  // The limit of 0.99 keeps a small dome.
  const float low = std::asin(std::clamp(ReadNumber(shape["cut"], -1), -1.0f, 0.99f));
  // Rings follow the share of the arc that is left: with 8 sides a whole sphere gets 5, and one
  // cut at 0 gets 2.
  const int usualRings = std::max(2, RoundToInt(static_cast<float>(sides) * 0.62f * (0.5f - low / kPi)));
  std::vector<Vec2> profile;
  // A point on the axis level with the cut closes the opening with a flat cap.
  if (shape["cut"]) profile.emplace_back(0, std::sin(low));
  AddArc(profile, {}, 1, low, kPi / 2, ReadCount(shape["rings"], usualRings, 1, 64));
  return Scaled(Revolved(profile, shape, sides), value.Vector3());
}

Geometry Ico(const Data& value, const Data& shape) {
  Geometry geometry;
  AddPoint(geometry, kUp);
  AddPoint(geometry, -kUp);
  for (int i = 0; i < 10; ++i) {
    const float angle = static_cast<float>(i) * kPi / 5;
    // Points 2 to 11 zigzag about the middle, even ones above and odd ones below. That is why i %
    // 2 below picks the pole, 0 for the top and 1 for the bottom, and why i + 2 is the next point
    // at the same height.
    AddPoint(geometry, glm::normalize(Vec3(std::sin(angle), i % 2 ? -0.5f : 0.5f, std::cos(angle))));
  }
  for (int i = 0; i < 10; ++i) {
    AddFace(geometry, {2 + i, 2 + (i + 1) % 10, 2 + (i + 2) % 10});
    AddFace(geometry, {i % 2, 2 + i, 2 + (i + 2) % 10});
  }
  for (int level = ReadCount(shape["detail"], 0, 0, 4); level > 0; --level) {
    // Keyed by the edge with its lower index first, so the two triangles beside an edge share one
    // middle point and no seam opens. Each level makes four triangles of one: 20, 80, 320, up to
    // 5120.
    std::map<std::pair<int, int>, int> middles;
    const auto middle = [&](int a, int b) {
      const auto [place, added] = middles.try_emplace(std::minmax(a, b), static_cast<int>(geometry.points.size()));
      if (added) AddPoint(geometry, glm::normalize(geometry.points[a].position + geometry.points[b].position));
      return place->second;
    };
    // The old faces are taken out first, as AddFace appends to the very list being replaced.
    for (const Face& face : std::exchange(geometry.faces, {})) {
      const int a = face.points[0], b = face.points[1], c = face.points[2];
      const int ab = middle(a, b), bc = middle(b, c), ca = middle(c, a);
      AddFace(geometry, {a, ab, ca});
      AddFace(geometry, {b, bc, ab});
      AddFace(geometry, {c, ca, bc});
      AddFace(geometry, {ab, bc, ca});
    }
  }
  TurnOutwards(geometry);
  return Scaled(std::move(geometry), value.Vector3());
}

Geometry Frustum(float bottom, float top, float height, const Data& shape) {
  const int rings = ReadCount(shape["rings"], 1, 1, 64);
  std::vector<Vec2> profile{{0, -height / 2}};
  for (int i = 0; i <= rings; ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(rings);
    profile.emplace_back(Lerp(bottom, top, t), height * (t - 0.5f));
  }
  // A top that ends in a point needs no cap.
  if (top > kTiny) profile.emplace_back(0, height / 2);
  return Revolved(profile, shape, 7);
}

Geometry Cylinder(const Data& value, const Data& shape) {
  const auto numbers = ReadRow(value, 2, 3).numbers;
  // With (radius, height) the second number from the end is the radius again, so both ends are
  // alike; with (bottom, top, height) it is the top radius.
  return Frustum(numbers[0], numbers[numbers.size() - 2], numbers.back(), shape);
}

Geometry Cone(const Data& value, const Data& shape) {
  const Vec2 size = value.Vector2();
  return Frustum(size.x, 0, size.y, shape);
}

Geometry Capsule(const Data& value, const Data& shape) {
  const Vec2 size = value.Vector2();
  // Half the straight part, as the height includes both domes: radius 0.5 and height 2 give 0.5. A
  // height below twice the radius gives 0, and the result is a sphere of that radius.
  const float shaft = std::max(0.0f, size.y / 2 - size.x);
  const int rings = ReadCount(shape["rings"], 2, 1, 32);
  std::vector<Vec2> profile;
  AddArc(profile, {0, -shaft}, size.x, -kPi / 2, 0, rings);
  AddArc(profile, {0, shaft}, size.x, 0, kPi / 2, rings);
  return Revolved(profile, shape, 8);
}

Geometry Torus(const Data& value, const Data& shape) {
  const Vec2 radii = value.Vector2();
  std::vector<Vec2> profile;
  // Starts and ends on the inner side of the ring and passes the bottom first, so the outer side
  // rises and faces outwards.
  AddArc(profile, {radii.x, 0}, radii.y, -kPi, kPi, ReadCount(shape["rings"], 5, 3, 64));
  return Revolved(profile, shape, 10);
}

Geometry Lathe(const Data& value, const Data& shape) {
  Geometry geometry;
  const auto rows = ReadRows(value, 2, 2, 2);
  std::vector<Vec2> profile;
  for (const Row& row : rows) profile.push_back(row.Flat());
  // RowColors fills geometry.colors, and Revolve paints each segment with the colour of its lower
  // row.
  Revolve(geometry, profile, shape, 8, RowColors(geometry, rows));
  return geometry;
}

// Flat and facing up; a gradient runs from the middle to the rim, where `soft` leaves nothing.
Geometry Round(const Data& value, const Data& shape, const std::vector<Vec2>& profile, int usualSides, bool soft) {
  Geometry geometry = Revolved(profile, shape, usualSides);
  const Vec2 radii = value.Vector2();
  for (auto& point : geometry.points) {
    // The disc still has radius 1 here, so the distance from the middle is the place on the
    // gradient. It must be taken before the scaling below.
    point.along = std::min(1.0f, glm::length(point.position));
    if (soft && point.along > 0.99f) point.alpha = 0;
  }
  // Revolve marks a segment that reaches the axis as a cap, but here it is the surface itself.
  for (Face& face : geometry.faces) face.cap = false;
  return Scaled(std::move(geometry), {radii.x, 1, radii.y});
}

Geometry Disc(const Data& value, const Data& shape) {
  return Round(value, shape, {{1, 0}, {ReadNumber(shape["hole"], 0), 0}}, 10, false);
}

Geometry Glow(const Data& value, const Data& shape) {
  Geometry geometry = Round(value, shape, {{1, 0}, {0.4f, 0}, {0, 0}}, 10, true);
  for (auto& point : geometry.points) {
    // A quarter turn about x that stands the disc upright, facing -z. It is a true rotation, so
    // the corner order still holds.
    point.position = {point.position.x, point.position.z, -point.position.y};
    // With the rim already at 0, this dims the inner ring and leaves the middle alone, for a
    // bright core with a faint halo.
    if (point.along > 0.1f) point.alpha *= 0.4f;
  }
  return geometry;
}

Geometry Quad(const Data& value, const Data&) {
  Geometry geometry;
  const Vec2 half = value.Vector2() * 0.5f;
  for (const Vec2& sign : {Vec2(-1, -1), Vec2(-1, 1), Vec2(1, 1), Vec2(1, -1)}) {
    AddPoint(geometry, {sign.x * half.x, 0, sign.y * half.y}, sign.y > 0 ? 1 : 0);
  }
  AddFace(geometry, {0, 1, 2, 3}, {.uv = CornersOf(Vec2(0), Vec2(1))});
  return geometry;
}

// A square, which the renderer rounds off and fades.
Geometry Shadow(const Data& value, const Data& shape) {
  constexpr float kLift = 0.025f;
  // Doubling makes the value a pair of radii, as for a disc, where a quad takes full width and
  // depth.
  Geometry geometry = Scaled(Quad(value, shape), Vec3(2));
  for (auto& point : geometry.points) point.position.y = kLift;
  // From -1 to 1, so the length of uv is the distance from the middle, 1 at the midpoint of each
  // edge.
  geometry.faces[0].uv = CornersOf(Vec2(-1), Vec2(1));
  return geometry;
}

// Twice the signed area of the triangle on a and b, positive if b lies anticlockwise of a.
float Cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }

// Clips the ears of an anticlockwise outline.
std::vector<std::array<int, 3>> Triangulate(const std::vector<Vec2>& outline, const Data& source) {
  std::vector<int> left(outline.size());
  std::iota(left.begin(), left.end(), 0);
  std::vector<std::array<int, 3>> triangles;
  for (size_t i = 0, misses = 0; left.size() >= 3; i = (i + 1) % left.size()) {
    const std::array ear{left[(i + left.size() - 1) % left.size()], left[i], left[(i + 1) % left.size()]};
    const Vec2 a = outline[ear[0]], b = outline[ear[1]], c = outline[ear[2]];
    const float area = Cross(b - a, c - a);
    // An ear may not hold another remaining point, not even on its edge. Points are told apart by
    // position, so a duplicate of one of the corners does not block.
    const bool blocked = std::ranges::any_of(left, [&](int other) {
      const Vec2 p = outline[other];
      return p != a && p != b && p != c && Cross(b - a, p - a) >= 0 && Cross(c - b, p - b) >= 0 &&
             Cross(a - c, p - c) >= 0;
    });
    // A point in line with its neighbours is dropped without a triangle, since it would have no
    // area.
    const bool straight = std::abs(area) < 1e-9f;
    if (straight || (area > 0 && !blocked)) {
      if (!straight) triangles.push_back(ear);
      left.erase(left.begin() + static_cast<ptrdiff_t>(i));
      // Counts the corners refused in a row. Once it exceeds the number left, a whole round has
      // found no ear and the loop could never end by itself.
      misses = 0;
    } else if (++misses > left.size()) {
      source.Fail("the outline crosses itself");
    }
  }
  return triangles;
}

Geometry Extruded(std::vector<Vec2> outline, const Data& value, const Data& shape) {
  const int count = static_cast<int>(outline.size());
  float area = 0;
  for (int i = 0; i < count; ++i) area += Cross(outline[i], outline[(i + 1) % count]);
  // Triangulate takes only left turns for ears, and `inward` below points left of each edge, so
  // both need an anticlockwise outline.
  if (area < 0) std::ranges::reverse(outline);

  const float half = ReadNumber(shape["depth"], 0) / 2;
  const float bevel = std::min(ReadNumber(shape["bevel"], 0), half);
  // Depth 0.4 with bevel 0.1 gives (0.1, -0.2), (0, -0.1), (0, 0.1), (0.1, 0.2). Without depth the
  // bevel is 0 too and one layer is left.
  std::vector<Vec2> layers{{bevel, -half}};  // inset and z
  if (bevel > 0) layers.insert(layers.end(), {{0, bevel - half}, {0, half - bevel}});
  if (half > 0) layers.emplace_back(bevel, half);

  Geometry geometry;
  for (const Vec2& layer : layers) {
    for (int i = 0; i < count; ++i) {
      const auto inward = [&](int edge) {
        const Vec2 along = outline[(edge + 1) % count] - outline[edge % count];
        return Vec2(-along.y, along.x) / std::max(glm::length(along), kTiny);
      };
      const Vec2 a = inward(i + count - 1), b = inward(i);
      // Dividing the sum of both normals by 1 + their dot product moves both edges in by the same
      // distance. At a square corner that is simply the sum. The lower limit of 0.5 stops a sharp
      // tip from shooting far inwards.
      AddPoint(geometry, Vec3(outline[i] + (a + b) * layer.x / std::max(0.5f, 1 + glm::dot(a, b)), layer.y));
    }
  }
  const int last = (static_cast<int>(layers.size()) - 1) * count;
  for (const auto [a, b, c] : Triangulate(outline, value)) {
    // The layer at the back faces -z, hence the swapped corners. Without depth it is the only
    // face, so the shape then looks towards -z.
    AddFace(geometry, {a, c, b}, {.cap = true});
    if (half > 0) AddFace(geometry, {last + a, last + b, last + c}, {.cap = true});
  }
  for (int first = 0; first < last; first += count) {
    for (int i = 0; i < count; ++i) {
      const int a = first + i, b = first + (i + 1) % count;
      AddFace(geometry, {a, b, b + count, a + count}, {.stripe = i});
    }
  }
  return geometry;
}

Geometry Extrude(const Data& value, const Data& shape) {
  std::vector<Vec2> outline;
  for (const Row& row : ReadRows(value, 3, 2, 2)) outline.push_back(row.Flat());
  // Checked before Extruded, which would otherwise start on the slow clipping.
  if (outline.size() > kMaxOutlinePoints) {
    value.Fail(fmt::format("an outline may have at most {} points, not {}", kMaxOutlinePoints, outline.size()));
  }
  return Extruded(std::move(outline), value, shape);
}

Geometry Star(const Data& value, const Data& shape) {
  const Vec2 radii = value.Vector2();
  const int tips = ReadCount(shape["sides"], 5, 2, 64);
  std::vector<Vec2> outline;
  for (int i = 0; i < 2 * tips; ++i) {
    const float angle = kPi * static_cast<float>(i) / static_cast<float>(tips);
    // Even points take the first radius and odd ones the second, starting straight up. They run
    // clockwise, which Extruded turns round.
    outline.push_back(radii[i % 2] * Vec2(std::sin(angle), std::cos(angle)));
  }
  return Extruded(std::move(outline), value, shape);
}

// One cross-section of a path. `along` goes from 0 to 1 by steps, not by length, while `forward`
// and `side` are unit vectors at right angles.
struct Station {
  Vec3 position;
  float size;
  int color;
  float along;
  Vec3 forward, side;
};

// The points of a tube or leaf, rounded by "curve", each with a frame that twists as little as it can.
std::vector<Station> ReadPath(Geometry& geometry, const Data& value, const Data& shape, float usualSize) {
  const auto rows = ReadRows(value, 2, 3, 4);
  const auto colors = RowColors(geometry, rows);
  const int last = static_cast<int>(rows.size()) - 1, cuts = ReadCount(shape["curve"], 1, 1, 16);
  // Beyond either end the end point is repeated, so the first and last stretch have the four
  // points the curve needs.
  const auto knot = [&](int i) {
    const Row& row = rows[std::clamp(i, 0, last)];
    return Vec4(row.Solid(), row.Or(3, usualSize));
  };
  std::vector<Station> path;
  for (int step = 0; step <= last * cuts; ++step) {
    const int i = step / cuts;
    const float t = static_cast<float>(step % cuts) / static_cast<float>(cuts);
    const Vec4 a = knot(i - 1), b = knot(i), c = knot(i + 1), d = knot(i + 2);
    // A Catmull-Rom curve, which passes through every row at t = 0. With "curve" at 1, t is always
    // 0 and the path stays straight between rows. The size is curved as well and may dip below
    // zero, hence the limit below.
    const Vec4 p = b + 0.5f * t * (c - a + t * (2.0f * a - 5.0f * b + 4.0f * c - d + t * (3.0f * (b - c) + d - a)));
    path.push_back(
        {Vec3(p), std::max(0.0f, p.w), colors[i], static_cast<float>(step) / static_cast<float>(last * cuts)});
  }
  Vec3 side = glm::cross(kUp, path.back().position - path.front().position);
  for (size_t i = 0; i < path.size(); ++i) {
    // From the previous point to the next, so a bend gets the mean direction; at the ends it is
    // the single stretch there. A path that goes out and straight back gives zero in the middle.
    const Vec3 chord = path[std::min(i + 1, path.size() - 1)].position - path[i > 0 ? i - 1 : 0].position;
    if (glm::length(chord) < kTiny) value.Fail("the path stands still or turns back on itself");
    const Vec3 forward = glm::normalize(chord);
    // The previous side, made square to the new direction, keeps the twist small. If it runs along
    // the path, as it may on a vertical one, an axis takes its place. The list holds copies, so
    // changing `side` does not disturb it.
    for (const Vec3& candidate : {side, kRight, kForward}) {
      side = candidate - forward * glm::dot(candidate, forward);
      if (glm::length(side) > 1e-3f) break;
    }
    path[i].forward = forward;
    path[i].side = side = glm::normalize(side);
  }
  return path;
}

Geometry Tube(const Data& value, const Data& shape) {
  Geometry geometry;
  const auto path = ReadPath(geometry, value, shape, ReadNumber(shape["radius"], 0.1f));
  const int sides = ReadCount(shape["sides"], 5, 3, 64), last = static_cast<int>(path.size()) - 1;
  const float flatten = ReadNumber(shape["flatten"], 1);
  for (const Station& station : path) {
    // Only this direction is scaled: "flatten" at 0.5 gives a tube half as thick as it is wide.
    const Vec3 up = glm::cross(station.forward, station.side) * flatten;
    for (int i = 0; i < sides; ++i) {
      const float angle = 2 * kPi * static_cast<float>(i) / static_cast<float>(sides);
      AddPoint(geometry, station.position + station.size * (up * std::cos(angle) - station.side * std::sin(angle)),
               station.along);
    }
  }
  for (int ring = 0; ring < last; ++ring) {
    for (int i = 0; i < sides; ++i) {
      const int a = ring * sides + i, b = ring * sides + (i + 1) % sides;
      AddFace(geometry, {a, b, b + sides, a + sides}, {.band = ring, .stripe = i, .color = path[ring].color});
    }
  }
  // Each end is closed by a fan from the ring's first point, in opposite orders so that both look
  // outwards. A ring of size 0 has no area, and its fan is dropped.
  for (int i = 1, end = last * sides; i + 1 < sides; ++i) {
    AddFace(geometry, {0, i + 1, i}, {.color = path.front().color, .cap = true});
    AddFace(geometry, {end, end + i, end + i + 1}, {.band = last - 1, .color = path.back().color, .cap = true});
  }
  return geometry;
}

Geometry Leaf(const Data& value, const Data& shape) {
  Geometry geometry;
  const auto path = ReadPath(geometry, value, shape, 0);
  const float fold = ReadNumber(shape["fold"], 0);
  // The middle column is needed only as a crease. The edges rise by fold times half the width:
  // width 1 and fold 0.5 lift them 0.25 above the path.
  const int columns = fold != 0 ? 3 : 2;
  for (const Station& station : path) {
    const Vec3 across = station.side * station.size / 2.0f;
    const Vec3 edge = station.position + glm::cross(station.forward, across) * fold;
    AddPoint(geometry, edge - across, station.along);
    if (columns == 3) AddPoint(geometry, station.position, station.along);
    AddPoint(geometry, edge + across, station.along);
  }
  for (int ring = 0; ring + 1 < static_cast<int>(path.size()); ++ring) {
    for (int i = 0; i + 1 < columns; ++i) {
      const int a = ring * columns + i;
      AddFace(geometry, {a, a + columns, a + columns + 1, a + 1},
              {.band = ring, .stripe = i, .color = path[ring].color});
    }
  }
  return geometry;
}

// Sweeps a cross-section of (x, y, looseness) along z. Its two ends take no jitter, so that like strips join.
void Sweep(Geometry& geometry, const std::vector<Vec3>& section, const std::vector<int>& colors, float from,
           float length, int rows) {
  const int columns = static_cast<int>(section.size());
  for (int row = 0; row <= rows; ++row) {
    const float along = static_cast<float>(row) / static_cast<float>(rows);
    for (const Vec3& point : section) {
      AddPoint(geometry, {point.x, point.y, from + length * along});
      // A third number of 0 in the section pins a point throughout, and the first and last rows
      // are pinned whatever it says.
      geometry.points.back().looseness = Vec3(row == 0 || row == rows ? 0 : point.z);
    }
  }
  for (int row = 0; row < rows; ++row) {
    for (int i = 0; i + 1 < columns; ++i) {
      const int a = row * columns + i;
      AddFace(geometry, {a, a + columns, a + columns + 1, a + 1},
              {.band = row, .stripe = i, .color = colors.empty() ? -1 : colors[i]});
    }
  }
}

int CellsIn(float length, const Data& step) {
  // Rounds up, so cells are no longer than the step unless the limit of 256 is met: length 9 with
  // step 4 gives 3. The small subtraction keeps a rounding error from adding a cell to an exact
  // multiple.
  return std::clamp(static_cast<int>(std::ceil(length / std::max(0.05f, ReadNumber(step, 4)) - 1e-3f)), 1, 256);
}

Geometry Strip(const Data& value, const Data& shape) {
  Geometry geometry;
  const auto rows = ReadRows(value, 2, 2, 3);
  std::vector<Vec3> section;
  for (const Row& row : rows) section.emplace_back(row.Flat(), row.Or(2, 1));
  const float length = shape["length"].Float();
  Sweep(geometry, section, RowColors(geometry, rows), 0, length, CellsIn(length, shape["step"]));
  // Sweep's faces look up if the section runs towards +x. One listed towards -x is turned over to
  // face up too.
  if (section.front().x > section.back().x) {
    for (Face& face : geometry.faces) std::reverse(face.points.begin(), face.points.begin() + face.count);
  }
  return geometry;
}

Geometry Grid(const Data& value, const Data& shape) {
  Geometry geometry;
  const Vec2 size = value.Vector2();
  const int columns = CellsIn(size.x, shape["step"]);
  std::vector<Vec3> section;
  for (int i = 0; i <= columns; ++i) {
    section.emplace_back(size.x * (static_cast<float>(i) / static_cast<float>(columns) - 0.5f), 0,
                         i > 0 && i < columns);
  }
  Sweep(geometry, section, {}, -size.y / 2, size.y, CellsIn(size.y, shape["step"]));
  // Replaces the -1 left by Sweep, so a gradient runs across x from 0 to 1.
  for (auto& point : geometry.points) point.along = Clamp01(point.position.x / size.x + 0.5f);
  return geometry;
}

Geometry Triangles(const Data& value, const Data& shape) {
  Geometry geometry;
  for (const Row& row : ReadRows(value, 3, 3, 3)) AddPoint(geometry, row.Solid());
  const int count = static_cast<int>(geometry.points.size());
  if (!shape["faces"]) {
    if (count % 3 != 0) value.Fail("needs three points for each triangle");
    for (int i = 0; i < count; i += 3) AddFace(geometry, {i, i + 1, i + 2});
    return geometry;
  }
  const auto rows = ReadRows(shape["faces"], 1, 3, 4);
  // Colours come from the rows of "faces"; any given with the points are not used.
  const auto colors = RowColors(geometry, rows);
  for (size_t i = 0; i < rows.size(); ++i) {
    const auto corner = [&](size_t n) {
      // Points are counted from 0. A missing fourth corner repeats the first, which AddFace then
      // drops, leaving a triangle.
      const int index = static_cast<int>(rows[i].Or(n, rows[i].numbers[0]));
      if (index < 0 || index >= count) shape["faces"].Fail(fmt::format("there is no point {}", index));
      return index;
    };
    AddFace(geometry, {corner(0), corner(1), corner(2), corner(3)}, {.color = colors[i]});
  }
  return geometry;
}

}  // namespace

const ShapeKind* FindShapeKind(std::string_view key) {
  // Built on the first call and never changed, so the pointer returned stays good until the
  // program ends. An unknown key gives null, which the caller must check.
  static const std::vector<ShapeKind> kinds{
      {"box", Box, {"bevel", "taper", "lean"}},
      {"wedge", Wedge, {}},
      {"roof", Roof, {}},
      {"sphere", Sphere, {"sides", "rings", "arc", "cut"}},
      {"ico", Ico, {"detail"}},
      {"cylinder", Cylinder, {"sides", "rings", "arc"}},
      {"cone", Cone, {"sides", "rings", "arc"}},
      {"capsule", Capsule, {"sides", "rings", "arc"}},
      {"torus", Torus, {"sides", "rings", "arc"}},
      {"lathe", Lathe, {"sides", "arc"}},
      {"disc", Disc, {"sides", "arc", "hole"}},
      {"quad", Quad, {}},
      {"extrude", Extrude, {"depth", "bevel"}},
      {"star", Star, {"sides", "depth", "bevel"}},
      {"tube", Tube, {"radius", "sides", "curve", "flatten"}},
      {"leaf", Leaf, {"curve", "fold"}},
      {"strip", Strip, {"length", "step"}},
      {"grid", Grid, {"step"}},
      {"triangles", Triangles, {"faces"}},
      {"shadow", Shadow, {"core"}},
      {"glow", Glow, {"sides"}},
  };
  const auto found = std::ranges::find(kinds, key, &ShapeKind::key);
  return found == kinds.end() ? nullptr : &*found;
}

}  // namespace Engine
