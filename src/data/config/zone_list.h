// Zones and their levels, content/levels/. A level is addressed by its zone-list index and its index in that zone.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "data/kinds.h"
#include "data/track/mission_definition.h"
#include "engine/engine.h"

namespace Engine {
class Sprite;
}

namespace Uvro {

class ThemeData;

// Of every ten panels so many are easy and medium; the rest are hard, whatever `hard` says.
struct DifficultyDefinition {
  int easy = 0;
  int medium = 0;
  int hard = 0;

  void Describe(Fields& f);
};

// Whole seconds, from min up to but not including max.
struct Interval {
  int min = 0;
  int max = 0;

  void Describe(Fields& f);
};

struct InfoPage {
  std::shared_ptr<Sprite> sprite;
  std::string video;  // played instead of the picture
  std::string text;

  void Describe(Fields& f);
};

struct LevelInfo {
  std::vector<InfoPage> infoPages;
  std::string infoTextTitle;
  bool share = false;  // the buttons that the information point shows
  bool donate = false;
  bool review = false;
  bool website = false;

  void Describe(Fields& f);
};

struct LevelDefinition : Asset {
  std::shared_ptr<ThemeData> theme;
  MissionDefinition mission1, mission2, mission3;
  DifficultyDefinition difficulty, maxDifficulty;
  float timeToReachMaxDifficulty = 0;  // seconds of an endless run
  Interval rimuInterval, torrikInterval, letterinterval;
  LevelInfo info;

  bool IsInfoPoint() const { return !info.infoTextTitle.empty(); }
  void Describe(Fields& f) override;
};

struct ZoneData : Asset {
  std::string zoneName;  // also keys an endless zone's best and last distance
  float maxSpeed = 0;
  float maxSpeedEndless = 0;
  std::vector<std::shared_ptr<LevelDefinition>> levels;

  void Describe(Fields& f) override;
};

// The asset at the address "zoneList".
struct ZoneList : Asset {
  std::vector<std::shared_ptr<ZoneData>> zones;  // tutorial, forest, coastline, city
  std::shared_ptr<ZoneData> testZone;
  std::shared_ptr<ZoneData> endlessForestZone, endlessCoastlineZone, endlessCityZone, endlessDockZone;
  std::shared_ptr<ZoneData> normalTutorial, shortTutorial;  // a run of zone 0 plays one of these

  void Describe(Fields& f) override;
};

}  // namespace Uvro
