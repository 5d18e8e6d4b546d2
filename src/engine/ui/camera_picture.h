// Has the Image on its object show what a camera with a target size draws.
#pragma once

#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

namespace Engine {

class CameraPicture : public Component {
 public:
  Ref<Camera> camera;

  void Describe(Fields& f) override { f("camera", camera); }

  void OnLateFrame() override {
    Image* image = Get<Image>();
    if (!image) return;
    if (!camera || !camera->IsRunning()) return Drop(*image);
    // The camera draws no more pixels than the widget shows at its resting size: one that grows for a moment does not
    // make it draw anew.
    if (const auto* rect = Get<RectTransform>(); rect && camera->targetSize.x >= 1 && camera->targetSize.y >= 1) {
      const Vec2 ratio = rect->Size() * Canvas::Scale() / camera->targetSize;
      const float scale = image->mode == ImageMode::Contain ? std::min(ratio.x, ratio.y) : std::max(ratio.x, ratio.y);
      camera->ShowAt(camera->targetSize * scale);
    }
    const auto& target = camera->Target();
    if (!target) return Drop(*image);
    if (!image->sprite || image->sprite->LiveTexture() != target) image->sprite = Sprite::FromTexture(target);
  }

  // The picture goes with the widget, so that a hidden screen holds none.
  void OnDisabled() override {
    if (Image* image = Get<Image>()) Drop(*image);
  }

 private:
  static void Drop(Image& image) {
    if (image.sprite && image.sprite->LiveTexture()) image.sprite.reset();
  }
};

}  // namespace Engine
