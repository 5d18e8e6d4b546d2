// What only a developer sees of a run.
#pragma once

#include <initializer_list>
#include <string>

#include "engine/engine.h"
#include "shell/common/singleton.h"

namespace Engine {
class Text;
}

namespace Uvro {

namespace DebugDraw {
void Lines(Color color, float seconds, std::initializer_list<Vec3> points);  // from each to the next
}

// Front is +z.
class Box {
 public:
  Box(Vec3 center, Vec3 halfSize) : _center(center), _halfSize(halfSize) {}

  Vec3 FrontTopRight() const { return Corner(1, 1, 1); }
  Vec3 FrontTopLeft() const { return Corner(-1, 1, 1); }
  Vec3 FrontBottomRight() const { return Corner(1, -1, 1); }
  Vec3 FrontBottomLeft() const { return Corner(-1, -1, 1); }
  Vec3 BackTopRight() const { return Corner(1, 1, -1); }
  Vec3 BackTopLeft() const { return Corner(-1, 1, -1); }
  Vec3 BackBottomRight() const { return Corner(1, -1, -1); }
  Vec3 BackBottomLeft() const { return Corner(-1, -1, -1); }

  static Vec3 Scale(Vec3 vector, float x, float y, float z) { return vector * Vec3(x, y, z); }
  void Draw(Color color, float seconds) const;

 private:
  Vec3 Corner(float x, float y, float z) const { return _center + Scale(_halfSize, x, y, z); }

  Vec3 _center, _halfSize;
};

namespace UI {

// Names the hero's panel while the developer switch showPanelNames is on.
class DebugPanelNameController : public SingletonPattern<DebugPanelNameController> {
 public:
  Ref<Text> panelName;

  void UpdatePanelName(const std::string& name);
  void DisablePanelName();
  void Describe(Fields& f) override;
};

}  // namespace UI
}  // namespace Uvro
