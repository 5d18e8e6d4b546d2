#include "shell/common/sound_components.h"

#include "shell/common/audio_manager.h"

namespace Uvro {

void InteractionSound::PlaySound() { AudioManager::Instance()->PlayAudio(_soundClip); }

void PlaySoundCaller::PlaySound(AudioClips pClip) { AudioManager::Instance()->PlayAudio(pClip); }

void PlaySoundCaller::PlayMusic(MusicTracks pTrack) { AudioManager::Instance()->PlayMusic(pTrack, true); }

void CountdownSound::OnEnabled() {
  m_Source = Get<AudioSource>();
  m_TimeToDisable = m_Source->Clip() ? static_cast<float>(m_Source->Clip()->Length()) : 0;
  m_Source->PlayDelayed(k_StartDelay);
}

void CountdownSound::OnFrame() {
  m_TimeToDisable -= Time::Delta();
  if (m_TimeToDisable < 0) SetActive(false);
}

void AssignOutputChannel::OnCreated() {
  if (Get<AudioSource>()) return;
  Log::Error("That object don't have any audio source, can't change it's output ({})", Object().HierarchyPath());
  DestroyComponent();
}

}  // namespace Uvro
