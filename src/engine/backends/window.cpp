/*
 * Opens an SDL window with an OpenGL ES 3 context, or makes a window that has nothing but a size.
 * PumpEvents drains SDL's queue through Handle, which passes input to Input::Send, and focus,
 * pause and quit to App. Positions are sent in drawable pixels counted from the bottom left
 * corner. They are worked out from size_, which is measured again only after the queue is empty,
 * so during a drain they go by the size measured before it.
 */
#include "engine/backends/window.h"

#include <GLES3/gl3.h>
#include <SDL.h>
#include <fmt/core.h>

#include "engine/app/app.h"
#include "engine/input/input.h"

#ifdef PELLOWIN_SANITIZE
// The graphics driver and the desktop bus that the window system opens never free some of their memory. They stay
// loaded, so that the leak checker can tell whose that is, and the race checker which library a report comes from.
extern "C" int dlclose(void*) { return 0; }
// LeakSanitizer finds this function by its name. A leak is passed over when one of these libraries
// is in the stack that allocated it.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:_dri.so\nleak:_mesa.so\nleak:libLLVM\nleak:libdbus-1.so\n";
}
extern "C" const char* __lsan_default_options() { return "print_suppressions=0"; }
#endif

namespace Engine {
namespace {

using Type = InputEvent::Type;

// SendFinger numbers touches from 1, so the mouse's left button shares its number with none of
// them.
constexpr int kMouseFinger = 0;

class NullWindow : public Window {
 public:
  explicit NullWindow(Int2 size) : size_(size) {}
  Int2 Size() const override { return size_; }

 private:
  Int2 size_;
};

// Goes by the symbol on the key and not by its position, so it follows the keyboard layout. A key
// without an entry gives Key::None, which Handle drops.
Key KeyOf(SDL_Keycode code) {
  // Needs Key to list the letters, digits and function keys in SDL's order without gaps: SDLK_c is
  // 2 past SDLK_a, so it becomes the key 2 past Key::A.
  const auto within = [code](SDL_Keycode first, Key key) {
    return static_cast<Key>(static_cast<int>(key) + code - first);
  };
  if (code >= SDLK_a && code <= SDLK_z) return within(SDLK_a, Key::A);
  if (code >= SDLK_0 && code <= SDLK_9) return within(SDLK_0, Key::Digit0);
  if (code >= SDLK_F1 && code <= SDLK_F12) return within(SDLK_F1, Key::F1);
  switch (code) {
    case SDLK_UP: return Key::Up;
    case SDLK_DOWN: return Key::Down;
    case SDLK_LEFT: return Key::Left;
    case SDLK_RIGHT: return Key::Right;
    case SDLK_ESCAPE:
    // Android's back button.
    case SDLK_AC_BACK: return Key::Escape;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return Key::Return;
    case SDLK_SPACE: return Key::Space;
    case SDLK_TAB: return Key::Tab;
    case SDLK_BACKSPACE: return Key::Backspace;
    case SDLK_DELETE: return Key::Delete;
    case SDLK_HOME: return Key::Home;
    case SDLK_END: return Key::End;
    case SDLK_LCTRL: return Key::LeftControl;
    case SDLK_RCTRL: return Key::RightControl;
    case SDLK_LSHIFT: return Key::LeftShift;
    case SDLK_RSHIFT: return Key::RightShift;
    case SDLK_LALT: return Key::LeftAlt;
    case SDLK_RALT: return Key::RightAlt;
    default: return Key::None;
  }
}

// Keeps SDL running for as long as it lives. The hints come before SDL_InitSubSystem, which picks
// the video driver by them.
struct SdlVideo {
  explicit SdlVideo(bool offscreen) {
    // Left to itself SDL falls back on a driver that shows nothing, and Wayland complains when it is asked in vain.
    const char* visible = SDL_getenv("WAYLAND_DISPLAY") ? "x11,wayland" : "x11,kmsdrm";
    // The override beats the environment variable SDL_VIDEODRIVER, while with the default priority
    // that variable wins over this list.
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, offscreen ? "offscreen" : visible,
                            offscreen ? SDL_HINT_OVERRIDE : SDL_HINT_DEFAULT);
    // Otherwise SDL would report a touch as mouse events too, and it would be sent twice, once as
    // kMouseFinger.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    // The click that gives the window focus arrives as a press as well.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    // SDL would otherwise catch SIGINT and SIGTERM and turn them into SDL_QUIT.
    if (offscreen) SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
      throw BackendError(fmt::format("there is no display to open a window on ({})", SDL_GetError()));
    }
  }
  ~SdlVideo() { SDL_Quit(); }
};

