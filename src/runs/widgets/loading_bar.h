#pragma once

#include "engine/engine.h"
#include "engine/ui/rect_transform.h"

namespace Uvro {

// A bar whose fill stretches across it, with its pivot on the left.
class LoadingBar : public Component {
 public:
  void SetFillPercentage(float fraction) {
    _fillRect->SetActive(fraction > 0);
    _fillRect->SetSizeDelta(Vec2(_minSize, 0) * (1 - Clamp01(fraction)));
  }

  void Describe(Fields& f) override {
    f("_minSize", _minSize);
    f("_fillRect", _fillRect);
  }

 private:
  float _minSize = 0;  // what is added to the fill's width when the bar is empty, so below 0
  Ref<RectTransform> _fillRect;
};

}  // namespace Uvro
