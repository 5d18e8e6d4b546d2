// A read-only view of JSON that knows where it came from, so that every complaint names the file and the place.
// Views share their document and keep it alive.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <limits>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"

namespace Engine {

using Json = nlohmann::ordered_json;  // include <nlohmann/json.hpp> in the .cpp file that needs more than the name

struct ContentError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// What a document from outside may hold. Past a limit, parsing throws a ContentError that says `tooMuch`.
struct JsonLimits {
  int maxDepth = 100;  // containers within containers: copying a document recurses, and must not use up the stack
  int64_t maxTokens = std::numeric_limits<int64_t>::max();  // each value, key and end of a container counts
  bool comments = false;
  std::string tooMuch;
};

// Of a name from a document, such as a member's, where a complaint says it: one from outside may be megabytes long.
inline constexpr size_t kQuotedNameBytes = 64;

// Builds the document in time and memory linear in the text, for any shape. A member whose name comes again takes the
// later value in the place of the first, as the library's own parser does. Throws Json::exception on bad syntax.
Json ParseJson(std::string_view text, const JsonLimits& limits);

// Lays `patch` over `target` as Json::merge_patch does: member by member into objects, a null removing the member and
// anything else replacing it. In time linear in the two, however wide their objects.
void MergePatch(Json& target, const Json& patch);

class Data {
 public:
  Data() = default;  // absent
  Data(Json json, std::string source);
  static Data Parse(std::string_view text, std::string source);  // comments are allowed; throws ContentError
  static Data Parse(std::string_view text, std::string source, const JsonLimits& limits);  // within limits of its own
  static Data ReadFile(const std::filesystem::path& file);

  explicit operator bool() const;  // present and not null
  bool IsBool() const;
  bool IsNumber() const;
  bool IsText() const;
  bool IsList() const;
  bool IsRecord() const;

  // Each throws a ContentError when the value is absent or of another kind.
  bool Bool() const;
  int Int() const;
  int64_t Int64() const;
  float Float() const;
  double Double() const;
  std::string Text() const;
  Vec2 Vector2() const;  // a list of numbers, or one number for all
  Vec3 Vector3() const;
  Vec4 Vector4() const;
  Color Colour() const;  // as Color::Parse reads it, or three or four numbers

  Data operator[](std::string_view key) const;                // absent when there is no such member
  std::vector<Data> Items() const;                            // of a list; none when absent
  std::vector<std::pair<std::string, Data>> Members() const;  // of a record, in file order; none when absent
  // The same without a copy of each name, for records that may be large.
  void ForEachMember(const std::function<void(const std::string& name, const Data& value)>& visit) const;
  void AllowOnly(std::initializer_list<std::string_view> keys) const;

  const Json& Raw() const;
  std::string Place() const;  // "scenes/UI.json: objects[Title].Image.sprite"
  [[noreturn]] void Fail(std::string_view problem) const;

 private:
  struct Document;
  Data(std::shared_ptr<const Document> document, const Json* value);
  void ReadNumbers(float* numbers, size_t count) const;

  std::shared_ptr<const Document> document_;
  const Json* value_ = nullptr;
  const Json* holder_ = nullptr;  // of an absent member: the record that lacks it
  std::string missingKey_;
};

}  // namespace Engine
