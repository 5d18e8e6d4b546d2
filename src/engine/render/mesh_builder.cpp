// Turns a tree of shapes into a mesh: copies, colours, normals, cuts for the world curve, and parts for culling.
#include <cstring>
#include <span>
#include <string_view>
#include <tuple>
#include <unordered_map>

#include "engine/render/scatter_random.h"
#include "engine/render/shape_list.h"

namespace Engine {
namespace {

constexpr float kSliceLength = 4;       // no face is longer along z, so that the world curve bends it
constexpr float kCreaseCosine = 0.25f;  // smooth shading keeps edges that are sharper
constexpr float kCellLength = 12;
// Four edges make five columns, 0 to 4: an x of -20 falls in 0, 0 in 2 and 7 in 3. An x on an edge
// belongs to the column above it.
constexpr float kCellEdges[] = {-14, -5, 5, 14};  // across
constexpr size_t kFewIndices = 3 * 200;           // not worth more than one draw
constexpr size_t kMaxVertices = 1'000'000;
constexpr int kMaxVisits = 200'000;

struct Corner {
  Vec3 position, normal;
  Vec4 color;
  Vec2 uv;
};

// A convex polygon of at most eight corners; Add does not check. A quad cut by two parallel planes
// has six at most, so slicing stays within that.
struct Polygon {
  std::array<Corner, 8> corners;
  int count = 0;

  void Add(const Corner& corner) { corners[count++] = corner; }
};

struct Shade {
  Vec4 color;
  // Set if the colour came from the replacement palette. AddShape uses it to decide where the
  // material's shine and sweeps apply.
  bool replaced = false;
};

// A link in the chain of palettes from the innermost outwards. Links live on the stack of Visit,
// so they hold only while the node's subtree is being visited.
struct PaletteScope {
  const PaletteScope* outer;
  const ShapeNode* node;
};

// What holds at one place in the tree.
struct Context {
  // Visit takes the context by value, so what a node changes reaches its children but not its
  // siblings. The matrix leads from the node's space to the model's.
  Mat4 matrix;
  const PaletteScope* palettes = nullptr;
  const std::vector<Gradient>* choices = nullptr;
  const Paint* top = nullptr;
  // Fixed where the choices are set, so all shapes below that node pick the same gradient.
  uint32_t choiceSeed = 0;
  uint32_t seed = 0;
  float alpha = 1, emissive = 0, shine = 0, shade = 0;
  Vec3 jitter;
  bool smooth = false, twoSided = false, additive = false;
  float beyond = 0, within = Mesh::kAnyDistance;
  std::optional<Vec3> anchor;  // shared by all that a level of detail shows or hides
};

// The order of the fields is the order of the buckets: passes come out in drawing order, and
// within one pass, buckets with equal distances are neighbours that Finish can join.
struct PartKey {
  Pass pass;
  float beyond, within;
  int row, column;
  auto operator<=>(const PartKey&) const = default;
};

struct Bucket {
  std::vector<uint32_t> indices;
  Bounds bounds;
};

using VertexBytes = std::array<char, sizeof(Mesh::Vertex)>;
// Hashing and comparing raw bytes needs a vertex without padding: 12 for the position, three times
// 4 for the bytes and 8 for the uv make 32.
struct BytesHash {
  size_t operator()(const VertexBytes& bytes) const {
    return std::hash<std::string_view>()({bytes.data(), bytes.size()});
  }
};

uint8_t ToByte(float value) { return static_cast<uint8_t>(Clamp01(value) * 255 + 0.5f); }

Vec3 Normalised(Vec3 v) {
  const float length = glm::length(v);
  // A face without area has no normal; up stands in for it, as dividing by zero would give NaN.
  return length > 1e-12f ? v / length : kUp;
}

// Keeps what lies below z (side -1) or above it (side 1).
Polygon Clip(const Polygon& polygon, float z, float side) {
  Polygon kept;
  for (int i = 0; i < polygon.count; ++i) {
    const Corner &a = polygon.corners[i], &b = polygon.corners[(i + 1) % polygon.count];
    const float da = (a.position.z - z) * side, db = (b.position.z - z) * side;
    if (da >= 0) kept.Add(a);
    // No crossing. A corner right on the plane makes the product 0 and was itself kept above, so
    // it is not added twice.
    if (da * db >= 0) continue;
    // From the lower end, so that the two faces of an edge get the very same point.
    const Corner &low = a.position.z < b.position.z ? a : b, &high = &low == &a ? b : a;
    const float t = (z - low.position.z) / (high.position.z - low.position.z);
    // z is written as given, not interpolated, so the pieces on both sides meet exactly. For ends
    // at 3 and 5 and a cut at 4, t is 0.5.
    kept.Add({Vec3(Vec2(glm::mix(low.position, high.position, t)), z), glm::mix(low.normal, high.normal, t),
              glm::mix(low.color, high.color, t), glm::mix(low.uv, high.uv, t)});
  }
  return kept;
}

class MeshBuilder {
 public:
  explicit MeshBuilder(const Palette& replacements) : replacements_(replacements) {}

