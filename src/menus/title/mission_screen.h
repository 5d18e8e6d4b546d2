#pragma once

#include "engine/audio/audio.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/text.h"
#include "framework/menus.h"

namespace Uvro {

// The views of a start screen on which a character is picked for the run. No state shows one at present.
class MissionScreen : public MenuScreen {
 public:
  Ref<Text> charNameDisplay;
  Ref<SceneObject> charSelect, charPosition;
  Ref<Button> runButton;
  Ref<MeshRenderer> skyMeshFilter, UIGroundFilter;
  std::shared_ptr<AudioClip> menuTheme;

  void Describe(Fields& f) override {
    MenuScreen::Describe(f);
    f("charNameDisplay", charNameDisplay);
    f("charSelect", charSelect);
    f("charPosition", charPosition);
    f("runButton", runButton);
    f("skyMeshFilter", skyMeshFilter);
    f("UIGroundFilter", UIGroundFilter);
    f("menuTheme", menuTheme);
  }
};

}  // namespace Uvro
