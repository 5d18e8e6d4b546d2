/*
 * Gives the rest of the engine one place to reach the current application's GPU backend, and keeps
 * the quality settings and the overlay for that application. Both are handed out by reference, to
 * be changed in place.
 */
#include "engine/render/graphics.h"

#include "engine/app/app.h"
#include "engine/app/application.h"
#include "engine/backends/gpu.h"
#include "engine/core/app_local.h"
#include "engine/ui/picture_codec.h"

namespace Engine::Graphics {
namespace {

// Looked up at each call, so it follows the current application, which must have a GPU backend.
Gpu& TheGpu() { return *Application::Current().GetBackends().gpu; }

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
  // Must follow DrawFrame at the same size, since it reads the frame just drawn.
  return TheGpu().ReadFrame(Screen::Size());
}

std::string EncodePng(const Bitmap& bitmap) { return PictureCodec::EncodePng(bitmap); }

void SavePng(const Bitmap& bitmap, const std::filesystem::path& file) {
  Files::Replace(std::filesystem::absolute(file), EncodePng(bitmap));
}

}  // namespace Engine::Graphics
