// Small helpers for screens.
#pragma once

#include "engine/animation/clip.h"
#include "engine/engine.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "menus/widgets/touch.h"

namespace Uvro {

// Keeps its rectangle, and its parent's place in a layout, as high as its picture is at the current width.
class ImageFit : public Component {
 public:
  void OnLateFrame() override;
};

// Copies a field's text to the clipboard, and flashes a label. A button on the same object does it when pressed.
class CopyTextManager : public Component {
 public:
  Ref<InputField> inputField;
  Ref<CanvasGroup> copiedText;

  void CopyText();

  void Describe(Fields& f) override;
  void OnCreated() override;
};

// Hands the clip event "CallAnimationEvent" to code.
class AnimationEventForwarder : public Component, public AnimationEventReceiver {
 public:
  Action callback;

  void CallAnimationEvent();
  bool OnAnimationEvent(std::string_view name) override;
};

class AlternateImages : public Component {
 public:
  std::vector<std::shared_ptr<Sprite>> sprites;

  void ChangeImage(int index);  // clamped
  void Describe(Fields& f) override { f("sprites", sprites); }
};

// Lets a swipe drag an object up and down, and springs it to the place nearest to where it was flung.
class SnapSwipe : public Component {
 public:
  Ref<SceneObject> movingObject;
  std::vector<Ref<SceneObject>> snapPositions;
  float swipeSpeed = 1;
  float springForce = 1;
  float damping = 0.1f;  // between 0 and 2
  Event<int> onPositionChanged;

  void Describe(Fields& f) override;
  void OnCreated() override { _camStartingPos = _prevCameraPos = movingObject->Position(); }
  void OnFixedStep() override;

 private:
  void Settle();

  Vec3 _camStartingPos, _snapPosition, _prevCameraPos;
  float _velocity = 0;  // a distance for each fixed step
  int _selectedPosition = 0;
  SwipeDetector _swipeDetector;
};

}  // namespace Uvro
