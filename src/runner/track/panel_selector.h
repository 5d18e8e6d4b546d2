// Which panel comes next.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <vector>

#include "data/track/theme_data.h"
#include "runner/missions/level_mission.h"

namespace Uvro {

using DifficultyBag = std::array<PanelDifficulty, 10>;

class PanelSelector {
 public:
  static constexpr float MISSION_QUOTA = 0.3f;  // the share of a zone's panels that should serve each mission
  static constexpr int MISSION_PANEL_DESIRED_FREQUENCY = 3;

  // The panels of one zone, worked out one at a time. The selector, the zone and the bag must outlive it.
  class Sequence {
   public:
    std::optional<SegmentRef> Next();  // none once the zone is complete

   private:
    friend class PanelSelector;
    struct WaitingMission {
      int countDown;
      std::shared_ptr<LevelMission> mission;
    };

    void Prepare();
    PanelDifficulty NextDifficulty();
    std::optional<SegmentRef> Draw();
    bool SortByMissionNeed(std::vector<SegmentRef>& panels);

    PanelSelector* selector_ = nullptr;
    const ThemeZone* zone_ = nullptr;
    DifficultyBag* bag_ = nullptr;
    MissionList missions_;
    std::vector<WaitingMission> waiting_;
    std::array<std::vector<SegmentRef>, 3> unused_;  // by difficulty
    size_t bagIndex_ = 0;
    int produced_ = 0, desired_ = 0;
    bool prepared_ = false, ended_ = false;
  };

  explicit PanelSelector(bool pUseFlippedSegments) : useFlippedSegments(pUseFlippedSegments) {}

  // The first mission, the letters, steers nothing. The bag is reshuffled in place after every ten draws.
  Sequence SegmentList(const ThemeZone& pZone, DifficultyBag& pDifficulties, const MissionList& pMissions);

 private:
  struct MissionQuota {
    Flags panelFlags;
    int numberOfPanels = 0;

    void AddPanels(int n) { numberOfPanels += n; }
    bool Filled(int total) const {
      return static_cast<float>(numberOfPanels) / static_cast<float>(total) >= MISSION_QUOTA;
    }
  };
  using Panels = std::vector<std::shared_ptr<SegmentContents>>;

  void CloneSegments(Panels available, const MissionList& missions);
  void FillQuotas(const Panels& available, std::vector<MissionQuota>& quotas, int total);
  static bool QuotasCanBeFilled(const std::vector<MissionQuota>& quotas);
  static bool QuotasFilled(const std::vector<MissionQuota>& quotas, int total);
  static bool CheckSegmentHelpsQuota(const SegmentContents& panel, const std::vector<MissionQuota>& quotas, int total);
  int AddSegment(const std::shared_ptr<SegmentContents>& panel, std::vector<MissionQuota>& quotas);
  std::vector<SegmentRef>& MasterPool(PanelDifficulty difficulty);

  bool useFlippedSegments;
  std::vector<SegmentRef> m_ZoneEasySegments, m_ZoneMediumSegments, m_ZoneHardSegments;
};

}  // namespace Uvro
