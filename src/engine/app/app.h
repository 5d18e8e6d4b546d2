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
// Has the C library give what it holds of freed memory back to the system: after much is freed, as when a screen
// closes. A scene change does so anyway.
void GiveBackFreedMemory();

void PostToMainThread(Action action);  // from any thread; runs at the start of the next frame

}  // namespace App

namespace Screen {

Int2 Size();      // pixels
Rect SafeArea();  // the part clear of cut-outs

}  // namespace Screen
}  // namespace Engine
