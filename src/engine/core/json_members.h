// The members of a JSON object found by name through an index. The object keeps its members in a list, and looks a
// name up by a search of it, so that one from outside, which may be wide, would cost a search of all its members for
// each one found or added.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "engine/core/data.h"
#include "engine/core/place_index.h"

namespace Engine {

class JsonMembers {
 public:
  using List = Json::object_t::Container;
  static constexpr size_t kNone = PlaceIndex<std::string_view>::kNone;

 private:
  struct NameAt {
    const List* list;
    const std::string& operator()(size_t place) const { return (*list)[place].first; }
  };

 public:
  // Of an object, to find members and add them. It must outlive this, and change only through it.
  explicit JsonMembers(Json& object) : JsonMembers(std::as_const(object)) { writable_ = &Of(object); }
  // Of an object or anything else, which has no members, only to find them.
  explicit JsonMembers(const Json& object) : list_(object.is_object() ? &Of(object) : nullptr) {
    if (!list_) return;
    index_.Reserve(list_->size());
    // A name that comes twice is found at its first place, as the object's own search finds it.
    for (size_t place = 0; place < list_->size(); ++place)
      index_.FindOrAdd((*list_)[place].first, place, NameAt{list_});
  }

  size_t Find(std::string_view name) const { return list_ ? index_.Find(name, NameAt{list_}) : kNone; }
  const List& Members() const { return *list_; }
  List& Members() { return *writable_; }

  // The member of that name, added at the end as null when there is none.
  Json& operator[](const std::string& name) {
    const auto [place, vacancy] = index_.Seek(name, NameAt{list_});
    if (place != kNone) return (*writable_)[place].second;
    writable_->emplace_back(name, nullptr);
    index_.Add(vacancy, writable_->size() - 1);
    return writable_->back().second;
  }

 private:
  static const List& Of(const Json& object) { return object.get_ref<const Json::object_t&>(); }
  static List& Of(Json& object) { return object.get_ref<Json::object_t&>(); }

  const List* list_;
  List* writable_ = nullptr;
  PlaceIndex<std::string_view> index_;
};

}  // namespace Engine
