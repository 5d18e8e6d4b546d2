// The registry of types and fields. A component, asset or record lists its editor-set fields once:
//
//   void Coin::Describe(Fields& f) {
//     Base::Describe(f);                   // when the base class has fields
//     f("spin", spin);
//     f("shadow", shadow);
//   }
//
// That list serves loading, copying a template, marked save fields and the debug menu. A field may be:
//   bool, int, int64_t, float, double, std::string, Vec2/3/4, Color, Quat (Euler degrees in files), a NAMED_ENUM;
//   a record: any copyable struct with a Describe;
//   std::vector, std::optional, or std::map with text or enum keys, of any of these;
//   Ref<T> to a scene object or component (in files, a name: see docs/engine.md);
//   std::shared_ptr<T> of an Asset (in files, its path or the asset written in place);
//   a type with a form of its own, which has `void Read(const Data&)`.
#pragma once

#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/data.h"
#include "engine/core/named_enum.h"
#include "engine/core/ref.h"

namespace Engine {

class Asset;
class Fields;

// Something whose type can be named in a content file: a component or an asset.
class Described : public Tracked {
 public:
  virtual void Describe(Fields&) {}
};

struct TypeInfo {
  std::string_view name;                   // without namespaces
  std::unique_ptr<Described> (*create)();  // null for an abstract type
  bool (*matches)(const Tracked&);
  std::shared_ptr<Asset> (*loadFile)(const std::string& path);  // of an asset that is not JSON, else null
  bool usesStart, usesFixedStep, usesFrame, usesLateFrame;      // which steps a component overrides
};

class Component;

namespace Detail {

std::string_view TypeNameIn(std::string_view signature);

template <class T>
std::string_view TypeName() {
  return TypeNameIn(__PRETTY_FUNCTION__);
}

template <class Method>
concept Inherited = std::is_same_v<Method, void (Component::*)()>;

}  // namespace Detail

template <class T>
const TypeInfo& TypeOf() {
  static const TypeInfo info = [] {
    TypeInfo type{};
    type.name = Detail::TypeName<T>();
    if constexpr (std::is_base_of_v<Described, T> && std::is_default_constructible_v<T>) {
      type.create = []() -> std::unique_ptr<Described> { return std::make_unique<T>(); };
    }
    type.matches = [](const Tracked& object) { return dynamic_cast<const T*>(&object) != nullptr; };
    if constexpr (requires { T::LoadFile(std::string()); }) {
      type.loadFile = [](const std::string& path) -> std::shared_ptr<Asset> { return T::LoadFile(path); };
    }
    type.usesStart = !requires { requires Detail::Inherited<decltype(&T::OnStarted)>; };
    type.usesFixedStep = !requires { requires Detail::Inherited<decltype(&T::OnFixedStep)>; };
    type.usesFrame = !requires { requires Detail::Inherited<decltype(&T::OnFrame)>; };
    type.usesLateFrame = !requires { requires Detail::Inherited<decltype(&T::OnLateFrame)>; };
    return type;
  }();
  return info;
}

// The types that content files may name. It lasts for the process; registering a type again is harmless.
namespace Types {

void Register(const TypeInfo& type);  // throws when another type has that name
const TypeInfo* Find(std::string_view name);
std::vector<const TypeInfo*> All();

template <class... T>
void Register() {
  (Register(TypeOf<T>()), ...);
}

}  // namespace Types

// How to reach into a value of one C++ type.
struct ValueType {
  enum class Kind {
    Bool,
    Int,
    Int64,
    Float,
    Double,
    Text,
    Vec2,
    Vec3,
    Vec4,
    Quat,
    Color,
    Enum,
    Record,
    List,
    Optional,
    Map,
    Reference,
    Asset,
    Custom
  };
  Kind kind;
  void (*assign)(void* to, const void* from);
  void (*reset)(void* value);
  const ValueType& (*element)();                   // List, Optional, Map
  const EnumTable& (*enumTable)();                 // Enum; Map with enum keys
  const TypeInfo& (*target)();                     // Reference, Asset
  void (*describe)(void*, Fields&);                // Record
  void (*read)(void*, const Data&);                // Custom
  void (*resize)(void*, size_t);                   // List, Optional
  void* (*insert)(void*, const std::string& key);  // Map; null for a key that the enum lacks
  void (*forEach)(void*, const std::function<void(const std::string& key, void* element)>&);  // List, Optional, Map
  void (*setAsset)(void*, std::shared_ptr<Asset>);
  const Asset* (*getAsset)(void*);
};

template <class T>
const ValueType& ValueTypeOf();

// What the debug menu may do with a field.
struct Editable {
  float min = std::numeric_limits<float>::lowest();
  float max = std::numeric_limits<float>::max();
  float step = 0.1f;
  bool readOnly = false;
};

struct Field {
  std::string_view name;
  void* value;
  const ValueType* type;
  std::optional<Editable> editable;
};

class Fields {
 public:
  template <class T>
  Field& operator()(std::string_view name, T& value) {
    return Add(name, &value, ValueTypeOf<T>());
  }

  template <class T>
  static Fields Of(T& object) {
    Fields fields;
    object.Describe(fields);
    return fields;
  }

  const Field* Find(std::string_view name) const;
  const std::vector<Field>& All() const { return fields_; }

