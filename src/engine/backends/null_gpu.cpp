/*
 * Implements a Gpu that draws nothing and reads a frame back as an opaque image of the size asked
 * for.
 */
#include "engine/backends/gpu.h"

namespace Engine {
namespace {

class NullGpu : public Gpu {
 public:
  const GpuInfo& Info() const override { return info_; }
  bool ShowsPixels() const override { return false; }
  void DrawFrame(Int2) override {}
  Bitmap ReadFrame(Int2 screenSize) override {
    Bitmap black(screenSize.x, screenSize.y);
    // Index 3 and each fourth byte after it is a pixel's alpha.
    for (size_t i = 3; i < black.pixels.size(); i += 4) black.pixels[i] = 255;
    return black;
  }

 private:
  GpuInfo info_;
};

}  // namespace

std::unique_ptr<Gpu> MakeNullGpu() { return std::make_unique<NullGpu>(); }

}  // namespace Engine
