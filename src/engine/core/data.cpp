/*
 * Parses JSON into documents that are read through Data, and merges patches into JSON. The
 * parser's events go to DocumentBuilder, and Data::Parse puts the finished tree into a Document
 * together with its source. A Data shares ownership of that Document and points at one value in
 * it, so a member or item keeps the whole tree alive. Looking up a missing member does not fail:
 * it gives a Data without a value that remembers where it was sought. Reading that as a number,
 * text or flag ends in Fail, which throws ContentError with the place.
 */
#include "engine/core/data.h"

#include <fmt/core.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/json_events.h"
#include "engine/core/json_members.h"
#include "engine/core/log.h"
#include "engine/core/place_index.h"

namespace Engine {

// Data objects hold plain pointers to values inside root, so the tree must not change once it is
// in here.
struct Data::Document {
  Json root;
  std::string source;
};

namespace {

// Paths are worked out only for a complaint, so reading costs nothing extra.
bool FindPath(const Json& at, const Json* wanted, std::string& path) {
  // Compares addresses and not contents, so that of two equal values the right one is found.
  if (&at == wanted) return true;
  if (!at.is_structured()) return false;
  const size_t length = path.size();
  for (const auto& [key, member] : at.items()) {
    if (at.is_object()) {
      path += (length ? "." : "") + Log::Quote(key, kQuotedNameBytes);
    } else {
      // An item with a text member "name" is shown by that name, others by their index, such as
      // [2].
      const bool named = member.is_object() && member.contains("name") && member["name"].is_string();
      path += "[" + (named ? Log::Quote(member["name"].get_ref<const std::string&>(), kQuotedNameBytes) : key) + "]";
    }
    if (FindPath(member, wanted, path)) return true;
    // Takes this member's part off again before the next one is tried.
    path.resize(length);
  }
  return false;
}

// Receives the parser's events and builds the document. Members and items wait on stacks shared by all open
// containers, and a container takes them at its end, so that nothing scans what was built before. An object looks
// for a repeated name among its first members, and through an index of its own once it has more.
class DocumentBuilder : public JsonValueEvents<DocumentBuilder> {
 public:
  explicit DocumentBuilder(const JsonLimits& limits) : limits_(limits) {}

  bool start_object(size_t) { return Open(true); }
  bool start_array(size_t) { return Open(false); }
  bool key(std::string& name) {
    Count(open_.size());
    open_.back().key = std::move(name);
    return true;
  }
  bool end_object() {
    Count(open_.size() - 1);
    const size_t first = open_.back().first;
    Json object(Json::value_t::object);
    auto& members = object.get_ref<Json::object_t&>();
    members.reserve(members_.size() - first);
    for (auto member = members_.begin() + static_cast<ptrdiff_t>(first); member != members_.end(); ++member) {
      // Appends to the vector beneath the ordered map, whose own emplace would compare the name
      // with all earlier ones. AddMember has already made the names unique.
      members.Container::emplace_back(std::move(member->first), std::move(member->second));
    }
    members_.erase(members_.begin() + static_cast<ptrdiff_t>(first), members_.end());
    // The container is closed before Add, which must find the parent at the back of open_, with
    // the key this object belongs to.
    open_.pop_back();
    return Add(std::move(object));
  }
  bool end_array() {
    Count(open_.size() - 1);
    // Items from `first` on belong to this list, those before it to the lists around it. When the
    // inner list of [1, [2, 3]] ends, `first` is 1: it takes 2 and 3, and the 1 stays for the
    // outer list.
    const auto first = items_.begin() + static_cast<ptrdiff_t>(open_.back().first);
    Json array(Json::value_t::array);
    array.get_ref<Json::array_t&>().assign(std::make_move_iterator(first), std::make_move_iterator(items_.end()));
    items_.erase(first, items_.end());
    open_.pop_back();
    return Add(std::move(array));
  }

  Json TakeRoot() { return std::move(root_); }

 private:
  friend JsonValueEvents<DocumentBuilder>;

  static constexpr size_t kScannedMembers = 8;  // an object with more finds a repeated name through its index

  struct OpenContainer {
    bool object = false;
    size_t first = 0;               // on the stack of members or items
    std::string key;                // of the member whose value comes next
    PlaceIndex<std::string> index;  // of its members on the stack, by name, once it has more than a few
  };

  // Called for each event with the number of containers around it. Names, values, and the start
  // and end of a container are a token each, so {"a": 1} takes four. A value within maxDepth
  // containers passes, and one a level deeper throws.
  void Count(size_t depth) {
    if (depth > static_cast<size_t>(limits_.maxDepth) || ++tokens_ > limits_.maxTokens) {
      throw ContentError(limits_.tooMuch);
    }
  }

  bool Open(bool object) {
    Count(open_.size());
    open_.push_back({object, object ? members_.size() : items_.size(), {}, {}});
    return true;
  }

  bool Value(Json value) {
    Count(open_.size());
    return Add(std::move(value));
  }

