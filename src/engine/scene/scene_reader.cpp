#include "engine/scene/scene_reader.h"

#include <bit>
#include <cctype>
#include <nlohmann/json.hpp>
#include <optional>
#include <unordered_map>

#include "engine/core/app_local.h"
#include "engine/core/place_index.h"
#include "engine/scene/world.h"

namespace Engine {
namespace {

constexpr int kMaxTemplateDepth = 32;
// Each entry of an object's "set" that renames or adds objects has the objects below it found afresh after it, so
// that the work of one object's "set" is at most this many times that of its tree.
constexpr int kMaxReshapingSets = 256;

// An object as the files describe it. A component keeps what each file says apart, so that a complaint names the
// file that is at fault.
struct Blueprint {
  struct Part {
    std::string key;
    const TypeInfo* type;
    std::vector<Data> layers;
    bool removed = false;  // by a later file; one that comes again after that is a new part, at the end
  };

  std::string name, tag;
  bool active = true;
  int layer = 0;
  Vec3 position, rotation, scale{1, 1, 1};
  std::vector<Part> parts;           // in the order in which they were added
  std::vector<size_t> latest;        // for each key that has come, the place in `parts` of its last part
  PlaceIndex<std::string> partKeys;  // of `latest`, by key
  std::vector<Blueprint> children;
};

// The objects of a list of trees, by name, so that the first that a breadth-first search below an object would meet
// is found without the search: of those of the name that lie below it, the shallowest, and of those the first in file
// order. The trees must not change while it is in use.
template <class Node>
class NameIndex {
 public:
  // `childAt(node, i)` gives the child of `node` at `i`, or null past the last.
  template <class ChildAt>
  NameIndex(const std::vector<Node*>& tops, const ChildAt& childAt) {
    std::vector<std::pair<uint32_t, size_t>> stack;  // of places in `nodes_`, and the next child of each
    for (Node* top : tops) {
      Enter(top, 0, static_cast<uint32_t>(nodes_.size()));
      stack.emplace_back(nodes_.size() - 1, 0);
      while (!stack.empty()) {
        const auto [at, next] = stack.back();
        if (Node* child = childAt(*nodes_[at].node, next)) {
          ++stack.back().second;
          Enter(child, nodes_[at].depth + 1, nodes_[at].top);
          stack.emplace_back(nodes_.size() - 1, 0);
        } else {
          nodes_[at].end = static_cast<uint32_t>(nodes_.size());
          stack.pop_back();
        }
      }
    }
    for (std::vector<std::vector<uint32_t>>& levels : shallowest_) {
      for (size_t span = 1; 2 * span <= levels[0].size(); span *= 2) {
        const std::vector<uint32_t>& below = levels.back();
        std::vector<uint32_t> level(below.size() - span);
        for (size_t i = 0; i < level.size(); ++i) level[i] = Shallower(below[i], below[i + span]);
        levels.push_back(std::move(level));
      }
    }
  }

  // What a breadth-first search below `above` meets first of that name, or null.
  Node* Below(const Node& above, std::string_view name) const {
    const size_t group = GroupOf(name);
    if (group == PlaceIndex<std::string_view>::kNone) return nullptr;
    const uint32_t at = placeOf_.at(&above);
    const std::vector<uint32_t>& members = shallowest_[group][0];
    const size_t from = std::upper_bound(members.begin(), members.end(), at) - members.begin();
    const size_t to = std::lower_bound(members.begin(), members.end(), nodes_[at].end) - members.begin();
    return from == to ? nullptr : nodes_[Shallowest(group, from, to)].node;
  }

  // Of all of that name, the shallowest and then the first; or null.
  Node* First(std::string_view name) const {
    const size_t group = GroupOf(name);
    if (group == PlaceIndex<std::string_view>::kNone) return nullptr;
    return nodes_[Shallowest(group, 0, shallowest_[group][0].size())].node;
  }
  // Of all of that name, the first in file order; or null.
  Node* Earliest(std::string_view name) const {
    const size_t group = GroupOf(name);
    return group == PlaceIndex<std::string_view>::kNone ? nullptr : nodes_[shallowest_[group][0][0]].node;
  }
  bool IsTop(const Node& node) const { return nodes_[placeOf_.at(&node)].depth == 0; }
  Node& TopOf(const Node& node) const { return *nodes_[nodes_[placeOf_.at(&node)].top].node; }

