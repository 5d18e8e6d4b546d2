#include "engine/core/cloud_text.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <utility>

#include "engine/core/json_events.h"

namespace Engine {

std::vector<std::string> KnownFieldNames(const Fields& fields) {
  std::vector<std::string> names;
  for (const Field& field : fields.All()) {
    if (field.type->kind != ValueType::Kind::Asset) names.emplace_back(field.name);
  }
  return names;
}

namespace {

// Receives the parser's events. Whatever the shape does not name is passed over without being built: `skipped_`
// counts the containers open within such a value.
class ShapedBuilder : public JsonValueEvents<ShapedBuilder> {
 public:
  ShapedBuilder(const JsonLimits& limits, const CloudShape& shape, std::string_view source)
      : limits_(limits), shape_(shape), source_(source) {}

  bool start_object(size_t) { return Open(Json::value_t::object); }
  bool start_array(size_t) { return Open(Json::value_t::array); }
  bool key(std::string& name) {
    if (skipped_ == 0) key_ = std::move(name);
    return true;
  }
  bool end_object() { return Close(); }
  bool end_array() { return Close(); }

  ShapedRecord Take() { return {Data(std::move(root_), std::string(source_)), leftOut_}; }

 private:
  friend JsonValueEvents<ShapedBuilder>;

  enum class Role { Record, List, Item, Listed };  // of the containers that are built

  static bool Named(const std::vector<std::string>& names, std::string_view name) {
    return std::ranges::find(names, name) != names.end();
  }

  template <class T>
  bool Value(T&& value) {
    Deeper();
    --depth_;
    if (skipped_ == 0 && Wanted()) Put(Json(std::forward<T>(value)), false);
    return true;
  }

  bool Open(Json::value_t kind) {
    Deeper();
    if (skipped_ > 0 || !Wanted() || !Put(Json(kind), true)) ++skipped_;
    return true;
  }

  // Whether a value that begins here is built at all. An item past the last one wanted is counted as left out.
  bool Wanted() {
    if (roles_.empty()) return true;
    switch (roles_.back()) {
      case Role::Record: return key_ == shape_.list || Named(shape_.members, key_);
      case Role::List:
        if (list_.size() < shape_.maxItems) return true;
        ++leftOut_;
        return false;
      case Role::Item: return Named(shape_.itemMembers, key_);
      case Role::Listed: return listed_ < shape_.maxListed;
    }
    return false;
  }

  bool Close() {
    --depth_;
    if (skipped_ > 0) {
      if (--skipped_ == 0 && std::exchange(itemPending_, false)) Finish();
      return true;
    }
    const Role role = roles_.back();
    roles_.pop_back();
    if (role == Role::List) {
      root_[shape_.list] = std::move(list_);
    } else if (role == Role::Item) {
      Finish();
    }
    return true;
  }

  void Deeper() {
    if (++depth_ > limits_.maxDepth + 1) throw ContentError(limits_.tooMuch);
  }

  // Builds the value where the shape wants it. For a container, true when its contents are built too.
  bool Put(Json value, bool container) {
    const bool record = value.is_object(), list = value.is_array();
    if (roles_.empty()) {
      root_ = std::move(value);
      if (record) roles_.push_back(Role::Record);
      return record;
    }
    switch (roles_.back()) {
      case Role::Record:
        if (key_ == shape_.list) {
          leftOut_ = 0;  // a list named again takes the place of the first
          if (list) {
            list_ = Json::array();
            root_[shape_.list] = nullptr;  // holds the list's place among the members
            roles_.push_back(Role::List);
            return true;
          }
          root_[shape_.list] = std::move(value);
        } else if (Named(shape_.members, key_)) {
          root_[key_] = std::move(value);
        }
        return false;
      case Role::List:
        item_ = std::move(value);
        if (record) {
          roles_.push_back(Role::Item);
          return true;
        }
        if (container) {
          itemPending_ = true;  // taken, empty, when it ends
        } else {
          Finish();
        }
        return false;
      case Role::Item:
        if (!Named(shape_.itemMembers, key_)) return false;
        item_[key_] = std::move(value);
        if (list) {
          listed_ = 0;
          roles_.push_back(Role::Listed);
          return true;
        }
        return false;
      case Role::Listed:
        if (listed_ < shape_.maxListed) {
          ++listed_;
          item_[key_].push_back(std::move(value));
        }
        return false;
    }
    return false;
  }

  void Finish() {
    if (!shape_.keep || shape_.keep(item_, list_.size())) {
      list_.push_back(std::move(item_));
    } else {
      ++leftOut_;
    }
    item_ = nullptr;
  }

  const JsonLimits& limits_;
  const CloudShape& shape_;
  std::string_view source_;
  int depth_ = 0;
  size_t skipped_ = 0;
  std::vector<Role> roles_;
  std::string key_;
  Json root_, list_, item_;
  size_t listed_ = 0, leftOut_ = 0;
  bool itemPending_ = false;
};

}  // namespace

ShapedRecord ReadShaped(std::string_view text, std::string source, const CloudShape& shape) {
  const JsonLimits limits{.comments = true, .tooMuch = source + ": nested too deeply"};
  return ReadJson<ShapedBuilder>(text, source, limits, shape, source).Take();
}

}  // namespace Engine