  bool Add(Json value) {
    if (open_.empty()) {
      root_ = std::move(value);
    } else if (!open_.back().object) {
      items_.push_back(std::move(value));
    } else {
      AddMember(open_.back(), std::move(value));
    }
    return true;
  }

  // A repeated name keeps its first place but takes the last value: {"a": 1, "b": 2, "a": 3} gives
  // a as 3, then b as 2.
  void AddMember(OpenContainer& object, Json value) {
    size_t place = PlaceIndex<std::string>::kNone;
    if (members_.size() - object.first < kScannedMembers) {
      for (size_t i = object.first; i < members_.size() && place == PlaceIndex<std::string>::kNone; ++i) {
        if (members_[i].first == object.key) place = i;
      }
    } else {
      const auto nameAt = [this](size_t i) -> const std::string& { return members_[i].first; };
      // With eight members on the stack, the next one first puts those into the index. Their
      // places hold, because a nested object takes its own members off the stack before its value
      // is added here.
      if (object.index.size() == 0) {
        for (size_t i = object.first; i < members_.size(); ++i) object.index.FindOrAdd(members_[i].first, i, nameAt);
      }
      // A new name is entered with the place that the emplace_back below gives it, so nothing may
      // be pushed in between.
      place = object.index.FindOrAdd(object.key, members_.size(), nameAt);
    }
    if (place == PlaceIndex<std::string>::kNone) {
      members_.emplace_back(std::move(object.key), std::move(value));
    } else {
      members_[place].second = std::move(value);
    }
  }

