// The running application as game code sees it.
#pragma once

#include <filesystem>
#include <string_view>

#include "engine/core/event.h"
#include "engine/core/math.h"

namespace Engine {

class Desktop;

namespace App {

bool IsRunning();
std::string_view Name();
std::string_view Version();
const std::filesystem::path& DataFolder();
Desktop& TheDesktop();  // engine/backends/desktop.h: addresses, clipboard, system facts

bool IsFocused();
bool IsQuitting();
// Each takes effect at the start of the next frame. Paused is in the background: the window is minimised.
void SetFocused(bool focused);
void SetPaused(bool paused);
void Quit();

void PostToMainThread(Action action);  // from any thread; runs at the start of the next frame

}  // namespace App

namespace Screen {

Int2 Size();      // pixels
Rect SafeArea();  // the part clear of cut-outs

}  // namespace Screen
}  // namespace Engine
