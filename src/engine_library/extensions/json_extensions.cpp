/*
 * Looks up, converts, cleans, merges and prints JSON values. Lookups return pointers into the
 * caller's tree, which own nothing and last only as long as the value they point at; null means
 * not found and can be passed on to the next lookup. The TryGet functions that take a fallback
 * find a member by name and leave the conversion to the matching Of function, so a missing member
 * gives the fallback but an unreadable number or boolean throws ContentError. Loading, merging and
 * deep copying hand back values of their own.
 */
#include "engine_library/extensions/json_extensions.h"

#include <charconv>
#include <nlohmann/json.hpp>

#include "engine/core/ascii.h"
#include "engine/core/json_members.h"

namespace BrondelEngine::JsonExtensions {
namespace {

constexpr size_t npos = std::string_view::npos;
constexpr int kIndent = 2;

const Json* Member(const Json* token, std::string_view name) {
  if (!token) return nullptr;
  // On a value that is not an object find gives end(), so it counts as having no members.
  const auto found = token->find(std::string(name));
  return found == token->end() ? nullptr : &*found;
}

template <class Number>
std::optional<Number> ParseNumber(std::string_view text) {
  Number number{};
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  // The number must fill the whole text and fit its type: "12abc" is refused, and so is
  // "300000000000" for an int.
  return error == std::errc() && end == text.data() + text.size() ? std::optional(number) : std::nullopt;
}

[[noreturn]] void FailToConvert(std::string_view name, std::string_view kind) {
  throw ContentError(fmt::format("\"{}\" cannot be read as {}", name, kind));
}

// `Number` governs only how strings are read: as int, the text "2.5" fails while the JSON number
// 2.5 passes. A boolean counts as 1 or 0; null, arrays and objects throw.
template <class Number>
double NumberOf(const Json& value, std::string_view name) {
  if (value.is_number()) return value.get<double>();
  if (value.is_boolean()) return value.get<bool>();
  const auto parsed = value.is_string() ? ParseNumber<Number>(Ascii::Trimmed(value.get<std::string>())) : std::nullopt;
  if (!parsed) FailToConvert(name, "a number");
  return *parsed;
}

// The length of the string value that the text begins with, quotes included.
size_t QuotedLength(std::string_view text) {
  // A backslash takes the next character with it, so an escaped quote does not end the string. A
  // line break does end an unclosed one, which keeps the damage to that line. The result is capped
  // because `at` can pass the end of the text.
  size_t at = 1;
  while (at < text.size() && text[at] != '"' && text[at] != '\n') at += text[at] == '\\' ? 2 : 1;
  return std::min(at + 1, text.size());
}

// Lays the members of `from` over those of `into`, both objects. The names already there are found through an index,
// so that merging two wide objects does not search the one for each member of the other.
void MergeInto(Json& into, const Json& from) {
  JsonMembers members(into);
  for (const auto& [name, value] : from.get_ref<const Json::object_t&>()) {
    // A new name, or a value that is not an object, is taken whole, so arrays are replaced and not
    // joined. Two objects merge member by member: {"a":{"x":1}} under {"a":{"y":2}} keeps both x
    // and y. An object over a known value of another kind throws.
    if (!value.is_object() || members.Find(name) == JsonMembers::kNone) {
      members[name] = value;
    } else if (Json& known = members[name]; known.is_object()) {
      MergeInto(known, value);
    } else {
      throw ContentError("only objects can be merged");
    }
  }
}

}  // namespace

const Json* JsonAtPath(const Json* root, std::string_view path) {
  const size_t end = path.find_first_of("./");
  const Json* member = Member(root, path.substr(0, end));
  // Testing `end` first keeps npos from being used as an offset. In "a/b.c" the first round finds
  // a and the next goes on with "b.c"; array elements cannot be reached this way.
  return end == npos || !member ? member : JsonAtPath(member, path.substr(end + 1));
}

const Json* JsonAtPath(const Json* root, std::span<const std::string> names, size_t startIndex) {
  // After a miss `root` is null, and Member passes that along to the end. A start index past the
  // names returns the root itself.
  for (size_t i = startIndex; i < names.size(); ++i) root = Member(root, names[i]);
  return root;
}

const Json* TryGet(const Json* token, std::string_view path) {
  const auto refuse = [path] { return std::invalid_argument(fmt::format("cannot follow the path \"{}\"", path)); };
  // The root sign goes only where it stands alone or before a step, so a name such as "$type"
  // stays whole.
  if (path.starts_with("$.") || path.starts_with("$[") || path == "$") path.remove_prefix(1);
  // Each round takes one step off the path: "$.a[1]['b.c']" goes to member a, its element 1 and
  // the member "b.c", whose quotes protect the dot. The loop ends at the first miss, so faults
  // later in the path are not reported.
  while (token && !path.empty()) {
    if (path.starts_with("['")) {
      const size_t end = path.find("']", 2);
      if (end == npos) throw refuse();
      token = Member(token, path.substr(2, end - 2));
      path.remove_prefix(end + 2);
    } else if (path.starts_with('[')) {
      const size_t end = path.find(']');
      // Reading as an unsigned number makes "[-1]" and "[*]" throw, whereas an index past the end
      // is just not found.
      const auto index = end == npos ? std::nullopt : ParseNumber<size_t>(path.substr(1, end - 1));
      if (!index) throw refuse();
      token = token->is_array() && *index < token->size() ? &(*token)[*index] : nullptr;
      path.remove_prefix(end + 1);
    } else {
      if (path.starts_with('.')) path.remove_prefix(1);
      const std::string_view name = path.substr(0, path.find_first_of(".["));
      if (name.empty() || name == "*") throw refuse();
      token = Member(token, name);
      path.remove_prefix(name.size());
    }
  }
  return token;
}

// Narrows the lookup to objects: a value of another kind is treated as not found.
const Json* TryGet(const Json* token, std::string_view path, TokenType) {
  const Json* found = TryGet(token, path);
  return found && found->is_object() ? found : nullptr;
}

const Json* FindArrayElement(const Json* list, const std::function<bool(const Json&)>& predicate) {
  if (!list || !list->is_array() || !predicate) return nullptr;
  const auto found = std::find_if(list->begin(), list->end(), predicate);
  return found == list->end() ? nullptr : &*found;
}

std::optional<Json> LoadJson(std::string_view text) {
  // Empty text gives nothing without an entry in the log, unlike text that fails to parse.
  if (text.empty()) return std::nullopt;
  try {
    const Data parsed = Data::Parse(text, "JSON text");
    if (!parsed.IsRecord()) parsed.Fail("expected an object");
    return std::make_optional(parsed.Raw());
  } catch (const ContentError& failure) {
    Log::Error("[JsonExtensions] LoadJson: Exception:\n{}", failure.what());
    return std::nullopt;
  }
}

// Drops comments outside strings, then cuts to the outermost braces, so that `x = {"a":1}; //
// note` becomes `{"a":1}`. Text without such a pair comes back whole, less its comments and outer
// blanks.
std::string Clean(std::string_view text) {
  std::string kept;
  // Once a "/*" has no end, none after it has either: they are kept as text, without another search to the end.
  bool mayClose = true;
  for (text = Ascii::Trimmed(text); !text.empty();) {
    if (text.starts_with("//")) {
      // The line break stays, and the cap covers a comment on the last line, where find gives
      // npos.
      text.remove_prefix(std::min(text.find('\n'), text.size()));
    } else if (const size_t end = mayClose && text.starts_with("/*") ? text.find("*/", 2) : npos; end != npos) {
      text.remove_prefix(end + 2);
    } else {
      mayClose = mayClose && !text.starts_with("/*");
      // A string is copied in one piece, so the slashes in "a//b" do not begin a comment.
      const size_t length = text.starts_with('"') ? QuotedLength(text) : 1;
      kept += text.substr(0, length);
      text.remove_prefix(length);
    }
  }
  const size_t open = kept.find('{'), close = kept.rfind('}');
  return close != npos && open < close ? kept.substr(open, close - open + 1) : kept;
}

std::string PrettyPrint(const Json* token) { return token ? token->dump(kIndent) : "{}"; }
std::string SafeToJson(const Json* token) { return token ? token->dump() : "{}"; }

std::string ToDebug(const Json* token, std::string_view title) {
  return fmt::format("{}{}{}\n", title, title.empty() ? "" : ":\n", token ? PrettyPrint(token) : "");
}

// Strings come without their quotes and null as empty text; anything else is printed as JSON.
std::string StringOf(const Json& value) {
  if (value.is_null()) return {};
  return value.is_string() ? value.get<std::string>() : PrettyPrint(&value);
}

int IntOf(const Json& value, std::string_view name) {
  const double number = std::nearbyint(NumberOf<int>(value, name));
  // The negated test also refuses a value that is not a number, for which both comparisons are
  // false. It must precede the cast, which is undefined outside the range of int.
  if (!(number >= INT32_MIN && number <= INT32_MAX)) FailToConvert(name, "a 32-bit number");
  return static_cast<int>(number);
}

double DoubleOf(const Json& value, std::string_view name) { return NumberOf<double>(value, name); }

bool BoolOf(const Json& value, std::string_view name) {
  // Numbers are true unless 0, but text must be one of the two words: 1 is true while "1" throws.
  if (!value.is_string()) return NumberOf<double>(value, name) != 0;
  const std::string word = Ascii::ToLower(Ascii::Trimmed(value.get<std::string>()));
  if (word == "true") return true;
  if (word == "false") return false;
  FailToConvert(name, "true or false");
}

std::string TryGetString(const Json* token, std::string_view name, std::string fallback) {
  const Json* value = Member(token, name);
  // A member that is present but null is not missing: it gives empty text, not the fallback.
  return value ? StringOf(*value) : fallback;
}

int TryGetInt(const Json* token, std::string_view name, int fallback) {
  const Json* value = Member(token, name);
  return value ? IntOf(*value, name) : fallback;
}

double TryGetDouble(const Json* token, std::string_view name, double fallback) {
  const Json* value = Member(token, name);
  return value ? DoubleOf(*value, name) : fallback;
}

bool TryGetBool(const Json* token, std::string_view name, bool fallback) {
  const Json* value = Member(token, name);
  return value ? BoolOf(*value, name) : fallback;
}

std::optional<Json> MergeJsonObjects(const Json* a, const Json* b) {
  // With one side missing the result is a copy of the other, and with both missing it is empty.
  if (!a || !b) return DeepCopyJson(a ? a : b);
  if (!a->is_object() || !b->is_object()) throw ContentError("only objects can be merged");
  // Works on a copy, so neither input changes; where both have a plain value, b's wins.
  Json merged = *a;
  MergeInto(merged, *b);
  return std::make_optional(std::move(merged));
}

std::optional<Json> DeepCopyJson(const Json* object) {
  if (!object) return std::nullopt;
  return std::make_optional(*object);
}

void TryRemove(Json* object, const std::string& name) {
  if (object) object->erase(name);
}

void Enumerate(const Json& object, const std::function<void(const std::string&, const Json&)>& action) {
  // The object is walked in place, so the action must not add or remove its members. A value that
  // is not an object makes get_ref throw.
  for (const auto& [name, value] : object.get_ref<const Json::object_t&>()) action(name, value);
}

Data AsData(const Json& token) { return Data(token, "JSON token"); }

}  // namespace BrondelEngine::JsonExtensions
