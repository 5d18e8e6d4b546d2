// Reading and combining JSON. A null pointer is "no token"; a pointer that comes back points into the one passed in.
#pragma once

#include <functional>
#include <map>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <span>
#include <string>

#include "engine/engine.h"

namespace BrondelEngine::JsonExtensions {

enum class TokenType { Object, List, String, Number, Boolean, Null };

const Json* JsonAtPath(const Json* root, std::string_view path);  // "a.b" or "a/b"
const Json* JsonAtPath(const Json* root, std::span<const std::string> names, size_t startIndex);
const Json* TryGet(const Json* token, std::string_view path);  // "$.a[0]['b.c']"; wildcards and filters throw
const Json* TryGet(const Json* token, std::string_view path,
                   TokenType expectedType);  // objects only, whatever the type
const Json* FindArrayElement(const Json* list, const std::function<bool(const Json&)>& predicate);

std::optional<Json> LoadJson(std::string_view text);  // of an object; anything else is logged and gives none
std::string Clean(std::string_view text);             // without comments and whatever surrounds the outer braces
std::string PrettyPrint(const Json* token);
std::string SafeToJson(const Json* token);
std::string ToDebug(const Json* token, std::string_view title = {});

// Numbers, truth values and their texts convert into each other. What does not convert throws a ContentError.
std::string TryGetString(const Json* token, std::string_view name, std::string fallback = {});
int TryGetInt(const Json* token, std::string_view name, int fallback = 0);
double TryGetDouble(const Json* token, std::string_view name, double fallback = 0);
bool TryGetBool(const Json* token, std::string_view name, bool fallback = false);
// The same conversions of one value; `name` is for the complaint.
std::string StringOf(const Json& value);
int IntOf(const Json& value, std::string_view name);
double DoubleOf(const Json& value, std::string_view name);
bool BoolOf(const Json& value, std::string_view name);

// B is laid over A, object by object. Throws when B has an object where A has something else.
std::optional<Json> MergeJsonObjects(const Json* a, const Json* b);
std::optional<Json> DeepCopyJson(const Json* object);
void TryRemove(Json* object, const std::string& name);
void Enumerate(const Json& object, const std::function<void(const std::string& name, const Json& value)>& action);
Data AsData(const Json& token);

// T is anything that a described field may be; texts, whole numbers, numbers and truth values convert as TryGetString,
// TryGetInt, TryGetDouble and TryGetBool do. Stops at the first member that is not a T.
template <class T>
bool TryCopyToDictionary(const Json* object, std::map<std::string, T>& dictionary) {
  const auto converted = [](const std::string& name, const Data& member) -> T {
    if constexpr (std::is_same_v<T, std::string>)
      return StringOf(member.Raw());
    else if constexpr (std::is_same_v<T, bool>)
      return BoolOf(member.Raw(), name);
    else if constexpr (std::is_same_v<T, int>)
      return IntOf(member.Raw(), name);
    else if constexpr (std::is_same_v<T, double>)
      return DoubleOf(member.Raw(), name);
    else
      return ReadAs<T>(member);
  };
  dictionary.clear();
  if (!object) return false;
  try {
    for (const auto& [name, member] : AsData(*object).Members()) dictionary.emplace(name, converted(name, member));
    return true;
  } catch (const ContentError&) {
    return false;
  }
}

}  // namespace BrondelEngine::JsonExtensions
