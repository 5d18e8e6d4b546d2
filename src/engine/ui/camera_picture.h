// Has the Image on its object show what a camera with a target size draws.
#pragma once

#include "engine/render/camera.h"
#include "engine/ui/image.h"

namespace Engine {

class CameraPicture : public Component {
 public:
  Ref<Camera> camera;

  void Describe(Fields& f) override { f("camera", camera); }

  void OnLateFrame() override {
    Image* image = Get<Image>();
    if (!image || !camera || !camera->Target()) return;
    if (!image->sprite || image->sprite->LiveTexture() != camera->Target()) {
      image->sprite = Sprite::FromTexture(camera->Target());
    }
  }
};

}  // namespace Engine
