/*
 * Builds a zone's run of panels one at a time. A sequence prepares itself on the first call for a
 * panel: the selector fills one pool per difficulty, repeating panels that missions need, and the
 * sequence draws from copies of those pools, following the difficulty bag. Missions that have
 * waited long enough steer the draw. The pools belong to the selector and are rebuilt by each
 * preparation, so sequences of one selector share them.
 */
#include "runner/track/panel_selector.h"

#include "shell/common/helpers.h"

namespace Uvro {

// The sequence keeps the addresses of the zone, the bag and this selector, so all three must
// outlive it. The first mission is passed over, as the loop starts at 1.
PanelSelector::Sequence PanelSelector::SegmentList(const ThemeZone& pZone, DifficultyBag& pDifficulties,
                                                   const MissionList& pMissions) {
  Sequence sequence;
  sequence.selector_ = this;
  sequence.zone_ = &pZone;
  sequence.bag_ = &pDifficulties;
  for (size_t i = 1; i < pMissions.size(); ++i) {
    if (pMissions[i]->RelatedPanels() != PanelFlags::EMPTY) sequence.missions_.push_back(pMissions[i]);
  }
  return sequence;
}

std::vector<SegmentRef>& PanelSelector::MasterPool(PanelDifficulty difficulty) {
  if (difficulty == PanelDifficulty::Easy) return m_ZoneEasySegments;
  return difficulty == PanelDifficulty::Medium ? m_ZoneMediumSegments : m_ZoneHardSegments;
}

void PanelSelector::CloneSegments(Panels available, const MissionList& missions) {
  auto &easy = m_ZoneEasySegments, &medium = m_ZoneMediumSegments, &hard = m_ZoneHardSegments;
  easy = medium = hard = {};
  std::erase(available, nullptr);

  std::vector<MissionQuota> quotas;
  for (const auto& mission : missions) quotas.emplace_back().panelFlags.Add(mission->RelatedPanels());
  int total = 0;
  for (const auto& panel : available) {
    panel->AddSegmentHash();
    total += AddSegment(panel, quotas);
  }
  FillQuotas(available, quotas, total);

  // Medium is settled first because the other two borrow from it: with only hard panels, medium
  // becomes hard, then easy takes medium.
  if (medium.empty()) medium = easy.empty() ? hard : easy;
  if (easy.empty()) easy = medium;
  if (hard.empty()) hard = medium;
}

void PanelSelector::FillQuotas(const Panels& available, std::vector<MissionQuota>& quotas, int total) {
  // A count still zero after every panel was added once cannot be raised by repeating panels, so
  // the loop would find nothing to add for that mission.
  if (!QuotasCanBeFilled(quotas)) return Log::Info("quotas cannot be filled");
  for (size_t i = 0; !QuotasFilled(quotas, total); i = (i + 1) % available.size()) {
    if (CheckSegmentHelpsQuota(*available[i], quotas, total)) total += AddSegment(available[i], quotas);
  }
}

bool PanelSelector::QuotasCanBeFilled(const std::vector<MissionQuota>& quotas) {
  return std::ranges::count(quotas, 0, &MissionQuota::numberOfPanels) == 0;
}

bool PanelSelector::QuotasFilled(const std::vector<MissionQuota>& quotas, int total) {
  return std::ranges::all_of(quotas, [total](const MissionQuota& quota) { return quota.Filled(total); });
}

bool PanelSelector::CheckSegmentHelpsQuota(const SegmentContents& panel, const std::vector<MissionQuota>& quotas,
                                           int total) {
  return std::ranges::any_of(
      quotas, [&](const MissionQuota& quota) { return !quota.Filled(total) && panel.flags.Check(quota.panelFlags); });
}

int PanelSelector::AddSegment(const std::shared_ptr<SegmentContents>& panel, std::vector<MissionQuota>& quotas) {
  auto& pool = MasterPool(panel->difficulty);
  pool.push_back({panel, false});
  if (useFlippedSegments) pool.push_back({panel, true});
  const int added = useFlippedSegments ? 2 : 1;
  for (MissionQuota& quota : quotas) {
    if (panel->flags.Check(quota.panelFlags)) quota.AddPanels(added);
  }
  return added;
}

void PanelSelector::Sequence::Prepare() {
  prepared_ = true;
  selector_->CloneSegments(zone_->segmentList, missions_);
  if (zone_->forcedFirst) zone_->forcedFirst->AddSegmentHash();
  if (zone_->forcedLast) zone_->forcedLast->AddSegmentHash();
  // The upper bound is exclusive, hence the + 1: limits 3 and 5 give 3, 4 or 5.
  desired_ = Random::Range(zone_->minNumberOfSegments, zone_->maxNumberOfSegments + 1);
  for (const auto& mission : missions_) waiting_.push_back({0, mission});
}

std::optional<SegmentRef> PanelSelector::Sequence::Next() {
  if (ended_ || !zone_) return std::nullopt;
  if (!prepared_) {
    Prepare();
    if (zone_->forcedFirst) {
      produced_ = 1;
      return SegmentRef{zone_->forcedFirst};
    }
  }
  // One place is kept for the last panel. With a forced first and 5 desired, three are drawn,
  // bringing the count to 4, and forcedLast makes five; without it the zone ends at four.
  if (produced_ < desired_ - 1) {
    if (auto panel = Draw()) return panel;
  }
  ended_ = true;
  return zone_->forcedLast ? std::optional(SegmentRef{zone_->forcedLast}) : std::nullopt;
}

// Needs a bag that is not empty. The reshuffle after the last entry changes the caller's own bag,
// so its new order carries over.
PanelDifficulty PanelSelector::Sequence::NextDifficulty() {
  const PanelDifficulty difficulty = (*bag_)[bagIndex_];
  bagIndex_ = (bagIndex_ + 1) % bag_->size();
  if (bagIndex_ == 0) Extensions::Shuffle(*bag_);
  return difficulty;
}

std::optional<SegmentRef> PanelSelector::Sequence::Draw() {
  const PanelDifficulty difficulty = NextDifficulty();
  auto& panels = unused_[static_cast<size_t>(difficulty)];
  // Refilled only when used up, so a pool entry does not return until the rest of its difficulty
  // is drawn.
  if (panels.empty()) panels = selector_->MasterPool(difficulty);
  if (panels.empty()) return std::nullopt;

  for (WaitingMission& waiting : waiting_) --waiting.countDown;
  std::erase_if(waiting_, [](const WaitingMission& waiting) { return waiting.mission->WasCompleted(); });

  // After sorting, the front panel serves the due mission or, if none does, is random from the
  // shuffle.
  const int index = SortByMissionNeed(panels) ? 0 : Random::Range(0, static_cast<int>(panels.size()));
  const SegmentRef taken = panels[static_cast<size_t>(index)];
  panels.erase(panels.begin() + index);
  ++produced_;
  return taken;
}

// When a mission is due, puts the panels that serve it first, in any order, so that runs do not all open alike.
bool PanelSelector::Sequence::SortByMissionNeed(std::vector<SegmentRef>& panels) {
  // Counts start at 0 and drop before this test, so missions are due from the first draw; of -1
  // and -3, the -3 goes first.
  const auto due = std::ranges::min_element(waiting_, {}, &WaitingMission::countDown);
  if (due == waiting_.end() || due->countDown > 0) return false;
  due->countDown = MISSION_PANEL_DESIRED_FREQUENCY;
  const PanelFlags needed = due->mission->RelatedPanels();
  Extensions::Shuffle(panels);
  std::ranges::partition(panels, [needed](const SegmentRef& panel) { return panel.contents->flags.Check(needed); });
  return true;
}

}  // namespace Uvro
