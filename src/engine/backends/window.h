// The window: where input comes from and frames go.
#pragma once

#include <memory>
#include <stdexcept>
#include <string>

#include "engine/core/math.h"
#include "engine/render/texture.h"

namespace Engine {

struct WindowOptions {
  std::string title;
  Int2 size{540, 960};
  bool fullscreen = false;
  bool offscreen = false;  // needs no display, and never waits for one
};

struct BackendError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

class Window {
 public:
  virtual ~Window() = default;
  virtual Int2 Size() const = 0;  // drawable pixels
  virtual void PumpEvents() {}    // passes them to Input::Send and App::SetFocused, SetPaused and Quit
  virtual void Present() {}
  virtual void SetIcon(const Bitmap&) {}
};

// With an OpenGL ES 3 context, made current. Throws BackendError when there is no display or no OpenGL ES.
std::unique_ptr<Window> OpenWindow(const WindowOptions& options);
std::unique_ptr<Window> MakeNullWindow(Int2 size);

}  // namespace Engine
