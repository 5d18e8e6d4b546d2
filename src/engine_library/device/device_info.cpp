/*
 * Scores the device's strength and reports facts about it, as numbers for other code and as text
 * for display. Initialise makes the shared analyser compare processor count, memory and graphics
 * memory with the Android table; the score functions then read the stored results and do not
 * measure again. Most facts are fetched from the desktop, the graphics device or the app at each
 * call, and the rest are fixed answers.
 */
#include "engine_library/device/device_info.h"

#include "engine/backends/desktop.h"
#include "engine/engine.h"
#include "engine/render/graphics.h"

namespace BrondelEngine {
namespace {

const SystemInfo& System() { return App::TheDesktop().System(); }

DeviceAnalyser& analyser() { return AppLocal<DeviceAnalyser>(); }

// Straight lines from zero through the rows, and in proportion to the last row beyond it.
float Score(int value, int DeviceAnalyser::Benchmark::*measure) {
  // The zeroed row is the origin of the first line: one processor lies halfway to the first row's
  // two and scores 125.
  DeviceAnalyser::Benchmark below{};
  for (const auto& row : DeviceAnalyser::ANDROID_BENCHMARKS) {
    // The first row not below the value closes the segment, which needs the table to rise in every
    // measure. For 1250 MB of memory that is the 2000 MB row: 250 + 250 * 750 / 1500 = 375.
    if (value <= row.*measure) {
      const float gain = float(row._benchmarkScore - below._benchmarkScore) * float(value - below.*measure);
      return float(below._benchmarkScore) + gain / float(row.*measure - below.*measure);
    }
    below = row;
  }
  // Reached only above the last row, which `below` now holds: 16 processors give 1000 * 16 / 8 =
  // 2000.
  return float(below._benchmarkScore) * float(value) / float(below.*measure);
}

}  // namespace

void DeviceAnalyser::CalculateScores() {
  _processorScore = Score(System().processorCount, &Benchmark::_numProcessors);
  _ramScore = Score(System().memoryMegabytes, &Benchmark::_systemMemory);
  _graphicsRamScore = Score(Graphics::Device().memoryMegabytes, &Benchmark::_graphicsMemory);
  // Each part weighs the same. Scores of 500, 1000 and 500 average 666.67, which OverallScore cuts
  // to 666.
  _overallScore = (_processorScore + _ramScore + _graphicsRamScore) / 3;
}

namespace DeviceInfo {

void Initialise() { analyser().CalculateScores(); }

// The casts drop the fraction and do not round.
int ProcessorScore() { return static_cast<int>(analyser()._pProcessorScore()); }
int RAMScore() { return static_cast<int>(analyser()._pRAMScore()); }
int GraphicsRAMScore() { return static_cast<int>(analyser()._pGraphicsRAMScore()); }
int OverallScore() { return static_cast<int>(analyser()._pOverallScore()); }
// Not a score but the level now set in the engine, so it follows what AppQualityControl applies.
int QualityLevel() { return Graphics::Quality().level; }

std::string DeviceName() { return System().deviceName; }
std::string Version() { return std::string(App::Version()); }
std::string DeviceModel() { return System().deviceModel; }
std::string DeviceType() { return System().deviceType; }
std::string OperatingSystem() { return System().operatingSystem; }
std::string ProcessorType() { return System().processor; }
std::string ProcessorCount() { return std::to_string(System().processorCount); }
std::string SystemMemorySize() { return fmt::format("{} MB", System().memoryMegabytes); }
std::string GraphicsDeviceName() { return Graphics::Device().name; }
std::string GraphicsDeviceVendor() { return Graphics::Device().vendor; }
std::string GraphicsDeviceVersion() { return Graphics::Device().version; }
std::string GraphicsMemorySize() { return fmt::format("{} MB", Graphics::Device().memoryMegabytes); }
std::string MaxTextureSize() { return std::to_string(Graphics::Device().maxTextureSize); }
std::string SupportedRenderTargetCount() { return std::to_string(Graphics::Device().renderTargetCount); }

// What OpenGL ES 3.0 gives on every device. It does not tell the card's ids.
std::string GraphicsDeviceType() { return "OpenGLES3"; }
std::string GraphicsDeviceID() { return "0"; }
std::string GraphicsDeviceVendorID() { return "0"; }
std::string GraphicsShaderLevel() { return "35"; }
std::string GraphicsMultiThreaded() { return "False"; }
std::string NpotSupport() { return "Full"; }
std::string Supports3DTextures() { return "True"; }
std::string SupportsShadows() { return "True"; }
std::string SupportsComputeShaders() { return "False"; }
std::string SupportsSparseTextures() { return "False"; }

// The desktop backends drive none of these.
std::string SupportsAccelerometer() { return "False"; }
std::string SupportsGyroscope() { return "False"; }
std::string SupportsLocationService() { return "False"; }
std::string SupportsVibration() { return "False"; }

}  // namespace DeviceInfo
}  // namespace BrondelEngine
