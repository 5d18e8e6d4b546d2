/*
 * Moves values between JSON and C++ objects whose types are known only at run time. ReadValue,
 * WriteValue and ForEachReference each take an untyped pointer with the ValueType that describes
 * it, and call themselves again for the elements of containers and the fields of records. A record
 * is asked for its fields anew on each visit, and these point straight into it, so reading writes
 * in place. Beside this stands a process-wide table of types by name, filled by Types::Register.
 */
#include "engine/core/fields.h"

#include <fmt/format.h>

#include <cstring>
#include <nlohmann/json.hpp>

#include "engine/assets/assets.h"
#include "engine/core/log.h"

namespace Engine {
namespace {

using Kind = ValueType::Kind;

std::map<std::string_view, const TypeInfo*>& Registered() {
  // Made on first use, so a registration that runs during static initialisation finds it ready.
  // The keys view the names inside each TypeInfo, which must therefore outlive the table.
  static std::map<std::string_view, const TypeInfo*> types;
  return types;
}

template <class T>
T& As(void* value) {
  // Nothing checks the cast: the caller must have matched T to the kind of the value.
  return *static_cast<T*>(value);
}

// A Ref<T> is a RefBase and nothing more.
RefBase& AsReference(void* value) { return As<RefBase>(value); }

Fields FieldsOf(void* record, const ValueType& type) {
  Fields fields;
  type.describe(record, fields);
  return fields;
}

template <class Items>
std::string NamesOf(const Items& items) {
  std::string names;
  for (const auto& item : items) names += fmt::format("{}{}", names.empty() ? "" : ", ", item.name);
  return names.empty() ? "none" : names;
}

// A name that is none of the members may come from outside, and be megabytes long.
constexpr size_t kQuotedNameBytes = 64;

int ReadEnum(const EnumTable& table, const Data& data) {
  // WriteValue gives an enum as its number, so a number is taken back as it is; a name goes
  // through the table.
  if (data.IsNumber()) return data.Int();
  const std::string name = data.Text();
  const auto member = table.ValueOf(name);
  if (!member)
    data.Fail(fmt::format("\"{}\" is not one of {}", Log::Quote(name, kQuotedNameBytes), NamesOf(table.members)));
  return *member;
}

void ReadList(void* list, const ValueType& type, const Data& data, const ReferenceResolver& resolve) {
  const std::vector<Data> items = data.Items();
  // Resetting before resizing makes every element start from its default, so members that the data
  // leaves out don't keep values from the old list.
  type.reset(list);
  type.resize(list, items.size());
  size_t next = 0;
  type.forEach(list, [&](const auto&, void* element) { ReadValue(element, type.element(), items[next++], resolve); });
}

// The map is not cleared first: entries that the data doesn't name stay, and an entry already
// there is read over in place. Insert gives null just for enum keys, so the enum table is there
// when the complaint needs it.
void ReadMap(void* map, const ValueType& type, const Data& data, const ReferenceResolver& resolve) {
  for (const auto& [key, member] : data.Members()) {
    void* element = type.insert(map, key);
    if (!element) member.Fail("the key is not one of " + NamesOf(type.enumTable().members));
    ReadValue(element, type.element(), member, resolve);
  }
}

}  // namespace

std::string_view Detail::TypeNameIn(std::string_view signature) {
  std::string_view name = signature.substr(signature.find("T = ") + 4);
  name = name.substr(0, name.find_first_of("];"));
  // Looks for the last scope before any template argument: "[T = Engine::Box<Engine::Coin>]" gives
  // "Box<Engine::Coin>". Without a '<' the search starts from the end of the name. The result is a
  // view into the signature.
  const size_t scope = name.rfind("::", name.find('<'));
  return scope == std::string_view::npos ? name : name.substr(scope + 2);
}

void Types::Register(const TypeInfo& type) {
  // emplace keeps an entry that is already there, so comparing addresses lets the same type
  // through again and catches another one of that name.
  if (Registered().emplace(type.name, &type).first->second != &type) {
    throw std::logic_error(fmt::format("two types are named {}", type.name));
  }
}

const TypeInfo* Types::Find(std::string_view name) {
  const auto found = Registered().find(name);
  return found == Registered().end() ? nullptr : found->second;
}

std::vector<const TypeInfo*> Types::All() {
  std::vector<const TypeInfo*> all;
  for (const auto& [name, type] : Registered()) all.push_back(type);
  return all;
}

Field& Fields::Add(std::string_view name, void* value, const ValueType& type) {
  if (fields_.empty()) fields_.reserve(8);
  // The reference lasts until a later Add makes the vector grow, so use it at once.
  return fields_.emplace_back(Field{name, value, &type, std::nullopt});
}

const Field* Fields::Find(std::string_view name) const {
  for (const Field& field : fields_) {
    if (field.name == name) return &field;
  }
  return nullptr;
}

void ReadValue(void* value, const ValueType& type, const Data& data, const ReferenceResolver& resolve) {
  if (!data) return type.reset(value);
  switch (type.kind) {
    case Kind::Bool: As<bool>(value) = data.Bool(); break;
    case Kind::Int: As<int>(value) = data.Int(); break;
    case Kind::Int64: As<int64_t>(value) = data.Int64(); break;
    case Kind::Float: As<float>(value) = data.Float(); break;
    case Kind::Double: As<double>(value) = data.Double(); break;
    case Kind::Text: As<std::string>(value) = data.Text(); break;
    case Kind::Vec2: As<Vec2>(value) = data.Vector2(); break;
    case Kind::Vec3: As<Vec3>(value) = data.Vector3(); break;
    case Kind::Vec4: As<Vec4>(value) = data.Vector4(); break;
    case Kind::Quat: As<Quat>(value) = FromEuler(data.Vector3()); break;
    case Kind::Color: As<Color>(value) = data.Colour(); break;
    case Kind::Enum: {
      const int member = ReadEnum(type.enumTable(), data);
      // The enum's own type is unknown here, so the bytes of an int are copied in; this relies on
      // the enum being as wide as an int.
      std::memcpy(value, &member, sizeof member);
      break;
    }
    case Kind::Record: ReadFields(FieldsOf(value, type), data, resolve); break;
    case Kind::List: ReadList(value, type, data, resolve); break;
    case Kind::Optional:
      // Puts a fresh value in, even over an old one, so that forEach has an element to visit and
      // left-out members get defaults.
      type.resize(value, 1);
      type.forEach(value, [&](const auto&, void* element) { ReadValue(element, type.element(), data, resolve); });
      break;
    case Kind::Map: ReadMap(value, type, data, resolve); break;
    case Kind::Reference:
      if (!resolve) data.Fail("only a scene or a template can name an object");
      AsReference(value) = RefBase(resolve(data, type.target()));
      break;
    case Kind::Asset: type.setAsset(value, Assets::Read(data, type.target())); break;
    case Kind::Custom: type.read(value, data); break;
  }
}

void ReadFields(const Fields& fields, const Data& record, const ReferenceResolver& resolve) {
  // Members are written as they come, so when one throws, those before it have already changed the
  // record.
  for (const auto& [name, member] : record.Members()) {
    const Field* field = fields.Find(name);
    if (!field) member.Fail("unknown field; the fields are " + NamesOf(fields.All()));
    ReadValue(field->value, *field->type, member, resolve);
  }
}

Json WriteValue(void* value, const ValueType& type) {
  const auto vector3 = [](Vec3 v) { return Json{v.x, v.y, v.z}; };
  // Starts as null, which is what an empty optional or asset pointer gives; ReadValue turns null
  // back into the reset value.
  Json json;
  switch (type.kind) {
    case Kind::Bool: return As<bool>(value);
    case Kind::Int: return As<int>(value);
    case Kind::Int64: return As<int64_t>(value);
    case Kind::Float: return As<float>(value);
    case Kind::Double: return As<double>(value);
    case Kind::Text: return As<std::string>(value);
    case Kind::Vec2: return {As<Vec2>(value).x, As<Vec2>(value).y};
    case Kind::Vec3: return vector3(As<Vec3>(value));
    case Kind::Vec4: return {As<Vec4>(value).x, As<Vec4>(value).y, As<Vec4>(value).z, As<Vec4>(value).w};
    case Kind::Quat: return vector3(ToEuler(As<Quat>(value)));
    case Kind::Color: return {As<Color>(value).r, As<Color>(value).g, As<Color>(value).b, As<Color>(value).a};
    case Kind::Enum: {
      int member = 0;
      std::memcpy(&member, value, sizeof member);
      return member;
    }
    case Kind::Record: {
      json = Json::object();
      const Fields fields = FieldsOf(value, type);
      for (const Field& field : fields.All()) json[std::string(field.name)] = WriteValue(field.value, *field.type);
      return json;
    }
    case Kind::List:
      json = Json::array();
      type.forEach(value, [&](const auto&, void* element) { json.push_back(WriteValue(element, type.element())); });
      return json;
    case Kind::Optional:
      type.forEach(value, [&](const auto&, void* element) { json = WriteValue(element, type.element()); });
      return json;
    case Kind::Map:
      // The keys of a map are distinct, so each member goes at the end without a search for one of the same name.
      json = Json::object();
      // An ordinary insertion compares the key with all earlier ones: about 500,000 comparisons
      // for 1,000 keys.
      type.forEach(value, [&](const std::string& key, void* element) {
        json.get_ref<Json::object_t&>().Container::emplace_back(key, WriteValue(element, type.element()));
      });
      return json;
    case Kind::Asset:
      if (const Asset* asset = type.getAsset(value)) json = asset->Path();
      return json;
    case Kind::Reference:
    case Kind::Custom: break;
  }
  // A reference nested in a record or container ends up here too, so the whole write fails.
  throw std::invalid_argument("this kind of field cannot be written as JSON");
}

void ForEachReference(void* value, const ValueType& type, const std::function<void(RefBase&)>& visit) {
  if (type.kind == Kind::Reference) {
    visit(AsReference(value));
  } else if (type.kind == Kind::Record) {
    const Fields fields = FieldsOf(value, type);
    for (const Field& field : fields.All()) ForEachReference(field.value, *field.type, visit);
  } else if (type.forEach) {
    // Lists, optionals and maps have a forEach; for plain values and assets it is null, so the
    // walk ends there.
    type.forEach(value, [&](const auto&, void* element) { ForEachReference(element, type.element(), visit); });
  }
}

}  // namespace Engine