  void Place(const ShapeNode& node, const Context& outer) {
    std::vector<Mat4> copies = CopiesOf(node, ScatterRandom(ScatterRandom::Mix(outer.seed, node.seed)));
    const size_t unmirrored = copies.size();
    for (const char axis : node.mirror) {
      // This needs a default matrix to be the identity. The flip comes after the node's pose, so
      // it mirrors across the parent's plane.
      Mat4 flip;
      flip[axis - 'x'][axis - 'x'] = -1;
      // The count is taken first, so each axis doubles the copies once: 3 copies mirrored in x and
      // z become 6, then 12.
      for (size_t i = 0, count = copies.size(); i < count; ++i) copies.push_back(flip * copies[i]);
    }
    for (size_t i = 0; i < copies.size(); ++i) {
      Context context = outer;
      context.matrix = outer.matrix * copies[i];
      // A mirrored copy takes the seed of its original, so both look alike: with 3 originals, copy
      // 7 uses 7 % 3 = 1.
      context.seed =
          ScatterRandom::Mix(ScatterRandom::Mix(outer.seed, node.seed), static_cast<uint32_t>(i % unmirrored));
      Visit(node, context);
    }
  }

  // Joins the buckets into parts and moves the mesh out, so a builder can be used only once.
  Mesh Finish() {
    // Cells pay off only in a large model with many faces.
    size_t total = 0;
    for (const auto& [key, bucket] : buckets_) {
      mesh_.bounds.Add(bucket.bounds);
      total += bucket.indices.size();
    }
    const Vec3 size = mesh_.bounds.Size();
    // Up to 15 units across, the model gets one part for each pass and pair of distances, whatever
    // its cells.
    const bool small = std::max(size.x, size.z) < kCellLength * 1.25f;
    mesh_.indices.reserve(mesh_.indices.size() + total);
    for (const auto& [key, bucket] : buckets_) {
      const bool detailed = key.beyond > 0 || key.within < Mesh::kAnyDistance;
      const Mesh::Part* last = mesh_.parts.empty() ? nullptr : &mesh_.parts.back();
      // In a larger model, buckets join only if it has fewer than 200 triangles in all and they
      // have no distance limits. Limited ones stay apart because their distance is measured from
      // their own cell.
      const bool joins = last && last->pass == key.pass && last->beyond == key.beyond && last->within == key.within &&
                         (small || (!detailed && total < kFewIndices));
      if (!joins) {
        const Vec3 cell(ColumnMiddle(key.column), 0, (static_cast<float>(key.row) + 0.5f) * kCellLength);
        mesh_.parts.push_back({.pass = key.pass,
                               .firstIndex = static_cast<uint32_t>(mesh_.indices.size()),
                               .anchor = small ? mesh_.bounds.Center() : cell,
                               .beyond = key.beyond,
                               .within = key.within});
      }
      mesh_.parts.back().indexCount += static_cast<uint32_t>(bucket.indices.size());
      mesh_.parts.back().bounds.Add(bucket.bounds);
      mesh_.indices.insert(mesh_.indices.end(), bucket.indices.begin(), bucket.indices.end());
    }
    mesh_.vertices.shrink_to_fit();
    return std::move(mesh_);
  }

