/*
 * Draws mission progress in three forms: a tracker of completed pieces, a popup that follows one
 * mission during a run, and a row on a card. The popup's routine polls its mission once per frame
 * and ends when the counter reaches the maximum. The row's three ShowInfo overloads each choose a
 * state and a text, then hand both to Fill, which does the switching.
 */
#include "runs/widgets/mission_widgets.h"

#include "data/save/player_record.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "runner/missions/level_mission.h"
#include "shell/common/helpers.h"
#include "shell/common/loading_bar.h"

namespace Uvro {

// The count drops by one per image: a count of 2 with three images gives on, on, off. Zero or less
// lights none, and a count above the size lights all.
void LightFirst(const std::vector<Ref<Image>>& images, int count) {
  for (const auto& image : images) image->SetEnabled(count-- > 0);
}

void MissionTrackerUI::Tracker::Describe(Fields& f) {
  f("container", container);
  f("numbers", numbers);
  f("numberSprites", numberSprites);
  f("pieces", pieces);
}

void MissionTrackerUI::Describe(Fields& f) {
  f("twoPieces", twoPieces);
  f("threePieces", threePieces);
}

void MissionTrackerUI::SetProgress(int completed, int total) {
  twoPieces.container->SetActive(total == 2);
  threePieces.container->SetActive(total != 2);
  // Any total other than 2 uses the three-piece layout.
  const Tracker& tracker = total == 2 ? twoPieces : threePieces;
  LightFirst(tracker.pieces, completed);
  const auto& pictures = tracker.numberSprites;
  // With pictures for 0 to 3, a completed count of 5 shows the last one. The list needs at least
  // one picture, because at() throws on an empty one.
  tracker.numbers->sprite = pictures.at(std::min(static_cast<size_t>(completed), pictures.size() - 1));
}

void MissionProgressPopup::Describe(Fields& f) {
  f("anim", anim);
  f("progressText", progressText);
  f("progressBar", progressBar);
  f("counter", counter);
  f("trackerUI", trackerUI);
  f("content", content);
  f("canvasGroup", canvasGroup);
}

// A pause hides the display, and so may have stopped a clip half-way.
void MissionProgressPopup::OnEnabled() { anim->Sample(anim->FindClip("show"), anim->ClipLength("show")); }

void MissionProgressPopup::InitializePopup() { content->alpha = 0; }

Routine MissionProgressPopup::ShowCR(std::shared_ptr<MissionAndProgress> entry) {
  const LevelMission& mission = *entry->mission;
  // Waiting for the hide clip lets the previous mission's text leave before it is replaced.
  co_await Extensions::PlayAndWait(anim, "hide");
  content->alpha = 1;
  anim->Play("show");
  progressText->text = mission.Description();

  for (;; co_await NextFrame()) {
    // A tutorial does not know its number of steps until the first of them.
    const int max = mission.Max(), shown = std::min(mission.Counter(), max);
    // A counter that overshoots is capped, so 7 of 5 is stored and shown as 5/5.
    entry->lastProgress = shown;
    counter->text = max > 0 ? fmt::format("{}/{}", shown, max) : "";
    progressBar->SetFillPercentage(Clamp01(mission.Percentage()));
    // Without the test on max, an unknown maximum of 0 would equal a counter of 0 and end the
    // routine at once.
    if (max > 0 && shown == max) break;
  }
}

void MissionProgressItem::Describe(Fields& f) {
  f("completedSceneObject", completedSceneObject);
  f("imcompletedSceneObject", imcompletedSceneObject);
  f("descriptions", descriptions);
  f("progressImage", progressImage);
  f("container", container);
}

void MissionProgressItem::ShowInfo(const LevelMission& mission) {
  const bool completed = mission.WasCompleted();
  Fill(completed, completed ? mission.Description() : mission.ResultSummary());
  if (progressImage) progressImage->fillAmount = Clamp01(mission.Percentage());
}

void MissionProgressItem::ShowInfo(const LevelMission& mission, const LevelProgress& progress) {
  Fill(progress.missionCompleted, mission.Description());
}

void MissionProgressItem::ShowInfo(const LevelProgress& progress) {
  const bool completed = progress.uvroLettersCompleted;
  Fill(completed, completed ? "All UVRO letter Collected" : "Collect all UVRO letters");
}

void MissionProgressItem::Fill(bool completed, const std::string& text) {
  completedSceneObject->SetActive(completed);
  imcompletedSceneObject->SetActive(!completed);
  container->SetActive(true);
  for (const auto& description : descriptions) description->text = text;
}

}  // namespace Uvro
