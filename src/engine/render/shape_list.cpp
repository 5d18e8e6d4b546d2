/*
 * Reads a model's data into a tree of ShapeNodes, from which BuildMesh makes the mesh. ReadNode
 * calls itself for nested shapes: it checks the keys, then reads look, palette, geometry, children
 * and placement, in an order the later steps count on. Included files come in as the finished
 * trees of other models. Malformed input is reported through Fail on the piece of data at fault,
 * and the code after such a call relies on it not returning.
 */
#include "engine/render/shape_list.h"

#include <charconv>

#include "engine/render/model.h"

namespace Engine {

Paint Paint::Read(const Data& data) {
  // "leaf*1.2" becomes the name "leaf" with brightness 1.2. A text that starts with "#" becomes a
  // colour, and its name is cleared.
  Paint paint{.name = data.Text(), .source = data};
  if (const size_t star = paint.name.find('*'); star != std::string::npos) {
    const char* end = paint.name.data() + paint.name.size();
    // from_chars skips no leading space and stops at the first character that doesn't belong to a
    // number, so comparing ptr with the end rejects "leaf*1.2x".
    const auto read = std::from_chars(paint.name.data() + star + 1, end, paint.brightness);
    if (read.ec != std::errc() || read.ptr != end) data.Fail("a number must follow the \"*\"");
    paint.name.resize(star);
  }
  if (paint.name.starts_with('#') || paint.name.empty()) {
    const auto color = Color::Parse(paint.name);
    if (!color) data.Fail("this is no colour");
    paint.color = *color;
    paint.name.clear();
  }
  return paint;
}

namespace {

// Limits the count of one repeat or one scatter; each is checked by itself.
constexpr int kMaxCopies = 2000;
// ReadNode rejects a key that is missing from these lists and from the options of the shape's
// kind, so a newly read key must be added to one of them.
constexpr std::string_view kCommonKeys[] = {"at",     "on",       "rot",    "scale",    "repeat",  "scatter",
                                            "mirror", "seed",     "within", "beyond",   "palette", "color",
                                            "colors", "top",      "alpha",  "shine",    "shade",   "jitter",
                                            "smooth", "emissive", "name",   "twoSided", "additive"};
constexpr std::string_view kShapeKeys[] = {"omit", "caps", "bands", "stripes"};
constexpr std::string_view kGroupKeys[] = {"shapes", "pick", "include"};

bool Among(const auto& keys, std::string_view key) { return std::ranges::find(keys, key) != std::end(keys); }

std::vector<Data> OneOrMany(const Data& data) {
  // Lets a file write a single value without a list around it. Absent data gives no items, which
  // callers treat as nothing given.
  if (!data) return {};
  return data.IsList() ? data.Items() : std::vector{data};
}

std::vector<Paint> ReadPaints(const Data& data) {
  std::vector<Paint> paints;
  for (const Data& item : OneOrMany(data)) paints.push_back(Paint::Read(item));
  // An absent key is fine and gives no paints, but an empty list is an error.
  if (data && paints.empty()) data.Fail("needs a colour");
  return paints;
}

void ReadPalette(const Data& data, std::map<std::string, Paint>& palette) {
  for (const Data& item : OneOrMany(data)) {
    const Data record = item.IsText() ? Assets::ReadData(item.Text()) : item;
    // Later entries win, so a list can name a palette file first and then an object that replaces
    // some of its colours.
    for (const auto& [name, value] : record.Members()) palette.insert_or_assign(name, Paint::Read(value));
  }
}

Look ReadLook(const Data& data) {
  Look look;
  if (data["color"]) look.choices = {ReadPaints(data["color"])};
  // The whole of "color" is one choice, and each item of "colors" adds another. A "color" of "a"
  // with "colors" of ["b", ["c", "d"]] gives three choices, the last with two paints.
  for (const Data& choice : data["colors"].Items()) {
    if (!look.choices) look.choices.emplace();
    look.choices->push_back(ReadPaints(choice));
  }
  if (data["top"]) look.top = Paint::Read(data["top"]);
  if (data["jitter"]) look.jitter = data["jitter"].Vector3();
  const auto amount = [&](std::string_view key, std::optional<float>& value) {
    // A plain true counts as 1 and false as 0. An absent key leaves the value unset, so ReadShape
    // can still fill in a default.
    if (const Data given = data[key]) value = given.IsBool() ? static_cast<float>(given.Bool()) : given.Float();
  };
  amount("alpha", look.alpha);
  amount("emissive", look.emissive);
  amount("shine", look.shine);
  amount("shade", look.shade);
  if (data["smooth"]) look.smooth = data["smooth"].Bool();
  if (data["twoSided"]) look.twoSided = data["twoSided"].Bool();
  if (data["additive"]) look.additive = data["additive"].Bool();
  return look;
}

Vec3 VectorOr(const Data& data, Vec3 fallback) { return data ? data.Vector3() : fallback; }

ShapeNode::Scatter ReadScatter(const Data& data) {
  data.AllowOnly({"count", "area", "ring", "size", "yaw", "tilt"});
  ShapeNode::Scatter scatter{.count = ReadCount(data["count"], 1, 0, kMaxCopies)};
  if (const Data area = data["area"]) {
    // Two numbers are x and z on the ground, so [4, 6] becomes (4, 0, 6); three are taken as x, y
    // and z.
    const bool solid = area.IsList() && area.Items().size() == 3;
    scatter.area = solid ? area.Vector3() : Vec3(area.Vector2().x, 0, area.Vector2().y);
  }
  if (data["ring"]) scatter.ring = data["ring"].Vector2();
  if (data["size"]) scatter.size = data["size"].Vector2();
  scatter.yaw = ReadNumber(data["yaw"], scatter.yaw);
  scatter.tilt = ReadNumber(data["tilt"], 0);
  return scatter;
}

void ReadPlacement(ShapeNode& node, const Data& data) {
  // The pose holds only turn and scale. Positions are kept apart in places, as one shape can stand
  // in several.
  node.pose = Compose({}, FromEuler(VectorOr(data["rot"], {})), VectorOr(data["scale"], Vec3(1)));
  if (data["at"] && data["on"]) data.Fail("has both \"at\" and \"on\"");
  // No place given means one default place, [1, 0, 0] means one, and [[0, 0, 0], [1, 0, 0]] means
  // two.
  if (const Data place = data["on"] ? data["on"] : data["at"]; !place) {
    node.places.emplace_back();
  } else if (const auto items = place.Items(); !items.empty() && items.front().IsList()) {
    for (const Data& item : items) node.places.push_back(item.Vector3());
  } else {
    node.places.push_back(place.Vector3());
  }
  // "on" lifts the shape until its lowest point, after turn and scale, is at height 0: a lowest
  // point of -0.5 raises the pose by 0.5. A group has no points of its own, so there "on" works
  // like "at".
  if (data["on"] && !node.geometry.points.empty()) {
    Bounds posed;
    for (const auto& point : node.geometry.points) posed.Add(Vec3(node.pose * Vec4(point.position, 1)));
    node.pose[3].y = -posed.min.y;
  }

  for (const Data& repeat : OneOrMany(data["repeat"])) {
    repeat.AllowOnly({"count", "step", "rot", "scale"});
    ShapeNode::Repeat read{ReadCount(repeat["count"], 2, 0, kMaxCopies), VectorOr(repeat["step"], {}),
                           VectorOr(repeat["rot"], {}), ReadNumber(repeat["scale"], 1)};
    // Copies with neither step nor turn are spread round a full circle: 6 copies are 60 degrees
    // apart. The max avoids dividing by a count of 0.
    if (!repeat["step"] && !repeat["rot"]) read.rotation.y = 360.0f / static_cast<float>(std::max(1, read.count));
    node.repeats.push_back(read);
  }
  if (data["scatter"]) node.scatter = ReadScatter(data["scatter"]);
  if (data["mirror"]) node.mirror = data["mirror"].Text();
  if (node.mirror.size() > 3 || node.mirror.find_first_not_of("xyz") != std::string::npos) {
    data["mirror"].Fail("must be made of x, y and z");
  }
  if (data["seed"]) node.seed = static_cast<uint32_t>(data["seed"].Int());
  node.beyond = ReadNumber(data["beyond"], node.beyond);
  node.within = ReadNumber(data["within"], node.within);
}

void OmitFaces(Geometry& geometry, const Data& data) {
  std::string text = data.Text();
  std::erase(text, ' ');
  // With the spaces gone, signs and axes come in pairs. After an odd length, text[i + 1] reads the
  // string's closing null character, which fails the axis test.
  for (size_t i = 0; i < text.size(); i += 2) {
    const char sign = text[i], axis = text[i + 1];
    if ((sign != '+' && sign != '-') || axis < 'x' || axis > 'z') data.Fail("must list sides like \"-y +z\"");
    std::erase_if(geometry.faces, [&](const Geometry::Face& face) {
      const Vec3 normal = geometry.NormalOf(face);
      // The normal needn't have length 1, as its own length scales the limit. Faces within about
      // 41 degrees of the named side go; the points stay, so the bounds taken from them don't
      // change.
      return normal[axis - 'x'] * (sign == '+' ? 1.0f : -1.0f) > 0.75f * glm::length(normal);
    });
  }
}

void ReadShape(ShapeNode& node, const ShapeKind& kind, const Data& data) {
  Geometry& geometry = node.geometry = kind.make(data[kind.key], data);
  if (data["omit"]) OmitFaces(geometry, data["omit"]);
  Bounds bounds;
  for (const auto& point : geometry.points) bounds.Add(point.position);
  for (auto& point : geometry.points) {
    // A negative value marks a point whose maker set none. It gets its share of the height: 0 at
    // the bottom, 1 at the top.
    if (point.along < 0) point.along = InverseLerp(bounds.min.y, bounds.max.y, point.position.y);
  }
  for (const Data& color : geometry.colors) node.segmentPaints.push_back(Paint::Read(color));
  node.bands = ReadPaints(data["bands"]);
  node.stripes = ReadPaints(data["stripes"]);
  if (data["caps"]) node.caps = Paint::Read(data["caps"]);

  Look& look = node.look;
  // value_or fills in only what the data left open, so a "glow" with "twoSided": false stays
  // one-sided. The emissive of 1 for "glow" and "shadow" replaces any given value.
  if (kind.key == "leaf") look.twoSided = look.twoSided.value_or(true);
  if (kind.key == "glow") {
    look.twoSided = look.twoSided.value_or(true);
    look.additive = look.additive.value_or(true);
    look.emissive = 1;
  }
  if (kind.key == "shadow") {
    node.shadowCore = std::clamp(ReadNumber(data["core"], 0.3f), 0.0f, 0.95f);
    if (!look.choices) look.choices = {{Paint{.color = {0.03f, 0.05f, 0.14f}}}};
    look.alpha = look.alpha.value_or(0.38f);
    look.emissive = 1;
  }
}

std::shared_ptr<const ShapeNode> ReadIncluded(const Data& path) {
  // The tree is shared, not copied. If the included model is read again, it gets a new tree, and
  // this one keeps the old.
  return std::static_pointer_cast<Model>(Assets::Read(path, TypeOf<Model>()))->Shapes();
}

std::shared_ptr<ShapeNode> ReadNode(const Data& data) {
  const ShapeKind* kind = nullptr;
  int subjects = 0;
  const auto members = data.Members();
  for (const auto& [key, value] : members) {
    const ShapeKind* named = FindShapeKind(key);
    if (named) kind = named;
    if (named || Among(kGroupKeys, key)) ++subjects;
  }
  // {"ico": 1, "shapes": []} has two subjects and fails, and so does a node with none.
  if (subjects != 1) data.Fail("needs exactly one kind of shape, or \"shapes\", \"pick\" or \"include\"");
  // This takes a second pass because the kind decides which keys are allowed, and it may stand
  // after them in the file.
  for (const auto& [key, value] : members) {
    const bool own =
        kind ? key == kind->key || Among(kind->options, key) || Among(kShapeKeys, key) : Among(kGroupKeys, key);
    if (!own && !Among(kCommonKeys, key)) {
      value.Fail("a " + std::string(kind ? kind->key : "group") + " has no \"" + key + "\"");
    }
  }

  auto node = std::make_shared<ShapeNode>();
  node->source = data;
  node->look = ReadLook(data);
  ReadPalette(data["palette"], node->palette);
  // Must follow ReadLook, whose result it completes with the defaults of the kind.
  if (kind) ReadShape(*node, *kind, data);
  node->picksOne = static_cast<bool>(data["pick"]);
  for (const Data& child : data[node->picksOne ? "pick" : "shapes"].Items()) {
    // A text among the children is the path of a model to include.
    node->children.push_back(child.IsText() ? ReadIncluded(child) : ReadNode(child));
  }
  if (data["include"]) node->children.push_back(ReadIncluded(data["include"]));
  // Comes after ReadShape, as "on" measures the points of the finished geometry.
  ReadPlacement(*node, data);
  return node;
}

}  // namespace

// The top level is a node like any other, so a file can consist of a single shape with its look
// and placement.
std::shared_ptr<const ShapeNode> ReadShapeList(const Data& model) {
  auto root = ReadNode(model);
  // A file that is only another one recoloured hands its palette on, as any "include" does.
  root->isFile = !model["include"];
  return root;
}

}  // namespace Engine