 private:
  // Column 2 gives 0, column 3 gives 1 * 5 * 1.8 = 9 and column 4 gives 18; the outer two have no
  // far edge to take a middle from.
  static float ColumnMiddle(int column) { return static_cast<float>(column - 2) * kCellEdges[2] * 1.8f; }

  // Lists the node's copies in its parent's space, without mirroring: first the places, scattered
  // or not, then the repeats of all of those. Every draw from random moves the later ones along,
  // so adding or reordering a draw changes the layout of existing models.
  static std::vector<Mat4> CopiesOf(const ShapeNode& node, ScatterRandom random) {
    std::vector<Mat4> copies;
    for (const Vec3& place : node.places) {
      if (!node.scatter) {
        copies.push_back(Compose(place, {}, Vec3(1)) * node.pose);
        continue;
      }
      const auto& scatter = *node.scatter;
      for (int i = 0; i < scatter.count; ++i) {
        // One copy in each slice, and golden-ratio steps across, leave neither clumps nor holes.
        const float along = (static_cast<float>(i) + 0.15f + 0.7f * random.Value()) / static_cast<float>(scatter.count);
        const float across = glm::fract(static_cast<float>(i + node.seed % 64) * 0.618f + 0.35f * random.Value());
        // The even slices run along the longer side of the area.
        const Vec2 spot = scatter.area.x > scatter.area.z ? Vec2(along, across) : Vec2(across, along);
        Vec3 offset = scatter.area * (Vec3(spot.x, random.Value(), spot.y) - 0.5f);
        if (scatter.ring) {
          // The root leans towards the outer radius, where the circle is longer, so that the
          // copies do not crowd at the inner one.
          offset += AngleAxis(360 * along, kUp) * kForward * Lerp(scatter.ring->x, scatter.ring->y, std::sqrt(across));
        }
        const Vec3 turn = random.InCube() * Vec3(scatter.tilt, scatter.yaw / 2, scatter.tilt);
        copies.push_back(Compose(place + offset, FromEuler(turn), Vec3(random.Range(scatter.size))) * node.pose);
      }
    }
    for (const auto& repeat : node.repeats) {
      // Each repeat multiplies what the ones before it made: 3 copies repeated 4 times are 12.
      // Step 0 changes nothing, so the originals are among them.
      const std::vector<Mat4> before = std::exchange(copies, {});
      // Checked before the copies are made, so that a huge count fails instead of filling the
      // memory.
      if (before.size() * static_cast<size_t>(repeat.count) > kMaxVisits) node.source.Fail("too many copies");
      for (int i = 0; i < repeat.count; ++i) {
        const auto n = static_cast<float>(i);
        // Position and turn are both multiples of n and do not build on the previous copy, so
        // copies at the origin stay on a straight line even while they turn.
        const Mat4 step = Compose(repeat.step * n, FromEuler(repeat.rotation * n), Vec3(1));
        const Mat4 growth = Compose({}, {}, Vec3(std::pow(repeat.scale, n)));
        // Growth on the right scales a copy about its own origin and leaves its distance from the
        // others alone. With a scale of 0.9, copy 2 has 0.81 of the size.
        for (const Mat4& copy : before) copies.push_back(step * copy * growth);
      }
    }
    return copies;
  }

