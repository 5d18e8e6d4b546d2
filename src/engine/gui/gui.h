// The immediate-mode GUI, for developers' overlays: Dear ImGui on our input, drawn over everything else.
// Call it from OnLateFrame, in every frame in which it should show. A frame without a call costs nothing.
#pragma once

#include <string_view>

#include "engine/core/math.h"

namespace Engine {

struct DrawList;

namespace Gui {

// Text from the top left corner of the area. The area (from the screen's bottom left) and the size are in pixels.
void Label(const Rect& area, std::string_view text, float fontSize, Color color);

// Call before using <imgui.h> directly. Its units are those of a 1080 x 1920 screen, from the top left corner.
void Use();
void SetFontSize(float units);  // for the current ImGui window

void Draw(DrawList& list);  // for Application: ends the GUI's frame and appends it

}  // namespace Gui
}  // namespace Engine