 private:
  Field& Add(std::string_view name, void* value, const ValueType& type);
  std::vector<Field> fields_;
};

// Finds the scene object or component that a name in a file means. Throws when there is none.
using ReferenceResolver = std::function<Tracked*(const Data& name, const TypeInfo& type)>;

// Members that the data leaves out keep their values; unknown members are an error; null resets a value.
void ReadValue(void* value, const ValueType& type, const Data& data, const ReferenceResolver& resolve = {});
void ReadFields(const Fields& fields, const Data& record, const ReferenceResolver& resolve = {});
Json WriteValue(void* value, const ValueType& type);  // throws for references and types with a form of their own
void ForEachReference(void* value, const ValueType& type, const std::function<void(RefBase&)>& visit);

template <class T>
void ReadInto(T& value, const Data& data) {
  ReadValue(&value, ValueTypeOf<T>(), data);
}

template <class T>
T ReadAs(const Data& data) {
  T value{};
  ReadInto(value, data);
  return value;
}

namespace Detail {

template <class T, template <class...> class Template>
inline constexpr bool kIsA = false;
template <template <class...> class Template, class... Args>
inline constexpr bool kIsA<Template<Args...>, Template> = true;

using ElementVisitor = std::function<void(const std::string&, void*)>;

template <class T>
constexpr void DescribeMap(ValueType& type) {
  using Key = typename T::key_type;
  type.kind = ValueType::Kind::Map;
  type.element = &ValueTypeOf<typename T::mapped_type>;
  if constexpr (NamedEnum<Key>) type.enumTable = &EnumTableOf<Key>;
  type.insert = [](void* map, const std::string& key) -> void* {
    if constexpr (NamedEnum<Key>) {
      const auto member = ParseEnum<Key>(key);
      return member ? &(*static_cast<T*>(map))[*member] : nullptr;
    } else {
      return &(*static_cast<T*>(map))[key];
    }
  };
  type.forEach = [](void* map, const ElementVisitor& visit) {
    for (auto& [key, element] : *static_cast<T*>(map)) {
      if constexpr (NamedEnum<Key>) {
        visit(EnumName(key), &element);
      } else {
        visit(key, &element);
      }
    }
  };
}

template <class T>
constexpr ValueType MakeValueType() {
  using Kind = ValueType::Kind;
  ValueType type{};
  type.assign = [](void* to, const void* from) { *static_cast<T*>(to) = *static_cast<const T*>(from); };
  type.reset = [](void* value) { *static_cast<T*>(value) = T(); };
  // clang-format off
  if constexpr (std::is_same_v<T, bool>) type.kind = Kind::Bool;
  else if constexpr (std::is_same_v<T, int>) type.kind = Kind::Int;
  else if constexpr (std::is_same_v<T, int64_t>) type.kind = Kind::Int64;
  else if constexpr (std::is_same_v<T, float>) type.kind = Kind::Float;
  else if constexpr (std::is_same_v<T, double>) type.kind = Kind::Double;
  else if constexpr (std::is_same_v<T, std::string>) type.kind = Kind::Text;
  else if constexpr (std::is_same_v<T, Vec2>) type.kind = Kind::Vec2;
  else if constexpr (std::is_same_v<T, Vec3>) type.kind = Kind::Vec3;
  else if constexpr (std::is_same_v<T, Vec4>) type.kind = Kind::Vec4;
  else if constexpr (std::is_same_v<T, Quat>) type.kind = Kind::Quat;
  else if constexpr (std::is_same_v<T, Color>) type.kind = Kind::Color;
  // clang-format on
  else if constexpr (NamedEnum<T>) {
    type.kind = Kind::Enum;
    type.enumTable = &EnumTableOf<T>;
  } else if constexpr (kIsA<T, std::vector>) {
    type.kind = Kind::List;
    type.element = &ValueTypeOf<typename T::value_type>;
    type.resize = [](void* list, size_t size) { static_cast<T*>(list)->resize(size); };
    type.forEach = [](void* list, const ElementVisitor& visit) {
      for (auto& element : *static_cast<T*>(list)) visit({}, &element);
    };
  } else if constexpr (kIsA<T, std::optional>) {
    type.kind = Kind::Optional;
    type.element = &ValueTypeOf<typename T::value_type>;
    type.resize = [](void* optional, size_t) { static_cast<T*>(optional)->emplace(); };
    type.forEach = [](void* optional, const ElementVisitor& visit) {
      if (auto& value = *static_cast<T*>(optional)) visit({}, &*value);
    };
  } else if constexpr (kIsA<T, std::map>) {
    DescribeMap<T>(type);
  } else if constexpr (kIsA<T, Ref>) {
    type.kind = Kind::Reference;
    type.target = &TypeOf<std::remove_pointer_t<decltype(T().Get())>>;
  } else if constexpr (kIsA<T, std::shared_ptr>) {
    using Pointee = typename T::element_type;
    type.kind = Kind::Asset;
    type.target = &TypeOf<std::remove_const_t<Pointee>>;
    type.setAsset = [](void* value, std::shared_ptr<Asset> asset) {
      *static_cast<T*>(value) = std::static_pointer_cast<Pointee>(std::move(asset));
    };
    type.getAsset = [](void* value) -> const Asset* { return static_cast<T*>(value)->get(); };
  } else if constexpr (requires(T value) { value.Read(Data()); }) {
    type.kind = Kind::Custom;
    type.read = [](void* value, const Data& data) { static_cast<T*>(value)->Read(data); };
  } else {
    type.kind = Kind::Record;
    type.describe = [](void* record, Fields& fields) { static_cast<T*>(record)->Describe(fields); };
  }
  return type;
}

}  // namespace Detail

template <class T>
const ValueType& ValueTypeOf() {
  static constexpr ValueType type = Detail::MakeValueType<T>();
  return type;
}

}  // namespace Engine
