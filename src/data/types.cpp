#include "data/types.h"

#include "data/track/theme_data.h"
#include "engine/core/fields.h"

namespace Uvro {

// One type a line, in the order of the alphabet.
void RegisterDataTypes() {
  using Engine::Types::Register;
  Register<SegmentContents>();
  Register<ThemeData>();
  Register<ZoneConversion>();
}

}  // namespace Uvro
