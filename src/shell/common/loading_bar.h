#pragma once

#include <algorithm>

#include "engine/engine.h"
#include "engine/ui/rect_transform.h"

namespace Uvro {

// A bar whose fill stretches across its track when full. Give the fill a pivot on the left.
class LoadingBar : public Component {
 public:
  void SetFillPercentage(float fraction) {
    _fillRect->SetActive(fraction > 0);
    _fillRect->SetSizeDelta(Vec2(_minSize, 0) * (1 - std::clamp(fraction, 0.0f, 1.0f)));
  }

  float ShownFill() const {  // from 0 to 1, as drawn
    if (!_fillRect->Object().ActiveSelf() || _minSize == 0) return 0;
    return 1 - _fillRect->SizeDelta().x / _minSize;
  }

  void Describe(Fields& f) override {
    f("_minSize", _minSize);
    f("_fillRect", _fillRect);
  }

 private:
  float _minSize = 0;  // added to the fill's width when it is empty, so negative
  Ref<RectTransform> _fillRect;
};

}  // namespace Uvro
