/*
 * Reports a listener's life and enabled state to the AudioSystem of its world, and keeps the
 * output volume in one variable shared by all worlds.
 */
#include "engine/audio/audio_listener.h"

#include <algorithm>

#include "engine/audio/audio_system.h"

namespace engine {

DEFUSE_COMPONENT_TYPE(AudioListener)

namespace {
float g_listenerVolume = 1.0F;
}  // namespace

float AudioListener::volume() {
  return g_listenerVolume;
}

void AudioListener::SetVolume(float value) {
  g_listenerVolume = std::clamp(value, 0.0F, 1.0F);
}

void AudioListener::Awake() {
  AudioSystem::Of(world()).ListenerAdded();
  m_registered = true;
}

void AudioListener::OnEnable() {
  AudioSystem::Of(world()).ListenerEnabled(true);
}

void AudioListener::OnDisable() {
  if (auto* system = world().GetSystem<AudioSystem>()) system->ListenerEnabled(false);
}

void AudioListener::OnDestroy() {
  // Pairs each ListenerRemoved with an earlier ListenerAdded, so a listener that never woke does
  // not upset the count.
  if (!m_registered) return;
  if (auto* system = world().GetSystem<AudioSystem>()) system->ListenerRemoved();
  m_registered = false;
}

}  // namespace engine
