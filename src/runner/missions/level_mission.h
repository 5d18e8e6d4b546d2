#pragma once

#include <memory>
#include <string>
#include <vector>

#include "data/track/mission_definition.h"
#include "data/track/segment_contents.h"
#include "engine/engine.h"

namespace Uvro {

class TrackManager;

// Something that a run counts towards a target. One that was never initialised can describe itself, and counts 0.
class LevelMission : public Tracked {
 public:
  virtual void Initialize(TrackManager& track) = 0;
  virtual void RunStart() {}
  virtual void Update() {}
  virtual void RunEnd() {}
  virtual bool WasCompleted() const = 0;
  virtual std::string Description() const = 0;
  virtual PanelFlags RelatedPanels() const = 0;  // what a panel must offer to help it
  virtual int Max() const = 0;
  virtual int Counter() const = 0;  // may pass Max
  virtual std::string ResultSummary() const = 0;
  virtual MissionType Type() const = 0;

  virtual bool IsTravelMission() const { return Type() == MissionType::TravelMeters; }
  virtual bool IsFeathersMission() const { return Type() == MissionType::CollectFeathers; }
  float Percentage() const { return Max() == 0 ? 0 : static_cast<float>(Counter()) / static_cast<float>(Max()); }
};

using MissionList = std::vector<std::shared_ptr<LevelMission>>;

struct Mission {
  // Null for an empty definition. The mission is not initialised.
  static std::shared_ptr<LevelMission> GetMission(const MissionDefinition& definition);
};

}  // namespace Uvro
