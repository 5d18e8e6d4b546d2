// Facts about the device, and scores for how strong it is: 250 is weak, 1000 strong, and there is no top.
#pragma once

#include <array>
#include <string>

namespace BrondelEngine {

class DeviceAnalyser {
 public:
  struct Benchmark {
    int _benchmarkScore;
    int _numProcessors;
    int _systemMemory;    // megabytes
    int _graphicsMemory;  // megabytes
  };
  using Benchmarks = std::array<Benchmark, 3>;
  static constexpr Benchmarks ANDROID_BENCHMARKS{{{250, 2, 500, 128}, {500, 4, 2000, 512}, {1000, 8, 3000, 1024}}};
  static constexpr Benchmarks IOS_BENCHMARKS{{{250, 1, 500, 128}, {500, 2, 1000, 512}, {1000, 4, 2785, 1024}}};

  void CalculateScores();  // against the Android table
  float _pOverallScore() const { return _overallScore; }
  float _pProcessorScore() const { return _processorScore; }
  float _pRAMScore() const { return _ramScore; }
  float _pGraphicsRAMScore() const { return _graphicsRamScore; }

 private:
  float _overallScore = 0, _processorScore = 0, _ramScore = 0, _graphicsRamScore = 0;
};

namespace DeviceInfo {

void Initialise();  // a start-up hook; until then every score is 0

int ProcessorScore();
int RAMScore();
int GraphicsRAMScore();
int OverallScore();
int QualityLevel();

// For display: sizes end in " MB", and a capability is "True" or "False".
std::string Version();
std::string DeviceModel();
std::string DeviceName();
std::string DeviceType();
std::string OperatingSystem();
std::string ProcessorType();
std::string ProcessorCount();
std::string SystemMemorySize();
std::string GraphicsDeviceID();
std::string GraphicsDeviceName();
std::string GraphicsDeviceType();
std::string GraphicsDeviceVendor();
std::string GraphicsDeviceVendorID();
std::string GraphicsDeviceVersion();
std::string GraphicsMemorySize();
std::string GraphicsMultiThreaded();
std::string GraphicsShaderLevel();
std::string MaxTextureSize();
std::string NpotSupport();
std::string SupportedRenderTargetCount();
std::string Supports3DTextures();
std::string SupportsAccelerometer();
std::string SupportsComputeShaders();
std::string SupportsGyroscope();
std::string SupportsLocationService();
std::string SupportsShadows();
std::string SupportsSparseTextures();
std::string SupportsVibration();

}  // namespace DeviceInfo
}  // namespace BrondelEngine