// A portrait window is easily taller than a laptop's screen.
Int2 FitToDisplay(Int2 size) {
  constexpr int kTitleBar = 48;
  SDL_Rect usable;
  // An unknown or tiny display leaves the size as it was asked for.
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.h <= kTitleBar || size.y <= usable.h) return size;
  const int height = usable.h - kTitleBar;
  // Keeps the proportions: 540 by 960 with 800 usable rows becomes 423 by 752.
  return {std::max(1, size.x * height / size.y), height};
}

class SdlWindow : public Window {
 public:
  explicit SdlWindow(const WindowOptions& options) : video_(options.offscreen), offscreen_(options.offscreen) {
    // SDL reads these attributes when it makes the window and the context, so they have to be set
    // first.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    for (const auto channel : {SDL_GL_RED_SIZE, SDL_GL_GREEN_SIZE, SDL_GL_BLUE_SIZE}) SDL_GL_SetAttribute(channel, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);

    const Int2 size = options.offscreen ? options.size : FitToDisplay(options.size);
    const Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI |
                         (options.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    window_.reset(
        SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.x, size.y, flags));
    if (window_) context_.reset(SDL_GL_CreateContext(window_.get()));
    // Without a window no context is tried, so this check covers both failures.
    if (!context_) throw BackendError(fmt::format("OpenGL ES 3 is not available ({})", SDL_GetError()));
    // Present waits for the display's refresh, except offscreen.
    SDL_GL_SetSwapInterval(options.offscreen ? 0 : 1);
    if (!options.offscreen) SDL_SetWindowMinimumSize(window_.get(), 180, 240);
    MeasureDrawable();
  }

  Int2 Size() const override { return size_; }
  void Present() override {
    SDL_GL_SwapWindow(window_.get());
    // With no display to wait for, frames would queue up in the driver, each with its memory.
    if (offscreen_) glFinish();
  }

