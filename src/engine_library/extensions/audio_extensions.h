// Fades and other conveniences for sound sources. A missing source or clip makes an operation do nothing.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/engine.h"

namespace BrondelEngine::AudioExtensions {

using Clip = std::shared_ptr<AudioClip>;

void RewindAndPlay(Ref<AudioSource> source);
void PlayWithDelay(Ref<AudioSource> source, float delaySeconds);
void PlayOneShotRandomPitch(Ref<AudioSource> source, const Clip& clip, float minPitch = 0.95f, float maxPitch = 1.05f,
                            float volume = 1);
void PlayRandomClip(Ref<AudioSource> source, const std::vector<Clip>& clips, bool loop = false);
void PlayAtPoint(const Clip& clip, Vec3 position, float volume = 1);
void StopAfter(Ref<AudioSource> source, float delaySeconds, Ref<Component> owner);  // ends with its owner
void SetSpatialBlend(Ref<AudioSource> source, float spatialBlend);

bool IsPlaying(Ref<AudioSource> source);
bool IsNullOrEmpty(const Clip& clip);
std::string LengthToString(const Clip& clip);  // "01:15", or "--:--"

// Routines in scaled time, for the caller to start. They end quietly when a source is destroyed.
Routine FadeIn(Ref<AudioSource> source, float duration, float targetVolume = 1);  // restarts the source
Routine FadeOut(Ref<AudioSource> source, float duration, float targetVolume = 0, bool stopAfterFade = true);
Routine FadeTo(Ref<AudioSource> source, float duration, float targetVolume);
Routine CrossFade(Ref<AudioSource> from, Ref<AudioSource> to, float duration, float targetVolume = 1);
Routine StopAfterRoutine(Ref<AudioSource> source, float delaySeconds);

}  // namespace BrondelEngine::AudioExtensions