 private:
  struct Entry {
    Node* node;
    uint32_t depth, top;  // the place of the top of its tree
    uint32_t end = 0;     // the place after the last below it
  };

  void Enter(Node* node, uint32_t depth, uint32_t top) {
    const auto place = static_cast<uint32_t>(nodes_.size());
    nodes_.push_back({node, depth, top});
    placeOf_.emplace(node, place);
    const auto [group, vacancy] = groups_.Seek(node->name, NameAt());
    if (group != PlaceIndex<std::string_view>::kNone) {
      shallowest_[group][0].push_back(place);
      return;
    }
    shallowest_.push_back({{place}});
    groups_.Add(vacancy, shallowest_.size() - 1);
  }

  auto NameAt() const {
    return [this](size_t group) -> std::string_view { return nodes_[shallowest_[group][0][0]].node->name; };
  }
  size_t GroupOf(std::string_view name) const { return groups_.Find(name, NameAt()); }

  uint32_t Shallower(uint32_t a, uint32_t b) const { return nodes_[b].depth < nodes_[a].depth ? b : a; }
  // Of the members of a group from `from` up to `to`, which is more than `from`.
  uint32_t Shallowest(size_t group, size_t from, size_t to) const {
    const size_t level = std::bit_width(to - from) - 1;
    const std::vector<uint32_t>& spans = shallowest_[group][level];
    return Shallower(spans[from], spans[to - (size_t{1} << level)]);
  }

  std::vector<Entry> nodes_;  // in file order, each tree after the one before
  std::unordered_map<const Node*, uint32_t> placeOf_;
  // For each name, level 0 holds the places of the nodes of that name in file order, and level k the shallowest, and
  // then first, of the 2^k from each.
  std::vector<std::vector<std::vector<uint32_t>>> shallowest_;
  PlaceIndex<std::string_view> groups_;  // of `shallowest_`, by name
};

struct TemplateFiles {
  std::map<std::string, Data> parsed;
};

std::pair<std::string_view, std::string_view> SplitFirst(std::string_view path) {
  const size_t slash = path.find('/');
  if (slash == std::string_view::npos) return {path, {}};
  return {path.substr(0, slash), path.substr(slash + 1)};
}

NameIndex<Blueprint> IndexBelow(Blueprint& top) {
  return NameIndex<Blueprint>(
      {&top}, [](Blueprint& object, size_t i) { return i < object.children.size() ? &object.children[i] : nullptr; });
}

// Each name of the path is looked for below the object that the one before found, breadth first.
Blueprint* FindBelow(Blueprint& top, const NameIndex<Blueprint>& index, std::string_view path) {
  Blueprint* at = &top;
  do {
    const auto [name, rest] = SplitFirst(path);
    at = index.Below(*at, name);
    path = rest;
  } while (at && !path.empty());
  return at;
}

// A template's parameters, found by name through an index made once.
class Parameters {
 public:
  explicit Parameters(Json& values) {
    if (!values.is_object()) return;
    members_ = &values.get_ref<Json::object_t&>();
    index_.Reserve(members_->size());
    for (size_t i = 0; i < members_->size(); ++i) index_.FindOrAdd(NameAt(i), i, NameAt());
  }
  Json* Find(std::string_view name) const {
    const size_t place = members_ ? index_.Find(name, NameAt()) : PlaceIndex<std::string_view>::kNone;
    return place == PlaceIndex<std::string_view>::kNone ? nullptr : &(members_->begin() + place)->second;
  }

 private:
  std::string_view NameAt(size_t i) const { return (members_->begin() + i)->first; }
  std::function<std::string_view(size_t)> NameAt() const {
    return [this](size_t i) { return NameAt(i); };
  }

