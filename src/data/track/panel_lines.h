// The lines of a panel's file, such as "log LM 20" or "feather M 16..26 arc=1.2". See docs/content.md.
#pragma once

#include <string>
#include <vector>

#include "data/track/segment_contents.h"

namespace Uvro {

// Names are looked up in the environment's folder, then in track/common. Throws a ContentError at a bad line.
std::vector<SegmentContents::PathAndTransform> ReadPanelLines(const Data& lines, const std::string& environment,
                                                              float panelLength);

}  // namespace Uvro