  void Visit(const ShapeNode& node, Context context) {
    // The vertices are counted on entry, so the shape of one last node may still go past the
    // limit.
    if (++visits_ > kMaxVisits || mesh_.vertices.size() > kMaxVertices) node.source.Fail("the model is too large");
    const PaletteScope scope{context.palettes, &node};
    // A file's root is linked even with an empty palette, because Resolve needs it as the border
    // between files.
    if (node.isFile || !node.palette.empty()) context.palettes = &scope;
    const Look& look = node.look;
    if (look.choices) {
      context.choices = &*look.choices;
      context.choiceSeed = ScatterRandom::Mix(context.seed, 99);
      // New choices drop a top colour inherited from outside. The node's own top is read after
      // this, so it survives.
      context.top = nullptr;
    }
    if (look.top) context.top = &*look.top;
    // A value set here replaces the inherited one and does not multiply it: 0.5 inside 0.5 is
    // still 0.5.
    context.alpha = look.alpha.value_or(context.alpha);
    context.emissive = look.emissive.value_or(context.emissive);
    context.shine = look.shine.value_or(context.shine);
    context.shade = look.shade.value_or(context.shade);
    context.jitter = look.jitter.value_or(context.jitter);
    context.smooth = look.smooth.value_or(context.smooth);
    context.twoSided = look.twoSided.value_or(context.twoSided);
    context.additive = look.additive.value_or(context.additive);
    if (node.beyond > 0 || node.within < Mesh::kAnyDistance) {
      // Ranges narrow on the way down: 10 to 50 around 20 to 80 leaves 20 to 50. The innermost
      // node with limits gives the anchor.
      context.beyond = std::max(context.beyond, node.beyond);
      context.within = std::min(context.within, node.within);
      context.anchor = Vec3(context.matrix[3]);
    }

    if (!node.geometry.faces.empty()) AddShape(node, context);
    // Kept aside because the loop overwrites context.seed for each child, while the pick must be
    // the same in every round.
    const uint32_t seed = context.seed;
    for (size_t i = 0; i < node.children.size(); ++i) {
      if (node.picksOne && i != ScatterRandom::Mix(seed, 7) % node.children.size()) continue;
      context.seed = ScatterRandom::Mix(seed, static_cast<uint32_t>(i));
      Place(*node.children[i], context);
    }
  }

  // Within a file the innermost palette holds. Those around an "include", but for its file's own, hold over that.
  Shade Resolve(const Paint& paint, const PaletteScope* scope, int depth = 0) const {
    Shade shade{{paint.color.r, paint.color.g, paint.color.b, paint.color.a}};
    // A replacement from outside wins over every palette in the tree.
    if (const auto replacement = replacements_.find(paint.name); replacement != replacements_.end()) {
      const Color color = replacement->second;
      shade = {{color.r, color.g, color.b, color.a}, true};
    } else if (!paint.name.empty()) {
      const PaletteScope* found = nullptr;
      bool ownFile = true, foundInFile = false;
      for (; scope; scope = scope->outer) {
        const bool isFile = scope->node->isFile;
        // In each file the first palette found counts, and one from a file further out overrides
        // it. The root palette of such an outer file only fills a gap: if an included file says
        // green, a node around the include can make it red, but the including file's root cannot.
        if (!foundInFile && (ownFile || !isFile || !found) && scope->node->palette.contains(paint.name)) {
          found = scope;
          foundInFile = true;
        }
        if (isFile) ownFile = foundInFile = false;
      }
      // The depth limit ends palettes whose names lead back to each other, such as a to b to a.
      if (!found || depth > 8) paint.source.Fail("the palette has no colour \"" + paint.name + "\"");
      const Paint& entry = found->node->palette.at(paint.name);
      // An entry that names itself means the same name further out, so the search goes on beyond
      // its palette; otherwise it would find itself again.
      shade = Resolve(entry, entry.name == paint.name ? found->outer : found, depth + 1);
    }
    // Applied at every level, so brightnesses multiply: 0.5 on an entry of 0.8 gives 0.4. The
    // alpha stays.
    shade.color *= Vec4(Vec3(paint.brightness), 1);
    return shade;
  }