  void SetIcon(const Bitmap& icon) override {
    // The surface only borrows the bitmap's pixels. SDL_SetWindowIcon makes its own copy, so both
    // may go afterwards.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(icon.pixels.data()), icon.width,
                                                              icon.height, 32, icon.width * 4, SDL_PIXELFORMAT_RGBA32);
    SDL_SetWindowIcon(window_.get(), surface);
    SDL_FreeSurface(surface);
  }

  void PumpEvents() override {
    for (SDL_Event event; SDL_PollEvent(&event);) Handle(event);
    MeasureDrawable();
  }

 private:
  void MeasureDrawable() {
    SDL_GL_GetDrawableSize(window_.get(), &size_.x, &size_.y);
    // Keeps each side at 1 or more, so that dividing by the size is defined.
    size_ = glm::max(size_, Int2(1));
  }

  // From a share of the window, counted from its top left corner.
  Vec2 Pixel(Vec2 share) const { return Vec2(share.x, 1 - share.y) * Vec2(size_); }

  // SDL gives the mouse in window points, which can be larger than pixels. With 540 by 960 points
  // over 1080 by 1920 pixels, the point (135, 240) is the share (0.25, 0.25) and so the pixel
  // (270, 1440).
  Vec2 MousePixel(int x, int y) const {
    Int2 points;
    SDL_GetWindowSize(window_.get(), &points.x, &points.y);
    return Pixel(Vec2(x, y) / Vec2(glm::max(points, Int2(1))));
  }

  void SendFinger(Type type, const SDL_TouchFingerEvent& finger) const {
    // A touch pad's fingers steer the mouse; only those on a screen are touches.
    if (SDL_GetTouchDeviceType(finger.touchId) != SDL_TOUCH_DEVICE_DIRECT) return;
    // The low 24 bits of SDL's 64-bit id fit an int and stay positive with 1 added. SDL already
    // gives a finger's position as a share of the window.
    Input::Send({type, Key::None, 1 + static_cast<int>(finger.fingerId & 0xffffff), Pixel({finger.x, finger.y})});
  }

  void Handle(const SDL_Event& event) const {
    switch (event.type) {
      case SDL_QUIT: App::Quit(); break;
      case SDL_WINDOWEVENT: Handle(event.window); break;
      case SDL_KEYDOWN:
      case SDL_KEYUP:
        if (const Key key = KeyOf(event.key.keysym.sym); key != Key::None) {
          Input::Send({event.type == SDL_KEYUP ? Type::KeyUp
                       : event.key.repeat      ? Type::KeyRepeat
                                               : Type::KeyDown,
                       key});
        }
        break;
      case SDL_TEXTINPUT: Input::Send({.type = Type::Text, .text = event.text.text}); break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        if (event.button.button != SDL_BUTTON_LEFT) break;
        Input::Send({event.type == SDL_MOUSEBUTTONUP ? Type::FingerUp : Type::FingerDown, Key::None, kMouseFinger,
                     MousePixel(event.button.x, event.button.y)});
        break;
      case SDL_MOUSEMOTION:
        // Motion counts as a finger's only while the left button is held.
        Input::Send({event.motion.state & SDL_BUTTON_LMASK ? Type::FingerMove : Type::Hover, Key::None, kMouseFinger,
                     MousePixel(event.motion.x, event.motion.y)});
        break;
      case SDL_MOUSEWHEEL:
        // For the wheel, position carries the distance scrolled and not a place.
        Input::Send({.type = Type::Wheel, .position = {event.wheel.preciseX, event.wheel.preciseY}});
        break;
      case SDL_FINGERDOWN: SendFinger(Type::FingerDown, event.tfinger); break;
      case SDL_FINGERMOTION: SendFinger(Type::FingerMove, event.tfinger); break;
      case SDL_FINGERUP: SendFinger(Type::FingerUp, event.tfinger); break;
    }
  }

  static void Handle(const SDL_WindowEvent& event) {
    switch (event.event) {
      case SDL_WINDOWEVENT_FOCUS_GAINED: App::SetFocused(true); break;
      case SDL_WINDOWEVENT_FOCUS_LOST: App::SetFocused(false); break;
      case SDL_WINDOWEVENT_MINIMIZED: App::SetPaused(true); break;
      case SDL_WINDOWEVENT_RESTORED:
      case SDL_WINDOWEVENT_MAXIMIZED: App::SetPaused(false); break;
    }
  }

  // Members are destroyed from last to first, so the context goes before its window, and SDL shuts
  // down after both. Keep this order.
  SdlVideo video_;
  bool offscreen_;
  std::unique_ptr<SDL_Window, void (*)(SDL_Window*)> window_{nullptr, SDL_DestroyWindow};
  std::unique_ptr<void, void (*)(void*)> context_{nullptr, SDL_GL_DeleteContext};
  Int2 size_;
};

}  // namespace

std::unique_ptr<Window> OpenWindow(const WindowOptions& options) { return std::make_unique<SdlWindow>(options); }
std::unique_ptr<Window> MakeNullWindow(Int2 size) { return std::make_unique<NullWindow>(size); }

}  // namespace Engine