  Json::object_t* members_ = nullptr;
  PlaceIndex<std::string_view> index_;
};

void Substitute(Json& json, const Parameters& values) {
  if (json.is_structured()) {
    for (Json& member : json) Substitute(member, values);
  } else if (json.is_string() && json.get_ref<const std::string&>().starts_with('$')) {
    if (const Json* value = values.Find(std::string_view(json.get_ref<const std::string&>()).substr(1))) json = *value;
  }
}

Data WithParameters(const Data& file, const Data& given) {
  if (!file["params"] && !given) return file;
  Json values = file["params"] ? file["params"].Raw() : Json::object();
  Parameters parameters(values);
  given.ForEachMember([&](const std::string& name, const Data& value) {
    Json* known = parameters.Find(name);
    if (!known) value.Fail(file.Place() + " has no such parameter");
    *known = value.Raw();
  });
  Json json = file.Raw();
  json.erase("params");
  Substitute(json, parameters);
  return Data(std::move(json), file.Place());
}

void LayComponent(Blueprint& object, const std::string& key, const Data& fields) {
  const auto keyAt = [&](size_t i) -> const std::string& { return object.parts[object.latest[i]].key; };
  const auto [seen, vacancy] = object.partKeys.Seek(key, keyAt);
  if (seen != PlaceIndex<std::string>::kNone && !object.parts[object.latest[seen]].removed) {
    Blueprint::Part& known = object.parts[object.latest[seen]];
    if (fields) {
      known.layers.push_back(fields);
    } else {
      known.removed = true;
      known.layers.clear();
    }
    return;
  }
  const TypeInfo* type = Types::Find(std::string_view(key).substr(0, key.find('#')));
  if (!type || !type->create) fields.Fail("unknown component type");
  if (!fields) return;
  object.parts.push_back({key, type, {fields}});
  if (seen != PlaceIndex<std::string>::kNone) {
    object.latest[seen] = object.parts.size() - 1;
  } else {
    object.latest.push_back(object.parts.size() - 1);
    object.partKeys.Add(vacancy, object.latest.size() - 1);
  }
}

Blueprint ReadBlueprint(const Data& data, const Data& parameters, int depth);

void LayOver(Blueprint& object, const Data& data, int depth) {
  for (const auto& [key, value] : data.Members()) {
    if (!key.empty() && std::isupper(static_cast<unsigned char>(key[0]))) {
      LayComponent(object, key, value);
    } else if (key == "name") {
      object.name = value.Text();
    } else if (key == "tag") {
      object.tag = value.Text();
    } else if (key == "active") {
      object.active = value.Bool();
    } else if (key == "layer") {
      object.layer = ReadLayer(value);
    } else if (key == "position") {
      object.position = value.Vector3();
    } else if (key == "rotation") {
      object.rotation = value.Vector3();
    } else if (key == "scale") {
      object.scale = value.Vector3();
    } else if (key == "children") {
      for (const Data& child : value.Items()) object.children.push_back(ReadBlueprint(child, {}, depth));
    } else if (key != "template" && key != "with" && key != "set") {
      value.Fail("unknown field of an object");
    }
  }
  std::optional<NameIndex<Blueprint>> below;
  int reshaping = 0;
  data["set"].ForEachMember([&](const std::string& path, const Data& changes) {
    if (!below) below.emplace(IndexBelow(object));
    Blueprint* descendant = FindBelow(object, *below, path);
    if (!descendant) changes.Fail("there is no such object below " + object.name);
    if (changes["template"] || changes["with"]) changes.Fail("\"set\" cannot change an object's template");
    const bool reshapes = changes["name"] || changes["children"] || changes["set"];
    if (reshapes && ++reshaping > kMaxReshapingSets) {
      changes.Fail(fmt::format("\"set\" may rename or add objects in at most {} of its entries", kMaxReshapingSets));
    }
    LayOver(*descendant, changes, depth);
    if (reshapes) below.reset();  // the names below, or the places of the objects, may have changed
  });
}

Blueprint ReadTemplate(const Data& path, const Data& parameters, int depth) {
  if (depth > kMaxTemplateDepth) path.Fail("the template contains itself");
  try {
    Data& file = AppLocal<TemplateFiles>().parsed[path.Text()];
    if (!file) file = Assets::ReadData(path.Text());
    Blueprint object = ReadBlueprint(file, parameters, depth + 1);
    if (object.name.empty()) object.name = std::filesystem::path(path.Text()).filename().string();
    return object;
  } catch (const ContentError& failure) {
    if (depth > 2) throw;
    path.Fail(failure.what());
  }
}

Blueprint ReadBlueprint(const Data& written, const Data& parameters, int depth) {
  if (!written.IsRecord()) written.Fail("expected an object in braces");
  const Data data = WithParameters(written, parameters);
  if (data["with"] && !data["template"]) data["with"].Fail("only a template has parameters");
  Blueprint object = data["template"] ? ReadTemplate(data["template"], data["with"], depth) : Blueprint();
  LayOver(object, data, depth);
  return object;
}

Tracked* PartOf(SceneObject& object, const TypeInfo& type) {
  if (type.matches(object)) return &object;
  for (const auto& component : object.Components()) {
    if (type.matches(*component)) return component.get();
  }
  return nullptr;
}

class Builder {
 public:
  std::vector<std::unique_ptr<SceneObject>> Build(const std::vector<Blueprint>& blueprints) {
    for (const Blueprint& blueprint : blueprints) roots_.push_back(Construct(blueprint));
    std::vector<SceneObject*> tops;
    for (const auto& root : roots_) tops.push_back(root.get());
    names_.emplace(tops, [](SceneObject& object, size_t i) {
      return i < static_cast<size_t>(object.ChildCount()) ? &object.Child(static_cast<int>(i)) : nullptr;
    });
    for (const auto& [component, part] : unread_) ReadComponent(*component, *part);
    return std::move(roots_);
  }