  std::vector<Shade> Resolve(std::span<const Paint> paints, const Context& context) const {
    std::vector<Shade> shades;
    for (const Paint& paint : paints) shades.push_back(Resolve(paint, context.palettes));
    return shades;
  }

  // Copies the shape into model space. Jitter comes before the matrix, so it is measured in the
  // node's own units and grows with its scale.
  static Geometry Placed(const ShapeNode& node, const Context& context) {
    Geometry geometry{node.geometry.points, {}};
    const bool jitters = context.jitter != Vec3() && !node.shadowCore;
    for (auto& point : geometry.points) {
      if (jitters) {
        // By place, so that points which coincide stay together.
        uint32_t seed = context.seed;
        for (int axis = 0; axis < 3; ++axis) {
          seed = ScatterRandom::Mix(seed, static_cast<uint32_t>(std::lround(point.position[axis] * 997)));
        }
        point.position += ScatterRandom(seed).InCube() * context.jitter * point.looseness;
      }
      point.position = Vec3(context.matrix * Vec4(point.position, 1));
    }
    for (const auto& face : node.geometry.faces) {
      const auto [a, b, c, d] = face.points;
      Geometry::Face first = face, second = face;
      first.count = second.count = 3;
      second.points = {a, c, d};
      second.uv = {face.uv[0], face.uv[2], face.uv[3]};
      // Flat shading has one normal for a face, so a quad folded by more than about 1.8 degrees is
      // split along a-c into two triangles with a normal each.
      const bool bent = face.count == 4 && !context.smooth &&
                        glm::dot(Normalised(geometry.NormalOf(first)), Normalised(geometry.NormalOf(second))) < 0.9995f;
      if (bent) {
        geometry.faces.insert(geometry.faces.end(), {first, second});
      } else {
        geometry.faces.push_back(face);
      }
    }
    return geometry;
  }

