/*
 * Lists the widgets of the run displays and pause overlays under their names, and fills in the
 * quest summary. Each screen's Describe calls its base class first and then adds its own widgets,
 * so a derived screen offers the whole set. QuestSummary is a plain struct outside that chain, and
 * a screen that includes it has to call DescribeQuest itself.
 */
#include "runs/states/run_screens.h"

#include "engine/ui/text.h"
#include "runner/duration_disc.h"
#include "runner/track/track_manager.h"
#include "runs/widgets/hud_widgets.h"
#include "runs/widgets/ladder_controller.h"
#include "runs/widgets/mission_widgets.h"

namespace Uvro {

std::string DistanceText(const TrackManager& track) { return fmt::format("{}m", track.DistanceTraveled()); }

void RunScreen::Describe(Fields& f) {
  MenuScreen::Describe(f);
  f("loadingScreen", loadingScreen);
  f("coinText", coinText);
  f("distanceText", distanceText);
  f("countdownText", countdownText);
  f("powerupCountdownText", powerupCountdownText);
  f("lifeRectTransform", lifeRectTransform);
  f("wholeUI", wholeUI);
  f("topUIContainer", topUIContainer);
  f("pauseButton", pauseButton);
  f("seedCounter", seedCounter);
  f("specialRimuButton", specialRimuButton);
  f("specialPoroporoButton", specialPoroporoButton);
  f("specialOneUpButton", specialOneUpButton);
  f("specialRimuCounter", specialRimuCounter);
  f("specialPoroporoCounter", specialPoroporoCounter);
  f("specialOneUpCounter", specialOneUpCounter);
  f("durationDisc", durationDisc);
}

void InGameScreen::Describe(Fields& f) {
  RunScreen::Describe(f);
  f("missionProgressPopup", missionProgressPopup);
  f("letters", letters);
}

void EndlessGameScreen::Describe(Fields& f) {
  RunScreen::Describe(f);
  f("torrikText", torrikText);
  f("ladderController", ladderController);
}

void QuestSummary::DescribeQuest(Fields& f) {
  f("uvroLetters", uvroLetters);
  f("mission1", mission1);
  f("mission2", mission2);
  f("mission3", mission3);
}

// Expects the letters at index 0 of levelMissions and the missions after them.
void QuestSummary::ShowQuest(const TrackManager& track) const {
  LightFirst(uvroLetters, track.LettersCollected());
  size_t index = 1;  // past the letters
  for (const auto& row : {mission1, mission2, mission3}) {
    // With the letters and two missions the list holds three entries: the rows take indexes 1 and
    // 2, and the third row finds 3 out of range and is hidden.
    const bool used = index < track.levelMissions.size();
    // Switches rows on as well as off, since a level with fewer missions may have hidden them
    // before.
    row->SetActive(used);
    if (used) row->ShowInfo(*track.levelMissions[index++]);
  }
}

void PauseScreen::Describe(Fields& f) {
  MenuScreen::Describe(f);
  f("distance", distance);
  f("ResumeButton", ResumeButton);
  f("RestartButton", RestartButton);
  f("HomeButton", HomeButton);
}

void InGamePauseScreen::Describe(Fields& f) {
  PauseScreen::Describe(f);
  // The second base is no MenuScreen, so the call above does not reach its widgets.
  DescribeQuest(f);
}

void EndlessGamePauseScreen::Describe(Fields& f) {
  PauseScreen::Describe(f);
  f("feathers", feathers);
  f("torriks", torriks);
}

}  // namespace Uvro
