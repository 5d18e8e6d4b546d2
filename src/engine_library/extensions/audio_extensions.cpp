/*
 * Plays, fades and stops sound sources, with checks for missing ones. The plain functions act at
 * once, while the routines spread their work over time and must be run by a component. FadeIn and
 * FadeOut are built on FadeTo; CrossFade has a loop of its own, so that both volumes move by the
 * same clock. A source can vanish while a routine waits, so it is tested again before it is next
 * used.
 */
#include "engine_library/extensions/audio_extensions.h"

#include <fmt/core.h>

#include <utility>

namespace BrondelEngine::AudioExtensions {

void RewindAndPlay(Ref<AudioSource> source) {
  if (!source) return;
  source->SetTime(0);
  source->Play();
}

void PlayWithDelay(Ref<AudioSource> source, float delaySeconds) {
  if (source) source->PlayDelayed(delaySeconds);
}

void PlayOneShotRandomPitch(Ref<AudioSource> source, const Clip& clip, float minPitch, float maxPitch, float volume) {
  if (!source || !clip) return;
  // The exchange sets the random pitch and hands back the old one, which is restored below so that
  // the source's own pitch outlasts the call.
  const float pitch = std::exchange(source->pitch, Random::Range(minPitch, maxPitch));
  source->PlayOneShot(clip, volume);
  source->pitch = pitch;
}

void PlayRandomClip(Ref<AudioSource> source, const std::vector<Clip>& clips, bool loop) {
  if (!source || clips.empty()) return;
  const Clip& clip = clips[Random::Range(0, static_cast<int>(clips.size()))];
  // Picking an empty slot ends the call before the source is touched.
  if (!clip) return;
  source->SetClip(clip);
  source->loop = loop;
  source->Play();
}

void PlayAtPoint(const Clip& clip, Vec3 position, float volume) {
  if (clip) Audio::PlayClipAtPoint(clip, position, volume);
}

void StopAfter(Ref<AudioSource> source, float delaySeconds, Ref<Component> owner) {
  if (source && owner) owner->StartRoutine(StopAfterRoutine(source, delaySeconds));
}

void SetSpatialBlend(Ref<AudioSource> source, float spatialBlend) {
  if (source) source->spatialBlend = Clamp01(spatialBlend);
}

bool IsPlaying(Ref<AudioSource> source) { return source && source->IsPlaying(); }

bool IsNullOrEmpty(const Clip& clip) { return !clip || clip->Length() <= 0; }

std::string LengthToString(const Clip& clip) {
  if (!clip) return "--:--";
  // The fraction is dropped, and minutes do not roll over into hours: 3661.9 seconds give "61:01".
  const auto seconds = static_cast<int64_t>(clip->Length());
  return fmt::format("{:02}:{:02}", seconds / 60, seconds % 60);
}

Routine FadeTo(Ref<AudioSource> source, float duration, float targetVolume) {
  if (!source) co_return;
  const float startVolume = source->volume;
  // A duration of 0 skips the loop, and with it the division, and goes straight to the target.
  for (float elapsed = 0; elapsed < duration;) {
    elapsed += Time::Delta();
    source->volume = Lerp(startVolume, targetVolume, elapsed / duration);
    co_await NextFrame();
    if (!source) co_return;
  }
  // The last frame may overshoot the duration, so the exact target is set here.
  source->volume = targetVolume;
}

Routine FadeIn(Ref<AudioSource> source, float duration, float targetVolume) {
  if (!source) co_return;
  // Silenced before it plays, so the old volume is not heard and FadeTo starts from 0.
  source->volume = 0;
  source->Play();
  co_await FadeTo(source, duration, targetVolume);
}

Routine FadeOut(Ref<AudioSource> source, float duration, float targetVolume, bool stopAfterFade) {
  co_await FadeTo(source, duration, targetVolume);
  if (source && stopAfterFade) source->Stop();
}

Routine CrossFade(Ref<AudioSource> from, Ref<AudioSource> to, float duration, float targetVolume) {
  if (!from || !to) co_return;
  const float startVolume = from->volume;
  to->volume = 0;
  // A source that already plays keeps its place in the clip, unlike in FadeIn.
  if (!to->IsPlaying()) to->Play();
  for (float elapsed = 0; elapsed < duration;) {
    elapsed += Time::Delta();
    from->volume = Lerp(startVolume, 0, elapsed / duration);
    to->volume = Lerp(0, targetVolume, elapsed / duration);
    co_await NextFrame();
    if (!from || !to) co_return;
  }
  from->volume = 0;
  from->Stop();
  to->volume = targetVolume;
}

Routine StopAfterRoutine(Ref<AudioSource> source, float delaySeconds) {
  co_await Seconds(delaySeconds);
  if (source) source->Stop();
}

}  // namespace BrondelEngine::AudioExtensions