  void AddShape(const ShapeNode& node, const Context& context) {
    const Geometry geometry = Placed(node, context);
    // An odd number of flips turns the winding round. The normals are negated here and the corners
    // reversed below, so that front faces stay in front.
    const bool mirrored = glm::determinant(Mat3(context.matrix)) < 0;
    std::vector<Vec3> normals;
    std::vector<std::vector<size_t>> facesAt(context.smooth ? geometry.points.size() : 0);
    bool sliced = false;
    Bounds bounds;
    for (const auto& face : geometry.faces) {
      Bounds extent;
      for (int i = 0; i < face.count; ++i) {
        extent.Add(geometry.points[face.points[i]].position);
        // normals.size() is the index of this face only because its normal is added after the
        // loop.
        if (context.smooth) facesAt[face.points[i]].push_back(normals.size());
      }
      // One face longer than 6 units has the whole shape sliced, so that neighbouring faces are
      // cut at the same planes and no gaps open where the world curves.
      sliced |= extent.Size().z > kSliceLength * 1.5f;
      bounds.Add(extent);
      normals.push_back(Normalised(geometry.NormalOf(face) * (mirrored ? -1.0f : 1.0f)));
    }
    const bool large = std::max(bounds.Size().x, bounds.Size().z) > kCellLength;
    // A shape up to 12 units wide lies in one cell as a whole. In a wider one each piece goes by
    // its own middle.
    const std::optional<Vec3> anchor =
        large ? std::nullopt : std::optional(context.anchor.value_or(Vec3(context.matrix[3])));

    // The modulo needs at least one gradient in the choices. Without choices the shape is white.
    auto gradient = context.choices ? Resolve((*context.choices)[context.choiceSeed % context.choices->size()], context)
                                    : std::vector{Shade{Vec4(1)}};
    const auto segments = Resolve(node.segmentPaints, context), bands = Resolve(node.bands, context),
               stripes = Resolve(node.stripes, context);
    const Shade top = context.top ? Resolve(*context.top, context.palettes) : Shade{};
    const Shade caps = node.caps ? Resolve(*node.caps, context.palettes) : Shade{};
    ScatterRandom random(context.seed);
    // Vertices are shared only within a shape, which keeps the table small.
    shared_.clear();

    for (size_t f = 0; f < geometry.faces.size(); ++f) {
      const auto& face = geometry.faces[f];
      // Later lines win: caps over top, then bands, stripes and last the gradient. A face with a
      // segment colour ignores stripes and bands, but not top or caps.
      std::span<const Shade> stops = gradient;
      if (face.color >= 0) stops = {&segments[face.color], 1};
      if (!stripes.empty() && face.color < 0) stops = {&stripes[face.stripe % stripes.size()], 1};
      if (!bands.empty() && face.color < 0) stops = {&bands[face.band % bands.size()], 1};
      if (context.top && normals[f].y > 0.7f) stops = {&top, 1};
      if (node.caps && face.cap) stops = {&caps, 1};
      const float brightness = 1 + random.Signed() * context.shade;

      Polygon polygon;
      for (int i = 0; i < face.count; ++i) {
        const auto& point = geometry.points[face.points[i]];
        const float stop = point.along * static_cast<float>(stops.size() - 1);
        // With 3 stops, 0.75 along is 1.5: halfway between stops 1 and 2. At the very end both
        // indices are held at the last stop.
        const size_t below = std::min(static_cast<size_t>(stop), stops.size() - 1);
        const Vec4 color = glm::mix(stops[below].color, stops[std::min(below + 1, stops.size() - 1)].color,
                                    stop - static_cast<float>(below));
        Vec3 normal = context.smooth ? Vec3() : normals[f];
        if (context.smooth) {
          for (const size_t other : facesAt[face.points[i]]) {
            // Sums the normals of the faces at this point that lie within about 75 degrees of this
            // one, itself included, so sharper edges stay hard.
            if (glm::dot(normals[other], normals[f]) > kCreaseCosine) normal += normals[other];
          }
        }
        polygon.Add({point.position, Normalised(normal), color * Vec4(Vec3(brightness), point.alpha * context.alpha),
                     face.uv[i]});
      }
      // Without replacements everything counts as skin. The first stop decides for the whole
      // gradient.
      const Surface surface{&context, node.shadowCore, stops.front().replaced || replacements_.empty(), sliced, anchor};
      if (mirrored) std::reverse(polygon.corners.begin(), polygon.corners.begin() + polygon.count);
      AddFace(polygon, surface);
      if (!context.twoSided || node.shadowCore) continue;
      // The back is the same face with reversed corners and opposite normals. Shadows get none, as
      // they would darken the ground twice.
      std::reverse(polygon.corners.begin(), polygon.corners.begin() + polygon.count);
      for (Corner& corner : polygon.corners) corner.normal = -corner.normal;
      AddFace(polygon, surface);
    }
  }

  struct Surface {
    const Context* context;
    std::optional<float> shadow;
    bool skin, sliced;
    std::optional<Vec3> anchor;
  };

  // Takes the polygon by value because slicing eats it up from low z to high. The pass is settled
  // before that, so all slices of a face share it.
  void AddFace(Polygon polygon, const Surface& surface) {
    Bounds bounds;
    bool blended = surface.context->additive;
    for (int i = 0; i < polygon.count; ++i) {
      bounds.Add(polygon.corners[i].position);
      blended |= polygon.corners[i].color.a < 0.999f;
    }
    const Pass pass = surface.shadow ? Pass::Shadow : blended ? Pass::Blended : Pass::Solid;
    if (surface.sliced) {
      if (bounds.Size().z > 1000 * kSliceLength) throw ContentError("a model has a face that is kilometres long");
      // Planes lie at multiples of 4 in the model: a face from z 3 to 13 is cut at 4, 8 and 12.
      // The margins skip a plane within 0.004 of either end, which would leave a sliver.
      for (float cut = std::floor(bounds.min.z / kSliceLength + 1.001f); cut * kSliceLength < bounds.max.z - 0.004f;
           ++cut) {
        Store(Clip(polygon, cut * kSliceLength, -1), surface, pass);
        polygon = Clip(polygon, cut * kSliceLength, 1);
      }
    }
    Store(polygon, surface, pass);
  }

