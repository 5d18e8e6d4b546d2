// The picture as a whole: quality, what lies over it, screenshots.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "engine/render/draw_list.h"

namespace Engine {

// Changes show in the next frame.
struct QualitySettings {
  static constexpr int kLevelCount = 6;

  int level = 4;                    // scales the distances at which models lose detail
  float resolutionScale = 1;        // of the 3D picture; the interface stays sharp
  std::optional<int> antiAliasing;  // samples; unset lets the renderer choose what the device can afford
  std::optional<int> vSyncCount;    // unset keeps the window's choice
  int anisotropicFiltering = 1;     // 0 off, 1 on, 2 forced; for the textures of models
  int shaderLod = 600;              // below 300, nothing shines

  // Kept for whoever asks. The renderer has blob shadows only, and none of the other three.
  int shadowResolution = 1;
  int shadowProjection = 0;
  bool realtimeReflectionProbes = false;
  bool softParticles = false;
  bool softVegetation = false;
};

struct GpuInfo {
  std::string name = "None";
  std::string vendor = "None";
  std::string version = "None";
  int maxTextureSize = 4096;
  int renderTargetCount = 1;
  int memoryMegabytes = 512;  // an estimate: OpenGL ES does not tell
  bool software = false;
};

struct FrameStats {
  int triangles = 0;  // of the 3D picture, after culling
  int drawCalls = 0;
};

namespace Graphics {

QualitySettings& Quality();
const GpuInfo& Device();
FrameStats LastFrame();

DrawList& Overlay();  // drawn over the cameras' picture; whoever fills it clears it first
// Hands the texture's pending pixels to the GPU now, so that memory does not also hold them until the frame is drawn.
void Upload(Texture& texture);
Bitmap ReadTexture(Texture& texture, Int2 topLeft, Int2 size);  // rarely: it waits for the GPU. Empty if it cannot

Bitmap CaptureScreen();  // as the screen stands now, with the last overlay; black without a GPU
std::string EncodePng(const Bitmap& bitmap);
void SavePng(const Bitmap& bitmap, const std::filesystem::path& file);  // throws when it cannot be written

}  // namespace Graphics
}  // namespace Engine
