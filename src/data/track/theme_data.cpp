/*
 * Names the fields through which themes and template conversions are read. ThemeData describes its
 * zones as a list, so the fields of each entry come from ThemeZone::Describe. Material and Sprite
 * are only declared in the header, and their definitions are included here.
 */
#include "data/track/theme_data.h"

#include "engine/render/material.h"
#include "engine/ui/sprite.h"

namespace Uvro {

void ThemeZone::Describe(Fields& f) {
  f("minNumberOfSegments", minNumberOfSegments);
  f("maxNumberOfSegments", maxNumberOfSegments);
  f("forcedFirst", forcedFirst);
  f("forcedLast", forcedLast);
  f("segmentList", segmentList);
  f("filterMatchingByLane", filterMatchingByLane);
}

void ThemeData::Describe(Fields& f) {
  f("zone", zone);
  f("themeName", themeName);
  f("cost", cost);
  f("premiumCost", premiumCost);
  f("themeIcon", themeIcon);
  f("emptySegment", emptySegment);
  f("zones", zones);
  f("cloudPrefabs", cloudPrefabs);
  f("cloudMinimumDistance", cloudMinimumDistance);
  f("cloudSpread", cloudSpread);
  f("cloudNumber", cloudNumber);
  f("skyDomeMaterial", skyDomeMaterial);
  f("fogColor", fogColor);
  f("fogStart", fogStart);
  f("fogEnd", fogEnd);
}

// There is no entry for DOCK, though Zones has one.
void TemplateEquivalents::Describe(Fields& f) {
  f("forestVersion", forestVersion);
  f("coastlineVersion", coastlineVersion);
  f("cityVersion", cityVersion);
}

}  // namespace Uvro
