#include "engine/render/graphics.h"

#include <SDL_image.h>

#include "engine/app/app.h"
#include "engine/app/application.h"
#include "engine/backends/gpu.h"
#include "engine/core/app_local.h"

namespace Engine::Graphics {
namespace {

Gpu& TheGpu() { return *Application::Current().GetBackends().gpu; }

size_t AppendTo(SDL_RWops* stream, const void* bytes, size_t size, size_t count) {
  static_cast<std::string*>(stream->hidden.unknown.data1)->append(static_cast<const char*>(bytes), size * count);
  return count;
}

}  // namespace

QualitySettings& Quality() { return AppLocal<QualitySettings>(); }
const GpuInfo& Device() { return TheGpu().Info(); }
FrameStats LastFrame() { return TheGpu().Stats(); }
DrawList& Overlay() { return AppLocal<DrawList>(); }
void Upload(Texture& texture) { TheGpu().Upload(texture); }
Bitmap ReadTexture(Texture& texture, Int2 topLeft, Int2 size) { return TheGpu().ReadTexture(texture, topLeft, size); }

Bitmap CaptureScreen() {
  // What was presented is gone, so the frame is drawn again.
  TheGpu().DrawFrame(Screen::Size());
  return TheGpu().ReadFrame(Screen::Size());
}

std::string EncodePng(const Bitmap& bitmap) {
  std::vector<uint8_t> straight = bitmap.pixels;
  for (size_t i = 0; i < straight.size(); i += 4) {
    const int alpha = straight[i + 3];
    if (alpha == 0 || alpha == 255) continue;
    for (size_t c = i; c < i + 3; ++c) straight[c] = static_cast<uint8_t>(std::min(255, straight[c] * 255 / alpha));
  }
  const std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)> surface(
      SDL_CreateRGBSurfaceWithFormatFrom(straight.data(), bitmap.width, bitmap.height, 32, bitmap.width * 4,
                                         SDL_PIXELFORMAT_RGBA32),
      SDL_FreeSurface);
  std::string png;
  SDL_RWops stream{};
  stream.write = AppendTo;
  stream.hidden.unknown.data1 = &png;
  if (!surface || IMG_SavePNG_RW(surface.get(), &stream, 0) != 0) {
    throw std::runtime_error(std::string("cannot encode a picture: ") + SDL_GetError());
  }
  return png;
}

void SavePng(const Bitmap& bitmap, const std::filesystem::path& file) {
  Files::Replace(std::filesystem::absolute(file), EncodePng(bitmap));
}

}  // namespace Engine::Graphics
