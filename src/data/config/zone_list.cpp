/*
 * Names the members of zones, levels and their parts for reading from the content. The
 * descriptions nest: a ZoneList refers to zones, a zone to its levels, and a level holds its
 * missions, intervals and information by value.
 */
#include "data/config/zone_list.h"

#include "data/track/theme_data.h"
#include "engine/ui/sprite.h"

namespace Uvro {

void DifficultyDefinition::Describe(Fields& f) {
  f("easy", easy);
  f("medium", medium);
  f("hard", hard);
}

void Interval::Describe(Fields& f) {
  f("min", min);
  f("max", max);
}

void InfoPage::Describe(Fields& f) {
  f("sprite", sprite);
  f("video", video);
  f("text", text);
}

void LevelInfo::Describe(Fields& f) {
  f("infoPages", infoPages);
  // This title alone decides whether LevelDefinition::IsInfoPoint holds; pages without a title do
  // not make a level an information point.
  f("infoTextTitle", infoTextTitle);
  f("share", share);
  f("donate", donate);
  f("review", review);
  f("website", website);
}

void LevelDefinition::Describe(Fields& f) {
  f("theme", theme);
  f("mission1", mission1);
  f("mission2", mission2);
  f("mission3", mission3);
  f("difficulty", difficulty);
  f("maxDifficulty", maxDifficulty);
  f("timeToReachMaxDifficulty", timeToReachMaxDifficulty);
  f("rimuInterval", rimuInterval);
  f("torrikInterval", torrikInterval);
  // The name has a small "i", unlike its two neighbours, and the content must spell it the same
  // way.
  f("letterinterval", letterinterval);
  f("info", info);
}

void ZoneData::Describe(Fields& f) {
  f("zoneName", zoneName);
  f("maxSpeed", maxSpeed);
  f("maxSpeedEndless", maxSpeedEndless);
  f("levels", levels);
}

void ZoneList::Describe(Fields& f) {
  // The position in this list is part of a level's address and also the index into
  // Constants::SceneNames, which has four entries.
  f("zones", zones);
  f("testZone", testZone);
  f("endlessForestZone", endlessForestZone);
  f("endlessCoastlineZone", endlessCoastlineZone);
  f("endlessCityZone", endlessCityZone);
  f("endlessDockZone", endlessDockZone);
  f("normalTutorial", normalTutorial);
  f("shortTutorial", shortTutorial);
}

}  // namespace Uvro
