// An environment as a run sees it: its panels, its sky and its fog.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "data/track/segment_contents.h"
#include "data/track/zones.h"

namespace Engine {
class Material;
class Sprite;
}  // namespace Engine

namespace Uvro {

// A stretch of a run that draws its panels from one list.
struct ThemeZone {
  int minNumberOfSegments = 0, maxNumberOfSegments = 0;  // both included
  std::shared_ptr<SegmentContents> forcedFirst, forcedLast;
  std::vector<std::shared_ptr<SegmentContents>> segmentList;  // null entries are skipped
  bool filterMatchingByLane = false;

  void Describe(Fields& f);
};

class ThemeData : public Asset {
 public:
  Zones zone = Zones::FOREST;
  std::string themeName;
  int cost = 0, premiumCost = 0;
  std::shared_ptr<Sprite> themeIcon;
  std::shared_ptr<SegmentContents> emptySegment;
  std::vector<ThemeZone> zones;  // run in order, then from the first again
  std::vector<std::shared_ptr<Template>> cloudPrefabs;
  Vec3 cloudMinimumDistance{0, 20, 15};
  Vec3 cloudSpread{5, 0, 1};
  int cloudNumber = 10;
  std::shared_ptr<Material> skyDomeMaterial;
  Color fogColor;
  float fogStart = 0, fogEnd = 0;

  void Describe(Fields& f) override;
};

// Three templates that stand for each other in the quest environments.
struct TemplateEquivalents {
  std::shared_ptr<Template> forestVersion, coastlineVersion, cityVersion;

  void Describe(Fields& f);
};

class ZoneConversion : public Asset {
 public:
  std::vector<TemplateEquivalents> equivalents;

  void Describe(Fields& f) override { f("equivalents", equivalents); }
};

}  // namespace Uvro