  void Store(const Polygon& polygon, const Surface& surface, Pass pass) {
    const Context& context = *surface.context;
    Bounds bounds;
    std::array<uint32_t, 8> indices{};
    for (int i = 0; i < polygon.count; ++i) {
      const Corner& corner = polygon.corners[i];
      // The fourth byte of the normal is never written and stays zero from this initialiser, as
      // comparing by bytes requires.
      Mesh::Vertex vertex{.position = corner.position,
                          .emissive = ToByte(context.emissive),
                          .skin = ToByte(surface.skin),
                          .shine = ToByte(surface.shadow.value_or(context.shine)),
                          .additive = ToByte(context.additive && !surface.shadow),
                          .uv = corner.uv};
      for (int axis = 0; axis < 3; ++axis) vertex.normal[axis] = static_cast<int8_t>(corner.normal[axis] * 127);
      for (int channel = 0; channel < 4; ++channel) vertex.color[channel] = ToByte(corner.color[channel]);
      // A corner that another face of the shape already has, the same in every byte, is drawn once for both: the
      // slices of a long face, and the triangles of a flat outline, are mostly such corners.
      VertexBytes bytes;
      std::memcpy(bytes.data(), &vertex, sizeof vertex);
      indices[i] = shared_.try_emplace(bytes, static_cast<uint32_t>(mesh_.vertices.size())).first->second;
      // A new vertex was given the current size as its index, so equality means it is not stored
      // yet. Known ones have a lower index.
      if (indices[i] == mesh_.vertices.size()) mesh_.vertices.push_back(vertex);
      mesh_.shines |= vertex.shine > 0 && !surface.shadow;
      bounds.Add(corner.position);
    }
    // Clipping can leave fewer than three corners, which make no triangle.
    if (polygon.count < 3) return;

    const Vec3 anchor = surface.anchor.value_or(bounds.Center());
    const auto column = std::ranges::upper_bound(kCellEdges, anchor.x) - std::begin(kCellEdges);
    // Floor, not truncation, so that rows below zero are as long as the others: z of -1 is row -1.
    Bucket& bucket = buckets_[{pass, context.beyond, context.within,
                               static_cast<int>(std::floor(anchor.z / kCellLength)), static_cast<int>(column)}];
    bucket.bounds.Add(bounds);
    // A fan from corner 0, which needs a convex polygon: five corners give 0-1-2, 0-2-3 and 0-3-4.
    for (int i = 1; i + 1 < polygon.count; ++i) {
      bucket.indices.insert(bucket.indices.end(), {indices[0], indices[i], indices[i + 1]});
    }
  }

  // Only borrowed, so the palette must outlive the builder.
  const Palette& replacements_;
  Mesh mesh_;
  // Has to be an ordered map: Finish walks it to lay out the parts.
  std::map<PartKey, Bucket> buckets_;
  std::unordered_map<VertexBytes, uint32_t, BytesHash> shared_;  // the vertices of the shape in hand
  int visits_ = 0;
};

}  // namespace

Mesh BuildMesh(const ShapeNode& root, const Palette& replacements) {
  MeshBuilder builder(replacements);
  // The root starts from a default context with seed 0, so all variation comes from the seeds in
  // the tree.
  builder.Place(root, {});
  return builder.Finish();
}

}  // namespace Engine
