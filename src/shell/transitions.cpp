/*
 * Hides the change from one main state to another behind an animated view. Cover shows the view
 * and plays the first clip; the view then stays active over the swap until Uncover has played the
 * second clip and hides it. Initialize needs the scene "UI" to be loaded, as it looks up its
 * screen there.
 */
#include "shell/transitions.h"

#include "engine/animation/animation.h"
#include "shell/common/audio_manager.h"
#include "shell/common/helpers.h"

namespace Uvro {
namespace {

// Both arguments come by value, so that the coroutine holds them while it waits for the clip;
// references could outlive what they point to.
Routine Cover(Ref<Animation> view, std::string clip) {
  view->SetActive(true);
  co_await Extensions::PlayAndWait(view, clip);
}

Routine Uncover(Ref<Animation> view, std::string clip) {
  co_await Extensions::PlayAndWait(view, clip);
  view->SetActive(false);
}

}  // namespace

void CloudTransitionScreen::Describe(Fields& f) { f("cloudsAnimation", cloudsAnimation); }

void WhiteFadeinTransitionScreen::Describe(Fields& f) { f("animation", animation); }

void CloudTransition::Initialize() {
  _screen = FindComponent<CloudTransitionScreen>();
  _screen->cloudsAnimation->SetActive(false);
}

Routine CloudTransition::BeforeExit() {
  // The sound starts before the routine for the clip is handed back.
  AudioManager::Instance()->PlayAudio(AudioClips::Clouds);
  return Cover(_screen->cloudsAnimation, "clouds_in");
}

Routine CloudTransition::AfterEnter() { return Uncover(_screen->cloudsAnimation, "clouds_out"); }

void WhiteTransition::Initialize() {
  _screen = FindComponent<WhiteFadeinTransitionScreen>();
  _screen->animation->SetActive(false);
}

Routine WhiteTransition::BeforeExit() { return Cover(_screen->animation, "whitefade_in"); }

Routine WhiteTransition::AfterEnter() { return Uncover(_screen->animation, "whitefade_out"); }

}  // namespace Uvro
