/*
 * Fills the performance options from one of four presets and writes them to the engine's quality
 * settings and clock. At start-up the preset may come from the device's score; the options are
 * then applied and the object joins SystemRegistry until it is destroyed. Choosing a preset
 * touches only the options, so ApplySettings must follow before the engine sees the change, while
 * the two step methods apply at once. Ranges are enforced on the way out: the options themselves
 * keep what they were given.
 */
#include "engine_library/device/app_quality_control.h"

#include "engine/render/graphics.h"
#include "engine_library/device/device_info.h"
#include "engine_library/systems.h"

namespace BrondelEngine {
namespace {

using Filtering = AppQualityControl::AnisotropicFiltering;

// The options that a preset decides. The rest, such as shaderLOD and softParticles, keep their
// values when a preset is chosen.
struct PresetRow {
  int minimumScore, targetFPS, vSyncCount, qualityLevel;
  float resolutionScale;
  int antiAliasing, shadowQuality;
  Filtering anisotropicFiltering;
  bool postProcessing;
};

// In the order of Preset.
constexpr std::array<PresetRow, 4> kPresets{{{0, 30, 0, 0, 0.5f, 0, 0, Filtering::Disable, false},
                                             {300, 60, 0, 2, 0.75f, 2, 1, Filtering::Enable, false},
                                             {600, 60, 1, 4, 1, 4, 2, Filtering::Enable, true},
                                             {900, 120, 0, 5, 1, 8, 2, Filtering::ForceEnable, true}}};
// Levels count from 0, so the highest is one below their number.
constexpr int kTopLevel = QualitySettings::kLevelCount - 1;

}  // namespace

void AppQualityControl::PerformanceOptions::Describe(Fields& f) {
  f("targetFPS", targetFPS);
  f("vSyncCount", vSyncCount);
  f("fixedDeltaTime", fixedDeltaTime);
  f("qualityLevel", qualityLevel);
  f("resolutionScale", resolutionScale);
  f("antiAliasing", antiAliasing);
  f("shadowQuality", shadowQuality);
  f("shadowProjection", shadowProjection);
  f("anisotropicFiltering", anisotropicFiltering);
  f("realtimeReflectionProbes", realtimeReflectionProbes);
  f("softParticles", softParticles);
  f("softVegetation", softVegetation);
  f("shaderLOD", shaderLOD);
  f("postProcessing", postProcessing);
  f("preset", preset);
}

void AppQualityControl::Describe(Fields& f) {
  InitializationObject::Describe(f);
  f("options", options);
  f("autoConfigure", autoConfigure);
}

Task<> AppQualityControl::Initialize() {
  if (autoConfigure) SelectPresetFromDevice();
  ApplySettings();
  // Registered last, so the settings are already applied once the registry holds this object.
  SystemRegistry::Register(this);
  co_return;
}

void AppQualityControl::OnDestroyed() { SystemRegistry::Unregister(this); }

void AppQualityControl::SelectPresetFromDevice() {
  // Goes down from the strongest row to the first whose minimum the score reaches: 750 fails 900
  // and stops at 600, which is High. Row 0 is taken untested, so the lowest scores, 0 included,
  // give Low.
  size_t best = kPresets.size() - 1;
  while (best > 0 && DeviceInfo::OverallScore() < kPresets[best].minimumScore) --best;
  SetPreset(static_cast<Preset>(best));
}

void AppQualityControl::SetPreset(Preset preset) {
  options.preset = preset;
  // Custom has no row in kPresets, where at() would throw. It leaves the other options as they
  // are.
  if (preset == Preset::Custom) return;
  const PresetRow& row = kPresets.at(static_cast<size_t>(preset));
  options.targetFPS = row.targetFPS;
  options.vSyncCount = row.vSyncCount;
  options.qualityLevel = row.qualityLevel;
  options.resolutionScale = row.resolutionScale;
  options.antiAliasing = row.antiAliasing;
  options.shadowQuality = row.shadowQuality;
  options.anisotropicFiltering = row.anisotropicFiltering;
  options.postProcessing = row.postProcessing;
}

void AppQualityControl::ApplySettings() {
  QualitySettings& quality = Graphics::Quality();
  Time::SetTargetFrameRate(std::clamp(options.targetFPS, 15, 240));
  quality.vSyncCount = std::clamp(options.vSyncCount, 0, 2);
  Time::SetFixedDelta(options.fixedDeltaTime);
  quality.level = std::clamp(options.qualityLevel, 0, kTopLevel);
  quality.resolutionScale = std::clamp(options.resolutionScale, 0.25f, 1.0f);
  quality.antiAliasing = std::clamp(options.antiAliasing, 0, 8);
  quality.shadowResolution = std::clamp(options.shadowQuality, 0, 2);
  quality.shadowProjection = static_cast<int>(options.shadowProjection);
  quality.anisotropicFiltering = static_cast<int>(options.anisotropicFiltering);
  quality.realtimeReflectionProbes = options.realtimeReflectionProbes;
  quality.softParticles = options.softParticles;
  quality.softVegetation = options.softVegetation;
  quality.shaderLod = options.shaderLOD;
}

void AppQualityControl::IncreaseQuality() {
  // Only the level moves: the preset's name and the values it filled in stay. At the top nothing
  // is applied again.
  if (options.qualityLevel >= kTopLevel) return;
  ++options.qualityLevel;
  ApplySettings();
}

void AppQualityControl::DecreaseQuality() {
  if (options.qualityLevel <= 0) return;
  --options.qualityLevel;
  ApplySettings();
}

}  // namespace BrondelEngine
