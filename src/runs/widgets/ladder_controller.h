// An endless run's rivals: the distance of the next one ahead, a banner for those passed, and a bar with the leader's
// and the player's best distances. Distances are whole metres.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/animation/tween.h"
#include "engine/engine.h"

namespace Engine {
class CanvasGroup;
class Image;
class RectTransform;
class Slider;
class Text;
}  // namespace Engine

namespace Uvro {

struct DistanceLadderInfo {
  std::string playerID;
  int playerDistance = 0;
};

class LadderController : public Component {
 public:
  static constexpr float MaxTimer = 2;  // seconds that the banner stays after the last pass

  Ref<SceneObject> ladderContainer;
  Ref<Text> nextDistanceText, passedText;
  Ref<CanvasGroup> passedCanvas;
  Ref<Slider> bar;  // shown while it has markers
  Ref<RectTransform> barTextArea;
  std::shared_ptr<Template> playerMarkerPrefab, leaderMarkerPrefab;
  Ref<Image> fillImage;
  Color behindColor, passedColor;

  Event<std::string> OnStackEmpty;  // with the id of the last rival, once that one is passed too

  // Best first. A rival that the run has already gone beyond counts as passed at once and is never shown as the next
  // one, nor does it raise OnStackEmpty. Gives whether a rival is left ahead.
  bool SetupLadder(std::vector<DistanceLadderInfo> rivals);
  void ForgetRivals();
  void UpdateLadderUI(int distance);  // passes every rival that the run has gone beyond
  void SetupBar(float leaderDistance, float playerBest);
  void UpdateBar(int distance);
  void ClearCurrentMarkers();
  void SetContainer(bool shown) { ladderContainer->SetActive(shown); }
  void SetPassedCanvas(float opacity);
  void TickTimer();
  virtual void StackEmpty(const std::string& playerId) { OnStackEmpty.Invoke(playerId); }

  void Describe(Fields& f) override;
  void OnFrame() override;

 private:
  void FindNextPlayer();
  void ShowNextPlayer();
  std::optional<std::string> PassRivalsBehind();  // the id of the last one passed, if any
  void ShowPassedPlayer();
  void HidePassedPlayer();
  void ResetPassedPlayer();
  float SetupMarkers(const Template& marker, float distance);  // gives its place, from 0 to 1

  std::optional<DistanceLadderInfo> _nextPlayer;
  std::vector<DistanceLadderInfo> _currentPlayers;  // the nearest last
  Tween _fadeIn, _fadeOut;
  float _inputTimer = 0;
  bool _timerCanTick = false;
  int _playerCounter = 0;
  int _distance = 0;  // of the run, when it was last given
  float _maxDistance = 0, _playerPercentage = 0;
  std::vector<Ref<SceneObject>> _currentMarkers;
};

}  // namespace Uvro
