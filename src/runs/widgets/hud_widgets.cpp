/*
 * Switches and fills the seed button, plays the letter strip in and out, and puts the next tip on
 * the loading panel. The button's drain and the strip's showing are routines that run over several
 * frames; the rest takes effect at once.
 */
#include "runs/widgets/hud_widgets.h"

#include "engine/animation/animation.h"
#include "engine/ui/widgets.h"
#include "runs/widgets/mission_widgets.h"

namespace Uvro {
namespace {

constexpr double kLetterStripSeconds = 2;

struct TipsShown {
  size_t _currentItem = 0;
};

}  // namespace

void SeedCounterUI::Describe(Fields& f) {
  f("activationButton", activationButton);
  f("_buttonImage", _buttonImage);
  f("_seedPieces", _seedPieces);
  f("_fillContainer", _fillContainer);
  f("_seedImage", _seedImage);
}

void SeedCounterUI::OnEnabled() {
  EmptyContainers();
  Reset();
}

void SeedCounterUI::SetPerc(int seeds) { seeds > 0 ? ShowSeed(true) : EmptyContainers(); }

void SeedCounterUI::EmptyContainers() {
  for (const auto& piece : _seedPieces) piece->SetActive(false);
  _fillContainer->SetActive(false);
}

void SeedCounterUI::Reset() { ShowSeed(false); }

Routine SeedCounterUI::DrainButton(float seconds) {
  for (float remaining = seconds; remaining >= 0; remaining -= Time::Delta()) {
    // The fill is the share of time left: with 4 seconds in all and 3 remaining it is 0.75.
    _buttonImage->fillAmount = InverseLerp(0, seconds, remaining);
    co_await NextFrame();
  }
  Reset();
}

void SeedCounterUI::ShowSeed(bool held) {
  activationButton->SetActive(held);
  _seedImage->SetActive(held);
  _buttonImage->fillAmount = 1;
  _fillContainer->SetActive(false);
}

void UIUvroLetters::Describe(Fields& f) {
  f("uvroLetters", uvroLetters);
  f("anim", anim);
}

void UIUvroLetters::OnEnabled() {
  // A showing that was cut short would leave this flag set, and Show would then start no other.
  _playingAnim = false;
  Object().GetOrAdd<CanvasGroup>().alpha = 0;
}

void UIUvroLetters::Show(int collected) {
  // The letters are lit even while the strip is already out; such a call does not lengthen its
  // stay.
  LightFirst(uvroLetters, collected);
  if (!_playingAnim && Object().ActiveInHierarchy()) StartRoutine(ShowForAMoment());
}

Routine UIUvroLetters::ShowForAMoment() {
  _playingAnim = true;
  anim->Play("show");
  co_await Seconds(kLetterStripSeconds);
  anim->Play("hide");
  co_await NextFrame();
  _playingAnim = false;
}

void InfoLoadingItem::Describe(Fields& f) {
  f("sprite", sprite);
  f("message", message);
}

void LoadingTips::OnLoaded() {
  // Show takes the tip number modulo the size of this list, which must therefore not be zero.
  if (tips.empty()) throw ContentError(Path() + ": there must be at least one tip");
}

void LoadingInfoPanel::Describe(Fields& f) {
  f("_infoItems", _infoItems);
  f("_infoImage", _infoImage);
  f("_infoText", _infoText);
}

void LoadingInfoPanel::Show() {
  SetActive(true);
  _endTime = Time::Now() + LOADING_TIME;
  // With 3 tips, the fourth call comes back to the first one.
  const InfoLoadingItem& tip = _infoItems->tips[AppLocal<TipsShown>()._currentItem++ % _infoItems->tips.size()];
  _infoImage->sprite = tip.sprite;
  _infoText->text = tip.message;
}

}  // namespace Uvro
