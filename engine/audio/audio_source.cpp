/*
 * Plays clips by asking the world's AudioSystem for voices and remembering their ids. One main
 * voice, with id 0 meaning none, obeys Stop, Pause and SetTime; one-shots overlap freely and are
 * ended early here only by StopAll, on disable or destroy.
 */
#include "engine/audio/audio_source.h"

#include <algorithm>

#include "engine/audio/audio_system.h"

namespace engine {

DEFUSE_COMPONENT_TYPE(AudioSource)

AudioSystem& AudioSource::System() const {
  return AudioSystem::Of(world());
}

void AudioSource::Play() {
  AudioSystem& system = System();
  // Ends the previous main voice first, since its id is about to be overwritten and could no
  // longer be stopped from here.
  if (m_voice) system.Stop(m_voice);
  m_voice = system.Play(clip, {volume, pitch, loop, mute}, this);
}

void AudioSource::Stop() {
  if (!m_voice) return;
  System().Stop(m_voice);
  m_voice = 0;
}

void AudioSource::Pause() {
  if (m_voice) System().SetVoicePaused(m_voice, true);
}

void AudioSource::UnPause() {
  if (m_voice) System().SetVoicePaused(m_voice, false);
}

void AudioSource::PlayOneShot(const std::string& clipName, float volumeScale) {
  AudioSystem& system = System();
  // Forgets finished one-shots, so the list does not grow with each call.
  std::erase_if(m_oneShots, [&](uint32_t id) { return !system.Exists(id); });
  const uint32_t id = system.Play(clipName, {volume * volumeScale, pitch, false, mute}, this, volumeScale, false);
  if (id) m_oneShots.push_back(id);
}

bool AudioSource::isPlaying() const {
  auto* system = world().GetSystem<AudioSystem>();
  if (!system) return false;
  if (m_voice && system->IsPlaying(m_voice)) return true;
  // One-shots count too, so this can be true after Stop.
  return std::any_of(m_oneShots.begin(), m_oneShots.end(), [&](uint32_t id) { return system->IsPlaying(id); });
}

float AudioSource::time() const {
  auto* system = world().GetSystem<AudioSystem>();
  return system && m_voice ? system->TimeOf(m_voice) : 0.0F;
}

void AudioSource::SetTime(float seconds) {
  if (m_voice) System().SetTime(m_voice, seconds);
}

void AudioSource::OnEnable() {
  if (playOnAwake && !clip.empty()) Play();
}

void AudioSource::OnDisable() {
  StopAll();
}

void AudioSource::OnDestroy() {
  StopAll();
}

void AudioSource::StopAll() {
  // Ids are dropped below even if the system is gone, so a second call does nothing.
  auto* system = world().GetSystem<AudioSystem>();
  if (system) {
    if (m_voice) system->Stop(m_voice);
    for (uint32_t id : m_oneShots) system->Stop(id);
  }
  m_voice = 0;
  m_oneShots.clear();
}

}  // namespace engine
