/*
 * Draws wireframes for a developer and writes a panel's name on screen. A box hands its corners to
 * the line drawer, which joins neighbours, while the name label consults the developer switches on
 * each update.
 */
#include "runner/scenery/debug_views.h"

#include "data/config/in_game_config.h"
#include "engine/render/debug_shapes.h"
#include "engine/ui/text.h"
#include "runner/run_context.h"

namespace Uvro {

void DebugDraw::Lines(Color color, float seconds, std::initializer_list<Vec3> points) {
  for (size_t i = 1; i < points.size(); ++i)
    DebugShapes::Line(points.begin()[i - 1], points.begin()[i], color, seconds);
}

void Box::Draw(Color color, float seconds) const {
  // The first corner is repeated at the end to close the loop: five points give four lines. Front
  // and back are drawn, not the four edges between them.
  DebugDraw::Lines(color, seconds,
                   {FrontTopRight(), FrontTopLeft(), FrontBottomLeft(), FrontBottomRight(), FrontTopRight()});
  DebugDraw::Lines(color, seconds,
                   {BackTopRight(), BackTopLeft(), BackBottomLeft(), BackBottomRight(), BackTopRight()});
}

void UI::DebugPanelNameController::Describe(Fields& f) {
  SingletonPattern::Describe(f);
  f("panelName", panelName);
}

void UI::DebugPanelNameController::UpdatePanelName(const std::string& name) {
  if (!DeveloperSwitches().showPanelNames) return DisablePanelName();
  panelName->SetActive(true);
  panelName->text = name;
}

void UI::DebugPanelNameController::DisablePanelName() {
  panelName->SetActive(false);
  panelName->text.clear();
}

}  // namespace Uvro
