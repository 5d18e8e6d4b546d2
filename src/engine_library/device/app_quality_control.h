// Sets the engine's quality when the initialisation queue starts it, by default from the device's score.
#pragma once

#include "engine_library/initialization_queue.h"

namespace BrondelEngine {

class AppQualityControl : public InitializationObject {
 public:
  NAMED_MEMBER_ENUM(Preset, Low, Medium, High, Ultra, Custom)
  NAMED_MEMBER_ENUM(ShadowProjection, CloseFit, StableFit)
  NAMED_MEMBER_ENUM(AnisotropicFiltering, Disable, Enable, ForceEnable)

  struct PerformanceOptions {
    int targetFPS = 60;  // 15 to 240
    int vSyncCount = 0;  // 0 to 2
    float fixedDeltaTime = Time::kFixedDelta;
    int qualityLevel = 2;       // 0 to 5
    float resolutionScale = 1;  // 0.25 to 1
    int antiAliasing = 0;       // 0 to 8 samples
    int shadowQuality = 1;      // 0 to 2
    ShadowProjection shadowProjection = ShadowProjection::CloseFit;
    AnisotropicFiltering anisotropicFiltering = AnisotropicFiltering::Enable;
    bool realtimeReflectionProbes = false;
    bool softParticles = false;
    bool softVegetation = false;
    int shaderLOD = 600;
    bool postProcessing = true;  // for whoever asks: it is not applied
    Preset preset = Preset::Custom;

    void Describe(Fields& f);
  };

  PerformanceOptions options;
  bool autoConfigure = true;

  void SelectPresetFromDevice();  // these two only change the options
  void SetPreset(Preset preset);
  void ApplySettings();  // holds each option to its range
  void IncreaseQuality();
  void DecreaseQuality();

  Task<> Initialize() override;
  void Describe(Fields& f) override;
  void OnDestroyed() override;
};

}  // namespace BrondelEngine
