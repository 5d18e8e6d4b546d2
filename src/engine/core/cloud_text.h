// Reading records that a service sends, which a newer version of it may have grown.
#pragma once

#include <functional>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/data.h"
#include "engine/core/fields.h"

namespace Engine {

// Unlike content, such a record may have members that this version does not know: they are ignored, and so are nulls.
// Asset fields are skipped, so that the sender cannot name a file.
inline void ReadKnownFields(const Fields& fields, const Data& record) {
  if (!record.IsRecord()) record.Fail("expected a record");
  for (const Field& field : fields.All()) {
    if (field.type->kind == ValueType::Kind::Asset) continue;
    if (const Data value = record[field.name]) ReadValue(field.value, *field.type, value);
  }
}

// The names that ReadKnownFields reads.
std::vector<std::string> KnownFieldNames(const Fields& fields);

// What of a record with one list is worth building: the members `members` of the record, and of its list `list` the
// first `maxItems` items that `keep` takes, each with only the members `itemMembers`, whose lists are cut to
// `maxListed` entries.
struct CloudShape {
  std::vector<std::string> members;
  std::string list;
  size_t maxItems = std::numeric_limits<size_t>::max();
  std::vector<std::string> itemMembers;
  size_t maxListed = std::numeric_limits<size_t>::max();
  // Asked as each item of the list ends, with the number of items taken so far; none takes them all.
  std::function<bool(const Json& item, size_t taken)> keep;
};

struct ShapedRecord {
  Data data;
  size_t leftOut = 0;  // items of the list past `maxItems` or that `keep` did not take
};

// Reads the text through once and builds only what the shape names, so that time grows with the text and memory with
// what is kept, however many items or unknown members it has. A member of the shape whose value is of another kind
// than a text, number, flag or, in an item, list of them is built as an empty value of its kind, so that reading it
// still says what is wrong. Throws ContentError, as Data::Parse does, for bad syntax or too deep a nesting.
ShapedRecord ReadShaped(std::string_view text, std::string source, const CloudShape& shape);

}  // namespace Engine
