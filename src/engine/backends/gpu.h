// Draws what the cameras see, and Graphics::Overlay over it.
#pragma once

#include <filesystem>
#include <memory>

#include "engine/render/graphics.h"

namespace Engine {

class Gpu {
 public:
  virtual ~Gpu() = default;
  virtual const GpuInfo& Info() const = 0;
  virtual bool ShowsPixels() const { return true; }  // when not, pictures need not be rasterised
  virtual void DrawFrame(Int2 screenSize) = 0;
  virtual void Upload(Texture&) {}                // takes the pending pixels now, rather than when the frame is drawn
  virtual Bitmap ReadFrame(Int2 screenSize) = 0;  // between DrawFrame and the window's Present
  // The pixels of a rectangle of the texture, top row first; empty when they cannot be read.
  virtual Bitmap ReadTexture(Texture& texture, Int2 topLeft, Int2 size) {
    return texture.resident ? Bitmap() : texture.PendingPixels(topLeft, size);
  }
  virtual void Finish() {}  // waits until the frame is really drawn
  virtual FrameStats Stats() const { return {}; }
};

// In the window's current context, which must outlive it. Throws BackendError. Linked shader programs are kept in
// the cache folder, when one is named and the driver can hand them back, and a later start loads them from there.
std::unique_ptr<Gpu> OpenGpu(const std::filesystem::path& programCache = {});
std::unique_ptr<Gpu> MakeNullGpu();

}  // namespace Engine