 private:
  std::unique_ptr<SceneObject> Construct(const Blueprint& blueprint) {
    auto object = std::make_unique<SceneObject>(blueprint.name);
    object->tag = blueprint.tag;
    object->layer = blueprint.layer;
    object->SetActive(blueprint.active);
    object->SetLocalPosition(blueprint.position);
    object->SetLocalRotation(FromEuler(blueprint.rotation));
    object->SetLocalScale(blueprint.scale);
    for (const Blueprint::Part& part : blueprint.parts) {
      if (part.removed) continue;
      try {
        unread_.emplace_back(&object->Add(*part.type), &part);
      } catch (const std::invalid_argument& failure) {
        part.layers.front().Fail(failure.what());
      }
    }
    for (const Blueprint& child : blueprint.children) World::AddChild(*object, Construct(child));
    return object;
  }

  void ReadComponent(Component& component, const Blueprint::Part& part) {
    SceneObject& object = component.Object();
    Fields fields = Fields::Of(component);
    for (const Field& field : fields.All()) {
      if (field.type->kind != ValueType::Kind::Reference) continue;
      if (SceneObject* namesake = names_->Below(object, field.name)) {
        *static_cast<RefBase*>(field.value) = RefBase(PartOf(*namesake, field.type->target()));
      }
    }

    bool enabled = component.Enabled();
    if (!fields.Find("enabled")) fields("enabled", enabled);
    const auto resolve = [&](const Data& name, const TypeInfo& type) {
      SceneObject* named = Resolve(object, name.Text());
      if (!named) name.Fail(fmt::format("there is no object \"{}\" (for {})", name.Text(), object.HierarchyPath()));
      Tracked* target = PartOf(*named, type);
      if (!target) name.Fail(fmt::format("{} has no {}", named->HierarchyPath(), type.name));
      return target;
    };
    for (const Data& layer : part.layers) ReadFields(fields, layer, resolve);
    component.SetEnabled(enabled);
  }

  SceneObject* Resolve(SceneObject& from, std::string_view path) const {
    auto [name, rest] = SplitFirst(path);
    SceneObject* at = name == "." ? &from : name == ".." ? from.Parent() : Nearest(from, name);
    while (at && !rest.empty()) {
      std::tie(name, rest) = SplitFirst(rest);
      at = name == ".." ? at->Parent() : names_->Below(*at, name);
    }
    return at;
  }

  // The object itself, or what lies below it, or what lies below each of its ancestors in turn; then the first of the
  // roots of that name, then what lies below the first root that has any of it.
  SceneObject* Nearest(SceneObject& from, std::string_view name) const {
    for (SceneObject* scope = &from; scope; scope = scope->Parent()) {
      if (scope->name == name) return scope;
      if (SceneObject* found = names_->Below(*scope, name)) return found;
    }
    if (SceneObject* root = names_->First(name); root && names_->IsTop(*root)) return root;
    SceneObject* earliest = names_->Earliest(name);
    return earliest ? names_->Below(names_->TopOf(*earliest), name) : nullptr;
  }

  std::vector<std::unique_ptr<SceneObject>> roots_;
  std::optional<NameIndex<SceneObject>> names_;  // of the trees as built, before any component is read
  std::vector<std::pair<Component*, const Blueprint::Part*>> unread_;
};

}  // namespace

std::vector<std::unique_ptr<SceneObject>> ReadObjects(const std::vector<Data>& objects) {
  std::vector<Blueprint> blueprints;
  for (const Data& object : objects) blueprints.push_back(ReadBlueprint(object, {}, 0));
  return Builder().Build(blueprints);
}

}  // namespace Engine
