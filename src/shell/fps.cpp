/*
 * Draws a smoothed frame time, and the rate that follows from it, in each late frame.
 */
#include "shell/fps.h"

#include "engine/gui/gui.h"

namespace Uvro {

void Fps::OnLateFrame() {
  constexpr float kSmoothing = 0.1f;
  // Moves a tenth of the way to the newest frame: from 20 ms, a frame of 30 ms gives 21 ms.
  deltaTime += (Time::UnscaledDelta() - deltaTime) * kSmoothing;
  // The average starts at 0, and the label divides by it.
  if (deltaTime <= 0) return;

  const Vec2 strip(Screen::Size().x, Screen::Size().y * 2 / 50);
  Gui::Label({Vec2(0), strip}, fmt::format("{:.1f} ms ({:.0f} fps)", deltaTime * 1000, 1 / deltaTime), strip.y,
             Color(0, 0, 0.5f));
}

}  // namespace Uvro
