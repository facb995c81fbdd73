#pragma once

#include <cstdint>
#include <future>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/world.h"

namespace engine {

class AudioSource;

using VoiceId = uint32_t;

/// The world's sound output: the clip library and every playing voice.
///
/// Playback is kept by the system's own clock, advanced each frame by the unscaled frame
/// time times the voice's pitch, and the mixer only follows it. So whether a sound device
/// was opened, SDL's "dummy" driver had to stand in, or the game runs silent, every voice
/// starts, ends, loops and reports its time in the same frames.
///
/// Pitch is done by resampling: each clip is converted to the device format at the pitch
/// rounded to a step of 0.05 and cached, and a voice whose step changes while playing is
/// restarted on the new buffer at its current position (a looping voice restarts at the
/// beginning of its clip, which the steady looping clips do not let one hear).
class AudioSystem : public WorldSystem {
 public:
  enum class Mode {
    Device,  // a real output device
    Dummy,   // SDL's dummy driver: mixed, then discarded
    Silent,  // no mixer at all; the clock still runs
  };
  struct Options {
    /// Skip the device altogether (tools, tests of the silent mode).
    bool forceSilent = false;
    int sampleRate = 44100;
  };
  /// How a voice sounds; sources pass their fields.
  struct VoiceSettings {
    float volume = 1.0F;
    float pitch = 1.0F;
    bool loop = false;
    bool mute = false;
  };

  explicit AudioSystem(Options options);
  AudioSystem() : AudioSystem(Options{}) {}
  ~AudioSystem() override;
  AudioSystem(const AudioSystem&) = delete;
  AudioSystem& operator=(const AudioSystem&) = delete;

  /// The world's audio system, created (with the device fallbacks) on first use.
  static AudioSystem& Of(World& world);
  /// Follows the world's application pause. Of() and the first frame do this.
  void Attach(World& world);

  [[nodiscard]] Mode mode() const { return m_mode; }
  [[nodiscard]] bool silent() const { return m_mode == Mode::Silent; }

  // ---- clips -----------------------------------------------------------------------------
  [[nodiscard]] const AudioClip* GetClip(const std::string& name) const;
  /// Adds a clip, replacing one of the same name.
  void AddClip(AudioClip clip);

  [[nodiscard]] std::vector<std::string> ClipNames() const;

  // ---- output ----------------------------------------------------------------------------
  /// The global listener volume (0..1), the same value as AudioListener::volume().
  void SetListenerVolume(float volume);
  [[nodiscard]] float listenerVolume() const;
  /// Pauses every voice (application pause); their clocks stop too.
  void SetPaused(bool paused);
  [[nodiscard]] bool paused() const { return m_paused; }
  /// Listener bookkeeping: output is muted while listeners exist and none is enabled.
  void ListenerAdded() { ++m_listeners; }
  void ListenerRemoved() { --m_listeners; }
  void ListenerEnabled(bool enabled) { m_enabledListeners += enabled ? 1 : -1; }
  [[nodiscard]] bool outputMuted() const { return m_listeners > 0 && m_enabledListeners <= 0; }

  // ---- voices ----------------------------------------------------------------------------
  /// Starts a clip; 0 when the clip does not exist (logged). With an owner, the voice takes
  /// its settings from the source's fields every frame (times `volumeScale`).
  VoiceId Play(const std::string& clip, const VoiceSettings& settings, const AudioSource* owner = nullptr,
               float volumeScale = 1.0F, bool followOwnerLoop = true);
  void Stop(VoiceId voice);
  void SetVoicePaused(VoiceId voice, bool paused);
  void SetVoiceSettings(VoiceId voice, const VoiceSettings& settings);
  /// Playing: started, not ended, not paused (by itself or by the application pause).
  [[nodiscard]] bool IsPlaying(VoiceId voice) const;
  /// Started and not ended (it may be paused).
  [[nodiscard]] bool Exists(VoiceId voice) const;
  /// Seconds into the clip.
  [[nodiscard]] float TimeOf(VoiceId voice) const;
  void SetTime(VoiceId voice, float seconds);
  /// What the voice is heard at, 0..1: its volume, unless muted, times the listener volume,
  /// and 0 while the output is muted.
  [[nodiscard]] float OutputVolume(VoiceId voice) const;
  [[nodiscard]] size_t voiceCount() const { return m_voices.size(); }
  /// The mixer's volume scale (0..128) for an output volume.
  static int MixerVolume(float volume);

  void BeginFrame(World& world) override;

 private:
  struct Voice;
  struct Cached;

  Voice* Find(VoiceId id);
  void TakeBuiltInClips() const;
  AudioClip* FindClip(const std::string& name);
  void StoreClip(AudioClip clip);
  [[nodiscard]] const Voice* Find(VoiceId id) const;
  bool OpenDevice(const Options& options);
  void StartChannel(Voice& v);
  void HaltChannel(Voice& v);
  void SyncChannel(Voice& v);
  void End(size_t index);
  [[nodiscard]] float Output(const Voice& v) const;
  const std::vector<uint8_t>& Buffer(const AudioClip& clip, int pitchStep);

  Mode m_mode = Mode::Silent;
  bool m_sdlAudio = false;
  int m_deviceRate = 0;
  int m_deviceChannels = 0;
  std::vector<bool> m_channelBusy;
  std::vector<std::unique_ptr<AudioClip>> m_clips;        // stable addresses for voices
  mutable std::future<std::vector<AudioClip>> m_builtIn;  // synthesised in the background
  std::map<std::pair<std::string, int>, std::vector<uint8_t>> m_buffers;
  std::vector<std::unique_ptr<Voice>> m_voices;
  VoiceId m_nextVoice = 0;
  bool m_paused = false;
  int m_listeners = 0;
  int m_enabledListeners = 0;
  World* m_world = nullptr;
  EventToken m_pauseToken = 0;
};

}  // namespace engine
