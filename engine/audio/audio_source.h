#pragma once

#include <string>
#include <vector>

#include "engine/core/object.h"

namespace engine {

class AudioSystem;

/// Plays clips of the world's AudioSystem by name. Field changes (volume, pitch, mute,
/// loop) reach the playing sound at the start of the next frame; pitch speeds the sound up
/// and raises it, so a clip of length L at pitch p lasts L / p. isPlaying() covers the main
/// clip and the one-shots; time() is the main clip's position. Everything stops when the
/// source is disabled or destroyed.
class AudioSource : public Component {
  DEFUSE_COMPONENT(AudioSource)
 public:
  std::string clip;
  bool loop = false;
  float pitch = 1.0F;
  float volume = 1.0F;
  bool mute = false;
  bool playOnAwake = true;

  template <typename T>
  static void DescribeFields(T& t) {
    t("clip", &AudioSource::clip)("loop", &AudioSource::loop)("pitch", &AudioSource::pitch)(
        "volume", &AudioSource::volume)("mute", &AudioSource::mute)("playOnAwake", &AudioSource::playOnAwake);
  }

  /// Starts `clip` from the beginning (restarting it when it plays already).
  void Play();
  void Stop();
  void Pause();
  void UnPause();
  /// Plays another clip over whatever plays, once, at `volume` × `volumeScale`.
  void PlayOneShot(const std::string& clipName, float volumeScale = 1.0F);

  [[nodiscard]] bool isPlaying() const;
  [[nodiscard]] float time() const;
  void SetTime(float seconds);

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  AudioSystem& System() const;
  void StopAll();

  uint32_t m_voice = 0;
  std::vector<uint32_t> m_oneShots;
};

}  // namespace engine
