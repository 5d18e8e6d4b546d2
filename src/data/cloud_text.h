// Reading records that the cloud sends.
#pragma once

#include "engine/engine.h"

namespace Uvro {

// Unlike content, such a record may have members that this version does not know: they are ignored, and so are nulls.
// Asset fields are skipped, so that the sender cannot name a file.
inline void ReadKnownFields(const Fields& fields, const Data& record) {
  if (!record.IsRecord()) record.Fail("expected a record");
  for (const Field& field : fields.All()) {
    if (field.type->kind == ValueType::Kind::Asset) continue;
    if (const Data value = record[field.name]) ReadValue(field.value, *field.type, value);
  }
}

}  // namespace Uvro
