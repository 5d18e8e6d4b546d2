#include "engine/scene/scene_reader.h"

#include <cctype>
#include <nlohmann/json.hpp>

#include "engine/core/app_local.h"
#include "engine/scene/world.h"

namespace Engine {
namespace {

constexpr int kMaxTemplateDepth = 32;

// An object as the files describe it. A component keeps what each file says apart, so that a complaint names the
// file that is at fault.
struct Blueprint {
  struct Part {
    std::string key;
    const TypeInfo* type;
    std::vector<Data> layers;
  };

  std::string name, tag;
  bool active = true;
  int layer = 0;
  Vec3 position, rotation, scale{1, 1, 1};
  std::vector<Part> parts;
  std::vector<Blueprint> children;
};

struct TemplateFiles {
  std::map<std::string, Data> parsed;
};

std::pair<std::string_view, std::string_view> SplitFirst(std::string_view path) {
  const size_t slash = path.find('/');
  if (slash == std::string_view::npos) return {path, {}};
  return {path.substr(0, slash), path.substr(slash + 1)};
}

Blueprint* FindBelow(Blueprint& top, std::string_view path) {
  const auto [name, rest] = SplitFirst(path);
  std::vector<Blueprint*> queue{&top};
  for (size_t next = 0; next < queue.size(); ++next) {
    for (Blueprint& child : queue[next]->children) {
      if (child.name == name) return rest.empty() ? &child : FindBelow(child, rest);
      queue.push_back(&child);
    }
  }
  return nullptr;
}

void Substitute(Json& json, const Json& values) {
  if (json.is_structured()) {
    for (Json& member : json) Substitute(member, values);
  } else if (json.is_string() && json.get_ref<const std::string&>().starts_with('$')) {
    const auto value = values.find(json.get_ref<const std::string&>().substr(1));
    if (value != values.end()) json = *value;
  }
}

Data WithParameters(const Data& file, const Data& given) {
  if (!file["params"] && !given) return file;
  Json values = file["params"] ? file["params"].Raw() : Json::object();
  for (const auto& [name, value] : given.Members()) {
    if (!values.contains(name)) value.Fail(file.Place() + " has no such parameter");
    values[name] = value.Raw();
  }
  Json json = file.Raw();
  json.erase("params");
  Substitute(json, values);
  return Data(std::move(json), file.Place());
}

void LayComponent(Blueprint& object, const std::string& key, const Data& fields) {
  const auto known = std::find_if(object.parts.begin(), object.parts.end(), [&](auto& p) { return p.key == key; });
  if (known != object.parts.end()) {
    if (fields) {
      known->layers.push_back(fields);
    } else {
      object.parts.erase(known);
    }
    return;
  }
  const TypeInfo* type = Types::Find(std::string_view(key).substr(0, key.find('#')));
  if (!type || !type->create) fields.Fail("unknown component type");
  if (fields) object.parts.push_back({key, type, {fields}});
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
  for (const auto& [path, changes] : data["set"].Members()) {
    Blueprint* descendant = FindBelow(object, path);
    if (!descendant) changes.Fail("there is no such object below " + object.name);
    if (changes["template"] || changes["with"]) changes.Fail("\"set\" cannot change an object's template");
    LayOver(*descendant, changes, depth);
  }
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
      if (SceneObject* namesake = object.FindDescendant(field.name)) {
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
      at = name == ".." ? at->Parent() : at->FindDescendant(name);
    }
    return at;
  }

  SceneObject* Nearest(SceneObject& from, std::string_view name) const {
    for (SceneObject* scope = &from; scope; scope = scope->Parent()) {
      if (scope->name == name) return scope;
      if (SceneObject* found = scope->FindDescendant(name)) return found;
    }
    for (const auto& root : roots_) {
      if (root->name == name) return root.get();
    }
    for (const auto& root : roots_) {
      if (SceneObject* found = root->FindDescendant(name)) return found;
    }
    return nullptr;
  }

  std::vector<std::unique_ptr<SceneObject>> roots_;
  std::vector<std::pair<Component*, const Blueprint::Part*>> unread_;
};

}  // namespace

std::vector<std::unique_ptr<SceneObject>> ReadObjects(const std::vector<Data>& objects) {
  std::vector<Blueprint> blueprints;
  for (const Data& object : objects) blueprints.push_back(ReadBlueprint(object, {}, 0));
  return Builder().Build(blueprints);
}

}  // namespace Engine
