/*
 * Shares text, links and files through what the desktop offers, and saves the screen or a part of
 * it as a picture. The story kit and the export event belong to the application and not to one
 * object: a kit given to Install serves later callers of Current, and a listener hears the exports
 * of all capture components.
 */
#include "clients/sharing.h"

#include <algorithm>

#include "engine/backends/desktop.h"
#include "engine/render/graphics.h"

namespace Clients {
namespace {

// Starts with the base kit, so Current has one to return before Install is called.
struct InstalledKit {
  std::unique_ptr<StoryKit> kit = std::make_unique<StoryKit>();
};

struct ExportEvent {
  Event<Int2> event;
};

// The area is in screen pixels, from the bottom left.
Bitmap Crop(const Bitmap& screen, const Rect& area) {
  const Rect part = area.Intersection({{0, 0}, Vec2(screen.width, screen.height)});
  // Rounding inwards keeps only pixels wholly inside the area: 10.4 to 20.6 becomes 11 to 20,
  // which is 9 columns.
  const Int2 min = glm::ceil(part.min), max = glm::floor(part.max);
  // An area that covers no whole pixel of the screen gives the full picture.
  if (max.x <= min.x || max.y <= min.y) return screen;

  Bitmap cropped(max.x - min.x, max.y - min.y);
  for (int row = 0; row < cropped.height; ++row) {
    // The bitmap's rows run from the top but the area counts from the bottom: on a screen 1080
    // high, an area from 100 to 300 starts at row 1080 - 300 = 780. A pixel takes 4 elements.
    const auto from = screen.pixels.begin() + ((screen.height - max.y + row) * screen.width + min.x) * 4;
    std::copy_n(from, cropped.width * 4, cropped.pixels.begin() + row * cropped.width * 4);
  }
  return cropped;
}

}  // namespace

StoryKit& StoryKit::Current() { return *AppLocal<InstalledKit>().kit; }

// The kit must not be null, since Current dereferences it. The previous kit is destroyed, so
// references obtained from Current must not be kept across this call.
void StoryKit::Install(std::unique_ptr<StoryKit> kit) { AppLocal<InstalledKit>().kit = std::move(kit); }

void StoryKit::Share(const Story&, Completion done) { done(false, "Stories cannot be shared from this device."); }

void NativeShare::Show() const {
  App::TheDesktop().SetClipboard(link.empty() ? text : text + "\n" + link);
  if (!file.empty()) App::TheDesktop().OpenFile(file);
}

Event<Int2>& ScreenshotCapture::ExportSucceeded() { return AppLocal<ExportEvent>().event; }

void ScreenshotCapture::Describe(Fields& f) {
  f("fileName", fileName);
  f("area", area);
}

void ScreenshotCapture::Capture() { StartRoutine(Export()); }

Routine ScreenshotCapture::Export() {
  co_await EndOfFrame();
  Bitmap picture = Graphics::CaptureScreen();
  if (area) picture = Crop(picture, area->ScreenRect());
  const std::filesystem::path file = App::DataFolder() / "Screenshots" / fileName;
  Graphics::SavePng(picture, file);
  // Set before the event, so that a listener can already read LastPath.
  lastPath_ = file;
  ExportSucceeded().Invoke({picture.width, picture.height});
}

}  // namespace Clients
