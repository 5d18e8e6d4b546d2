#pragma once

#include "engine/engine.h"

namespace Uvro {

// A mark that draws the eye to something new. It shows while the save slot's callout mark `markerID` is set.
class CalloutMarkerUI : public Component {
 public:
  std::string markerID;

  void RefreshState();
  void Describe(Fields& f) override { f("markerID", markerID); }
};

}  // namespace Uvro