  const JsonLimits& limits_;
  int64_t tokens_ = 0;
  std::vector<OpenContainer> open_;
  std::vector<std::pair<std::string, Json>> members_;
  std::vector<Json> items_;
  Json root_;
};

}  // namespace

Json ParseJson(std::string_view text, const JsonLimits& limits) {
  DocumentBuilder builder(limits);
  Json::sax_parse(text.begin(), text.end(), &builder, Json::input_format_t::json, /*strict=*/true, limits.comments);
  return builder.TakeRoot();
}

// A null in the patch removes a member, an object is merged member by member, and anything else,
// lists included, replaces the target whole. {"a": 1, "b": 2} patched with {"b": null, "c": 3}
// becomes {"a": 1, "c": 3}.
void MergePatch(Json& target, const Json& patch) {
  if (!patch.is_object()) {
    target = patch;
    return;
  }
  if (!target.is_object()) target = Json::object();
  JsonMembers members(target);
  // A member is removed only after the whole patch, so that the places in the index hold until then.
  std::vector<bool> removed;
  for (const auto& [name, value] : patch.get_ref<const Json::object_t&>()) {
    if (!value.is_null()) {
      MergePatch(members[name], value);  // a new one as null, so that the nulls of an object are left out of it
    } else if (const size_t place = members.Find(name); place != JsonMembers::kNone) {
      // Members that the patch adds after this lie past the end of `removed`, which the loop below
      // takes as kept.
      removed.resize(members.Members().size());
      removed[place] = true;
    }
  }
  if (removed.empty()) return;
  JsonMembers::List& list = members.Members();
  JsonMembers::List kept;
  kept.reserve(list.size());
  for (size_t place = 0; place < list.size(); ++place) {
    if (place >= removed.size() || !removed[place]) kept.emplace_back(list[place].first, std::move(list[place].second));
  }
  list.swap(kept);
}

// The address of root is taken only once it lies in the shared Document, so document_ has to be
// initialised before value_.
Data::Data(Json json, std::string source)
    : document_(std::make_shared<Document>(Document{std::move(json), std::move(source)})), value_(&document_->root) {}

Data::Data(std::shared_ptr<const Document> document, const Json* value)
    : document_(std::move(document)), value_(value) {}

Data Data::Parse(std::string_view text, std::string source) {
  // The message copies source before the call below moves it away.
  const JsonLimits limits{.comments = true, .tooMuch = source + ": nested too deeply"};
  return Parse(text, std::move(source), limits);
}

Data Data::Parse(std::string_view text, std::string source, const JsonLimits& limits) {
  Json json = ReadJson<DocumentBuilder>(text, source, limits).TakeRoot();
  return Data(std::move(json), std::move(source));
}

Data Data::ReadFile(const std::filesystem::path& file) {
  const std::ifstream stream(file, std::ios::binary);
  if (!stream) throw ContentError(file.string() + ": cannot be read");
  std::ostringstream text;
  text << stream.rdbuf();
  return Parse(text.str(), file.string());
}

// A null in the document counts as absent, just as a missing member does.
Data::operator bool() const { return value_ && !value_->is_null(); }
bool Data::IsBool() const { return Raw().is_boolean(); }
bool Data::IsNumber() const { return Raw().is_number(); }
bool Data::IsText() const { return Raw().is_string(); }
bool Data::IsList() const { return Raw().is_array(); }
bool Data::IsRecord() const { return Raw().is_object(); }

bool Data::Bool() const {
  if (!IsBool()) Fail("expected true or false");
  return value_->get<bool>();
}

int Data::Int() const {
  const int64_t number = Int64();
  if (!std::in_range<int>(number)) Fail("the number is too large");
  return static_cast<int>(number);
}

int64_t Data::Int64() const {
  if (!Raw().is_number_integer()) Fail("expected a whole number");
  // The parser stores whole numbers from 0 up as unsigned. One above 9223372036854775807 would
  // turn negative in the conversion below.
  if (value_->is_number_unsigned() && !std::in_range<int64_t>(value_->get<uint64_t>())) Fail("the number is too large");
  return value_->get<int64_t>();
}

float Data::Float() const {
  const double number = Double();
  // Has to come before the cast, whose result is undefined for a number beyond float's range, such
  // as 1e39.
  if (std::abs(number) > std::numeric_limits<float>::max()) Fail("the number is too large");
  return static_cast<float>(number);
}

double Data::Double() const {
  if (!IsNumber()) Fail("expected a number");
  return value_->get<double>();
}

std::string Data::Text() const {
  if (!IsText()) Fail("expected a text");
  return value_->get<std::string>();
}

// A single number fills all places: 2 read by Vector3 gives (2, 2, 2). A list must have exactly
// `count` items.
void Data::ReadNumbers(float* numbers, size_t count) const {
  if (!IsNumber() && !(IsList() && value_->size() == count)) Fail(fmt::format("expected a list of {} numbers", count));
  for (size_t i = 0; i < count; ++i) numbers[i] = IsNumber() ? Float() : Data(document_, &(*value_)[i]).Float();
}

Vec2 Data::Vector2() const {
  float n[2];
  ReadNumbers(n, 2);
  return {n[0], n[1]};
}

Vec3 Data::Vector3() const {
  float n[3];
  ReadNumbers(n, 3);
  return {n[0], n[1], n[2]};
}

Vec4 Data::Vector4() const {
  float n[4];
  ReadNumbers(n, 4);
  return {n[0], n[1], n[2], n[3]};
}

Color Data::Colour() const {
  if (IsList()) {
    const Vec4 n = value_->size() == 3 ? Vec4(Vector3(), 1) : Vector4();
    return {n.x, n.y, n.z, n.w};
  }
  // A single number ends up here too and fails, as it is not spread over the channels.
  const auto color = IsText() ? Color::Parse(Text()) : std::nullopt;
  if (!color) Fail("expected a colour such as \"#30a0ff\"");
  return *color;
}

Data Data::operator[](std::string_view key) const {
  if (IsRecord()) {
    for (const auto& [name, member] : value_->get_ref<const Json::object_t&>()) {
      if (name == key) return Data(document_, &member);
    }
  }
  Data absent(document_, nullptr);
  // Further look-ups keep the last value that was there and lengthen the key: if "a" has no "b",
  // then ["a"]["b"]["c"] holds on to "a" with the missing key "b.c".
  absent.holder_ = value_ ? value_ : holder_;
  absent.missingKey_ = missingKey_.empty() ? std::string(key) : fmt::format("{}.{}", missingKey_, key);
  return absent;
}

std::vector<Data> Data::Items() const {
  std::vector<Data> items;
  // A missing or null list reads as empty, while a value of another kind fails.
  if (!*this) return items;
  if (!IsList()) Fail("expected a list");
  items.reserve(value_->size());
  for (const Json& item : *value_) items.push_back(Data(document_, &item));
  return items;
}

std::vector<std::pair<std::string, Data>> Data::Members() const {
  std::vector<std::pair<std::string, Data>> members;
  if (IsRecord()) members.reserve(value_->size());
  ForEachMember([&](const std::string& name, const Data& value) { members.emplace_back(name, value); });
  return members;
}

void Data::ForEachMember(const std::function<void(const std::string& name, const Data& value)>& visit) const {
  if (!*this) return;
  if (!IsRecord()) Fail("expected a record in braces");
  for (const auto& [key, member] : value_->get_ref<const Json::object_t&>()) visit(key, Data(document_, &member));
}

void Data::AllowOnly(std::initializer_list<std::string_view> keys) const {
  // The member itself complains, so the message gives the path of the unknown field. A missing
  // record passes.
  for (const auto& [key, member] : Members()) {
    if (std::find(keys.begin(), keys.end(), key) == keys.end()) member.Fail("unknown field");
  }
}

const Json& Data::Raw() const {
  static const Json kNull;
  return value_ ? *value_ : kNull;
}

std::string Data::Place() const {
  if (!document_) return missingKey_;
  std::string path;
  // Searches the whole document for the value or, if it is missing, for the last one found on the
  // way to it.
  FindPath(document_->root, value_ ? value_ : holder_, path);
  if (!missingKey_.empty()) path += (path.empty() ? "" : ".") + missingKey_;
  return path.empty() ? document_->source : document_->source + ": " + path;
}

// The readers above rely on this throwing: they follow value_ straight after their check.
void Data::Fail(std::string_view problem) const {
  throw ContentError(fmt::format("{}: {}{}", Place(), value_ ? "" : "missing; ", problem));
}

}  // namespace Engine
