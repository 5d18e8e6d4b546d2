// Small parts of a run's display. The seed counter and the letter strip start afresh whenever they are shown.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/engine.h"

namespace Engine {
class Animation;
class Button;
class Image;
class Sprite;
class Text;
}  // namespace Engine

namespace Uvro {

class SeedCounterUI : public Component {
 public:
  Ref<Button> activationButton;

  void SetPerc(int seeds);                        // with none, the button stays as it was
  void ShowMagnetRemaining(float /*seconds*/) {}  // the power-up disc shows that
  void EmptyContainers();
  void Reset();
  Routine DrainButton(float seconds);  // empties the button over that time, then resets

  void Describe(Fields& f) override;
  void OnEnabled() override;

 private:
  void ShowSeed(bool held);

  Ref<Image> _buttonImage, _seedImage;
  std::vector<Ref<SceneObject>> _seedPieces;
  Ref<SceneObject> _fillContainer;
};

// Slides in for a moment with each letter found. Its object has a canvas group.
class UIUvroLetters : public Component {
 public:
  std::vector<Ref<Image>> uvroLetters;
  Ref<Animation> anim;  // "show" and "hide"

  void Show(int collected);

  void Describe(Fields& f) override;
  void OnEnabled() override;

 private:
  Routine ShowForAMoment();

  bool _playingAnim = false;
};

struct InfoLoadingItem {
  std::shared_ptr<Sprite> sprite;
  std::string message;

  void Describe(Fields& f);
};

// content/text/tips.json; never empty.
struct LoadingTips : Asset {
  std::vector<InfoLoadingItem> tips;

  void Describe(Fields& f) override { f("tips", tips); }
  void OnLoaded() override;
};

// Covers the loading of a level with a tip. All panels go through the tips together, in turn.
class LoadingInfoPanel : public Component {
 public:
  static constexpr double LOADING_TIME = 3;

  void Show();
  void Hide() { SetActive(false); }
  bool IsTimeOff() const { return _endTime < Time::Now(); }

  void Describe(Fields& f) override;

 private:
  std::shared_ptr<LoadingTips> _infoItems;
  Ref<Image> _infoImage;
  Ref<Text> _infoText;
  double _endTime = 0;
};

}  // namespace Uvro
