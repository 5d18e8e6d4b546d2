/*
 * Follows a run's distance past a list of rivals and along a bar. Each new distance takes the
 * rivals now behind off the list, adds them to the banner's count and, when the list runs out,
 * raises an event so that more can be supplied. The banner fades in on a pass, waits on a timer
 * that each further pass restarts, then fades out. The bar works apart from the list: SetupBar
 * fixes the scale that UpdateBar then uses.
 */
#include "runs/widgets/ladder_controller.h"

#include "engine/ui/widgets.h"

namespace Uvro {
namespace {

constexpr float kFadeInSeconds = 0.5f, kFadeOutSeconds = 2;
constexpr float kLeastLeaderDistance = 1000;
constexpr float kRoomAboveLeader = 1.2f;

}  // namespace

void LadderController::Describe(Fields& f) {
  f("ladderContainer", ladderContainer);
  f("nextDistanceText", nextDistanceText);
  f("passedText", passedText);
  f("passedCanvas", passedCanvas);
  f("bar", bar);
  f("barTextArea", barTextArea);
  f("playerMarkerPrefab", playerMarkerPrefab);
  f("leaderMarkerPrefab", leaderMarkerPrefab);
  f("fillImage", fillImage);
  f("behindColor", behindColor);
  f("passedColor", passedColor);
}

bool LadderController::SetupLadder(std::vector<DistanceLadderInfo> rivals) {
  _currentPlayers = std::move(rivals);
  FindNextPlayer();
  // The comparison uses the distance last given to UpdateLadderUI. PassRivalsBehind refreshes the
  // text itself when it passes someone.
  if (!PassRivalsBehind()) ShowNextPlayer();
  return _nextPlayer.has_value();
}

void LadderController::ForgetRivals() {
  _currentPlayers.clear();
  _nextPlayer.reset();
  ShowNextPlayer();
  _fadeIn.Kill();
  _fadeOut.Kill();
  _timerCanTick = false;
  _inputTimer = 0;
  _playerCounter = 0;
  // A list for the next run must not be measured against the distance of the last one.
  _distance = 0;
}

void LadderController::FindNextPlayer() {
  _nextPlayer.reset();
  if (_currentPlayers.empty()) return;
  // The nearest rival is at the back, so taking it moves none of the others.
  _nextPlayer = std::move(_currentPlayers.back());
  _currentPlayers.pop_back();
}

// Until more rivals come, the text says that none is known, rather than naming one who is behind.
void LadderController::ShowNextPlayer() {
  nextDistanceText->text = _nextPlayer ? fmt::format("{}m", _nextPlayer->playerDistance) : "...";
}

std::optional<std::string> LadderController::PassRivalsBehind() {
  std::optional<std::string> last;
  int passed = 0;
  // At a distance of 500 with rivals at 450, 480 and 600, two are passed, the id of the one at 480
  // is returned and 600 is next. A rival at exactly 500 is not passed yet.
  for (; _nextPlayer && _nextPlayer->playerDistance < _distance; ++passed) {
    last = std::move(_nextPlayer->playerID);
    FindNextPlayer();
  }
  if (passed == 0) return last;
  ShowNextPlayer();
  _playerCounter += passed;
  passedText->text = fmt::format("YOU PASSED<br>{} PLAYER{}!", _playerCounter, _playerCounter == 1 ? "" : "S");
  _inputTimer = 0;
  _timerCanTick = true;
  if (!_fadeIn.Running()) ShowPassedPlayer();
  return last;
}

void LadderController::UpdateLadderUI(int distance) {
  _distance = distance;
  // With the list used up this returns early, so StackEmpty is called once for it and not on every
  // update.
  if (!_nextPlayer) return;
  const auto last = PassRivalsBehind();
  if (!last || _nextPlayer) return;
  Log::Info("PLAYER STACK EMPTY, FETCHING MORE DATA AROUND: " + Log::Quote(*last));
  StackEmpty(*last);
}

void LadderController::SetPassedCanvas(float opacity) { passedCanvas->alpha = opacity; }

void LadderController::TickTimer() {
  if (_timerCanTick) _inputTimer += Time::Delta();
}

void LadderController::OnFrame() {
  TickTimer();
  if (_inputTimer < MaxTimer || _fadeOut.Running()) return;
  // Stopping and clearing the timer makes the banner fade out once, until another pass starts the
  // timer again.
  _timerCanTick = false;
  _inputTimer = 0;
  HidePassedPlayer();
}

void LadderController::ShowPassedPlayer() {
  // Both fades drive the same opacity, so the old one must end first. The new one starts from the
  // present opacity, without a jump.
  _fadeOut.Kill();
  Log::Info("<color=red>Showing panel (playerCount: {})</color>", _playerCounter);
  _fadeIn = Tweens::To(*passedCanvas, passedCanvas->alpha, 1.0f, kFadeInSeconds);
}

void LadderController::HidePassedPlayer() {
  Log::Info("<color=green>Hiding panel (playerCount: {})</color>", _playerCounter);
  _fadeOut = Tweens::To(*passedCanvas, passedCanvas->alpha, 0.0f, kFadeOutSeconds);
  // The count lasts until the fade-out is complete: after 3 passes, one more during the fade makes
  // the banner say 4.
  _fadeOut.OnComplete(this, [this] { ResetPassedPlayer(); });
}

void LadderController::ResetPassedPlayer() {
  Log::Info("<color=blue>Resetting panel (playerCount: {})</color>", _playerCounter);
  _playerCounter = 0;
}

void LadderController::SetupBar(float leaderDistance, float playerBest) {
  // A leader at 500 is raised to 1000, which gives a scale of 1200 and a marker at about 0.83 of
  // the bar.
  leaderDistance = std::max(leaderDistance, kLeastLeaderDistance);
  _maxDistance = leaderDistance * kRoomAboveLeader;
  ClearCurrentMarkers();
  // This has to follow ClearCurrentMarkers, which hides the bar.
  bar->SetActive(true);
  Log::Info("Setting up containers. Leader: {} | Player: {} | max: {}", leaderDistance, playerBest, _maxDistance);
  SetupMarkers(*leaderMarkerPrefab, leaderDistance);
  if (playerBest > 0) _playerPercentage = SetupMarkers(*playerMarkerPrefab, playerBest);
}

float LadderController::SetupMarkers(const Template& marker, float distance) {
  const float place = InverseLerp(0, _maxDistance, distance);
  // Measured from the middle: in an area 600 high, a place of 0.75 gives 150 and a place of 0.25
  // gives -150.
  const float y = barTextArea->Size().y * (place - 0.5f);
  Log::Info("Positioning prefab {} at: {}", marker.Root().name, y);
  SceneObject& placed = Instantiate(marker, &barTextArea->Object());
  placed.GetOrAdd<RectTransform>().SetAnchoredPosition({0, y});
  _currentMarkers.emplace_back(placed);
  return place;
}

void LadderController::ClearCurrentMarkers() {
  for (const auto& marker : std::exchange(_currentMarkers, {})) marker->Destroy();
  _playerPercentage = 0;
  bar->SetActive(false);
}

void LadderController::UpdateBar(int distance) {
  bar->SetValue(InverseLerp(0, _maxDistance, static_cast<float>(distance)));
  // Level with the player's best still counts as behind. Without a best the mark is 0, so the
  // colour changes as soon as the bar leaves zero.
  fillImage->color = bar->Value() > _playerPercentage ? passedColor : behindColor;
}

}  // namespace Uvro
