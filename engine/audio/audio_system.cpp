/*
 * Plays clips as voices whose positions the frame clock moves in BeginFrame, with SDL_mixer
 * channels made to follow. Play adds a voice; later changes go through SyncChannel, which compares
 * the voice with what its channel was last told and starts, restarts, adjusts or halts it.
 * StartChannel takes resampled bytes from Buffer's cache. Voices point at clips and their chunks
 * at cached bytes, so a voice has to end before either is replaced. Built-in clips come from a
 * background task and join the library on its first use. In silent mode the clock runs without
 * channels.
 */
#include "engine/audio/audio_system.h"

#include <future>

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/clip_synthesizer.h"
#include "engine/core/log.h"

namespace engine {

namespace {
// Rounding applies to the cached buffers only; the clock uses the exact pitch. At pitch 1.02 the
// buffer is the one for 1.0, while the position advances by 1.02.
constexpr float kPitchStep = 0.05F;
constexpr int kInitialChannels = 32;

// Pitch 1.0 gives step 20, and 1.13 gives 23, heard as 1.15. The floor of 1 keeps the resampling
// ratio above zero.
int PitchStepOf(float pitch) {
  return std::max(1, static_cast<int>(std::lround(pitch / kPitchStep)));
}
// A pitch this low is a standstill: the clock does not move and nothing is mixed.
bool Frozen(float pitch) {
  // Below 0.025, which takes in zero and negative pitches; from there up, rounding gives step 1 or
  // more.
  return pitch < kPitchStep * 0.5F;
}
}  // namespace

// The position is what counts as the truth. The channel fields record what the mixer was last
// told, so that SyncChannel can call it only on a difference; channel is -1 and chunk null while
// the voice has no channel.
struct AudioSystem::Voice {
  VoiceId id = 0;
  const AudioClip* clip = nullptr;
  float position = 0.0F;  // seconds into the clip
  VoiceSettings settings;
  Ref<AudioSource> owner;
  // Tells a voice that never had an owner, which plays on by itself, from one whose owner is gone,
  // which BeginFrame ends.
  bool owned = false;
  float volumeScale = 1.0F;
  // When false, the loop setting given to Play stays, so a one-shot need not loop along with a
  // looping source.
  bool followOwnerLoop = true;
  bool paused = false;
  // What the mixer is doing for it (device and dummy modes).
  int channel = -1;
  // Owned by the voice: made in StartChannel and deleted in HaltChannel. Its sample bytes belong
  // to m_buffers.
  Mix_Chunk* chunk = nullptr;
  int channelStep = 0;
  bool channelLoop = false;
  bool channelPaused = false;
  int channelVolume = -1;
};

AudioSystem::AudioSystem(Options options) {
  // Synthesising the built-in clips takes a few tens of milliseconds; it runs beside the
  // start-up work and is waited for on the first use of any clip.
  const int rate = options.sampleRate;
  m_builtIn = std::async(std::launch::async, [rate] { return ClipSynthesizer::BuiltInClips(rate); });
  if (OpenDevice(options)) {
    // Sized by the count the mixer really granted; an index in this list is a mixer channel
    // number.
    m_channelBusy.assign(static_cast<size_t>(Mix_AllocateChannels(kInitialChannels)), false);
  } else {
    m_mode = Mode::Silent;
    log::Warning("Audio: no output; sounds keep their timing but are not heard");
  }
}

// Channels are halted while the mixer is still open, and before the buffers they read go away with
// the members. The pause handler captures this object, so it must not outlive it.
AudioSystem::~AudioSystem() {
  TakeBuiltInClips();
  for (auto& v : m_voices) HaltChannel(*v);
  m_voices.clear();
  if (m_mode != Mode::Silent) Mix_CloseAudio();
  if (m_sdlAudio) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  if (m_world && m_pauseToken) m_world->onApplicationPause.Remove(m_pauseToken);
}

// Tries the driver SDL picks, then the dummy one. Success leaves m_mode set; failure leaves SDL
// audio shut down again, and the constructor falls back to silence.
bool AudioSystem::OpenDevice(const Options& options) {
  if (options.forceSilent) return false;
  auto openMixer = [&]() {
    if (Mix_OpenAudio(options.sampleRate, AUDIO_S16SYS, 2, 1024) != 0) {
      log::Warning("Audio: cannot open the mixer on \"{}\": {}",
                   SDL_GetCurrentAudioDriver() ? SDL_GetCurrentAudioDriver() : "none", Mix_GetError());
      return false;
    }
    Uint16 format = 0;
    // The mixer may open with another rate or channel count than asked for, so Buffer converts to
    // the values read back here.
    Mix_QuerySpec(&m_deviceRate, &format, &m_deviceChannels);
    return true;
  };

  if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
    m_sdlAudio = true;
    if (openMixer()) {
      const char* driver = SDL_GetCurrentAudioDriver();
      // The environment can select the dummy driver too, so success here does not yet mean a real
      // device.
      m_mode = driver && std::strcmp(driver, "dummy") == 0 ? Mode::Dummy : Mode::Device;
      log::Info("Audio: \"{}\" at {} Hz, {} channels", driver ? driver : "?", m_deviceRate, m_deviceChannels);
      return true;
    }
    // SDL picks its driver when the subsystem starts, so this start has to be undone before the
    // retry can choose another.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    m_sdlAudio = false;
  } else {
    log::Warning("Audio: cannot start SDL audio: {}", SDL_GetError());
  }

  // No usable device: SDL's dummy driver mixes into nothing, which keeps every mixer call
  // meaningful. The hint is forced over the environment for this one start only.
  SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
  const bool started = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
  SDL_ResetHint(SDL_HINT_AUDIODRIVER);
  if (!started) {
    log::Warning("Audio: cannot start SDL's dummy audio driver: {}", SDL_GetError());
    return false;
  }
  m_sdlAudio = true;
  const char* driver = SDL_GetCurrentAudioDriver();
  // Audio started elsewhere in the process keeps its driver; switch it over.
  if ((!driver || std::strcmp(driver, "dummy") != 0) && SDL_AudioInit("dummy") != 0) {
    log::Warning("Audio: cannot switch to the dummy audio driver: {}", SDL_GetError());
  } else if (openMixer()) {
    m_mode = Mode::Dummy;
    log::Info("Audio: no device, mixing to the dummy driver");
    return true;
  }
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  m_sdlAudio = false;
  return false;
}

AudioSystem& AudioSystem::Of(World& world) {
  AudioSystem* system = world.GetSystem<AudioSystem>();
  if (!system) system = world.AddSystem(std::make_unique<AudioSystem>());
  // Attaching here, not just in the first frame, lets a voice played before that frame respect a
  // pause already in force.
  system->Attach(world);
  return *system;
}

void AudioSystem::Attach(World& world) {
  if (m_world == &world) return;
  if (m_world && m_pauseToken) m_world->onApplicationPause.Remove(m_pauseToken);
  m_world = &world;
  m_pauseToken = world.onApplicationPause.Add([this](bool paused) { SetPaused(paused); });
  // A pause that began before the handler was added brings no event, so the current state is taken
  // over by hand.
  SetPaused(world.applicationPaused());
}

// ---- clips ---------------------------------------------------------------------------------

void AudioSystem::TakeBuiltInClips() const {
  // get() waits for the task and leaves the future invalid, so the merge happens once and later
  // calls return here.
  if (!m_builtIn.valid()) return;
  auto clips = m_builtIn.get();
  auto* self = const_cast<AudioSystem*>(this);
  for (AudioClip& c : clips) {
    // A clip added in the meantime under the same name wins over the built-in one.
    if (!self->FindClip(c.name)) self->StoreClip(std::move(c));
  }
}

AudioClip* AudioSystem::FindClip(const std::string& name) {
  for (auto& c : m_clips) {
    if (c->name == name) return c.get();
  }
  return nullptr;
}

void AudioSystem::StoreClip(AudioClip clip) {
  // The length passed in is ignored and worked out from the samples: 4410 frames at 44100 Hz give
  // 0.1 s. Without a sample rate it is 0, and a voice of the clip ends at the next BeginFrame.
  clip.length = clip.sampleRate > 0 ? static_cast<float>(clip.frames()) / static_cast<float>(clip.sampleRate) : 0.0F;
  m_clips.push_back(std::make_unique<AudioClip>(std::move(clip)));
}

// The pointer stays valid as the library grows, since each clip has its own allocation, and
// AddClip assigns a replacement into the same object.
const AudioClip* AudioSystem::GetClip(const std::string& name) const {
  TakeBuiltInClips();
  for (const auto& c : m_clips) {
    if (c->name == name) return c.get();
  }
  return nullptr;
}

void AudioSystem::AddClip(AudioClip clip) {
  TakeBuiltInClips();
  clip.length = clip.sampleRate > 0 ? static_cast<float>(clip.frames()) / static_cast<float>(clip.sampleRate) : 0.0F;
  // Voices of a replaced clip stop, and its converted buffers go with it.
  for (size_t i = m_voices.size(); i-- > 0;) {
    if (m_voices[i]->clip->name == clip.name) End(i);
  }
  // Comes after the voices have ended, because their chunks point into these bytes. Buffers of the
  // name go at every pitch step.
  std::erase_if(m_buffers, [&](const auto& entry) { return entry.first.first == clip.name; });
  for (auto& c : m_clips) {
    if (c->name == clip.name) {
      *c = std::move(clip);
      return;
    }
  }
  m_clips.push_back(std::make_unique<AudioClip>(std::move(clip)));
}

std::vector<std::string> AudioSystem::ClipNames() const {
  TakeBuiltInClips();
  std::vector<std::string> names;
  for (const auto& c : m_clips) names.push_back(c->name);
  return names;
}

// ---- output --------------------------------------------------------------------------------

void AudioSystem::SetListenerVolume(float volume) {
  AudioListener::SetVolume(volume);
  // Applies the volume at once; a change made directly through AudioListener reaches the channels
  // at the next BeginFrame.
  for (auto& v : m_voices) SyncChannel(*v);
}

float AudioSystem::listenerVolume() const {
  return AudioListener::volume();
}

void AudioSystem::SetPaused(bool paused) {
  // Kept apart from each voice's own flag, so that lifting the application pause leaves
  // individually paused voices paused.
  m_paused = paused;
  for (auto& v : m_voices) SyncChannel(*v);
}

int AudioSystem::MixerVolume(float volume) {
  return static_cast<int>(std::lround(std::clamp(volume, 0.0F, 1.0F) * static_cast<float>(MIX_MAX_VOLUME)));
}

float AudioSystem::Output(const Voice& v) const {
  if (v.settings.mute || outputMuted()) return 0.0F;
  // Each factor is clamped before multiplying: a source at 2.0 under a listener at 0.5 gives 0.5,
  // not 1.0.
  return std::clamp(v.settings.volume, 0.0F, 1.0F) * std::clamp(AudioListener::volume(), 0.0F, 1.0F);
}

// ---- voices --------------------------------------------------------------------------------

AudioSystem::Voice* AudioSystem::Find(VoiceId id) {
  for (auto& v : m_voices) {
    if (v->id == id) return v.get();
  }
  return nullptr;
}

const AudioSystem::Voice* AudioSystem::Find(VoiceId id) const {
  for (const auto& v : m_voices) {
    if (v->id == id) return v.get();
  }
  return nullptr;
}

VoiceId AudioSystem::Play(const std::string& clipName, const VoiceSettings& settings, const AudioSource* owner,
                          float volumeScale, bool followOwnerLoop) {
  const AudioClip* clip = GetClip(clipName);
  if (!clip) {
    log::Warning("Audio: no clip \"{}\"", clipName);
    return 0;
  }
  auto v = std::make_unique<Voice>();
  // Counts up from 1, leaving 0 to mean that nothing was started.
  v->id = ++m_nextVoice;
  v->clip = clip;
  v->settings = settings;
  v->owner = const_cast<AudioSource*>(owner);
  v->owned = owner != nullptr;
  v->volumeScale = volumeScale;
  v->followOwnerLoop = followOwnerLoop;
  Voice& voice = *v;
  m_voices.push_back(std::move(v));
  // Starts the sound now, not at the next frame. The id is returned even if no channel could be
  // had, as the clock runs regardless.
  SyncChannel(voice);
  return voice.id;
}

void AudioSystem::Stop(VoiceId id) {
  for (size_t i = 0; i < m_voices.size(); ++i) {
    if (m_voices[i]->id == id) {
      End(i);
      return;
    }
  }
}

void AudioSystem::End(size_t index) {
  // Destroying a voice frees neither its channel nor its chunk, so it is halted first. The erase
  // shifts later indices, which is why loops that go on after calling End run backwards.
  HaltChannel(*m_voices[index]);
  m_voices.erase(m_voices.begin() + static_cast<std::ptrdiff_t>(index));
}

void AudioSystem::SetVoicePaused(VoiceId id, bool paused) {
  if (Voice* v = Find(id)) {
    v->paused = paused;
    SyncChannel(*v);
  }
}

void AudioSystem::SetVoiceSettings(VoiceId id, const VoiceSettings& settings) {
  if (Voice* v = Find(id)) {
    // For a voice with a living owner this lasts until the next BeginFrame, which copies the
    // owner's fields over it.
    v->settings = settings;
    SyncChannel(*v);
  }
}

bool AudioSystem::IsPlaying(VoiceId id) const {
  const Voice* v = Find(id);
  return v && !v->paused && !m_paused;
}

bool AudioSystem::Exists(VoiceId id) const {
  return Find(id) != nullptr;
}

float AudioSystem::TimeOf(VoiceId id) const {
  const Voice* v = Find(id);
  return v ? v->position : 0.0F;
}

void AudioSystem::SetTime(VoiceId id, float seconds) {
  if (Voice* v = Find(id)) {
    v->position = std::clamp(seconds, 0.0F, v->clip->length);
    // A running channel keeps its old place, so it is dropped and SyncChannel starts a new one. A
    // voice without loop that is set to its full length ends at the next BeginFrame.
    HaltChannel(*v);
    SyncChannel(*v);
  }
}

float AudioSystem::OutputVolume(VoiceId id) const {
  const Voice* v = Find(id);
  return v ? Output(*v) : 0.0F;
}

void AudioSystem::BeginFrame(World& world) {
  Attach(world);
  const float dt = world.time().unscaledDeltaTime;
  for (size_t i = m_voices.size(); i-- > 0;) {
    Voice& v = *m_voices[i];
    if (v.owned) {
      const AudioSource* owner = v.owner.get();
      if (!owner) {
        End(i);
        continue;
      }
      v.settings.volume = owner->volume * v.volumeScale;
      v.settings.pitch = owner->pitch;
      v.settings.mute = owner->mute;
      if (v.followOwnerLoop) v.settings.loop = owner->loop;
    }
    if (!m_paused && !v.paused && !Frozen(v.settings.pitch)) v.position += dt * v.settings.pitch;
    const float length = v.clip->length;
    if (v.position >= length) {
      // The clock decides the end; the mixer is not asked whether its chunk ran out. A clip of no
      // length ends even when looping, since fmod by zero has no usable result.
      if (!v.settings.loop || length <= 0.0F) {
        End(i);
        continue;
      }
      // Keeps the overshoot, even across several passes: 0.037 s into a 0.03 s clip becomes 0.007
      // s.
      v.position = std::fmod(v.position, length);
    }
    SyncChannel(v);
  }
}

// ---- mixer ---------------------------------------------------------------------------------

const std::vector<uint8_t>& AudioSystem::Buffer(const AudioClip& clip, int pitchStep) {
  auto key = std::make_pair(clip.name, pitchStep);
  auto it = m_buffers.find(key);
  // Map entries stay in place when others are added, so chunks may keep pointing into a buffer.
  if (it != m_buffers.end()) return it->second;
  // Source frames consumed per device frame, with linear interpolation between them.
  const double ratio = static_cast<double>(clip.sampleRate) * pitchStep * kPitchStep / m_deviceRate;
  const size_t inFrames = clip.frames();
  // The last device frame falls on or before the last source frame: 4410 frames at ratio 2 give
  // 4409 / 2, cut to 2204, plus 1, so 2205.
  const size_t outFrames = inFrames > 1 ? static_cast<size_t>(static_cast<double>(inFrames - 1) / ratio) + 1 : inFrames;
  const auto outChannels = static_cast<size_t>(m_deviceChannels);
  const auto inChannels = static_cast<size_t>(clip.channels);
  std::vector<uint8_t> bytes(outFrames * outChannels * sizeof(int16_t));
  auto* out = reinterpret_cast<int16_t*>(bytes.data());
  for (size_t f = 0; f < outFrames; ++f) {
    const double pos = static_cast<double>(f) * ratio;
    const auto i0 = std::min(static_cast<size_t>(pos), inFrames - 1);
    // The last frame has no successor and is blended with itself.
    const size_t i1 = std::min(i0 + 1, inFrames - 1);
    const double s = pos - static_cast<double>(i0);
    for (size_t c = 0; c < outChannels; ++c) {
      // A mono clip feeds its one channel to every output channel; source channels beyond the
      // device's count are dropped.
      const size_t ic = std::min(c, inChannels - 1);
      const double a = clip.samples[i0 * inChannels + ic];
      const double b = clip.samples[i1 * inChannels + ic];
      out[f * outChannels + c] = static_cast<int16_t>(std::lround(a + (b - a) * s));
    }
  }
  return m_buffers.emplace(key, std::move(bytes)).first->second;
}

void AudioSystem::StartChannel(Voice& v) {
  // Returning early leaves channel at -1: the voice keeps its time unheard, and SyncChannel tries
  // again on its next call.
  if (m_mode == Mode::Silent || Frozen(v.settings.pitch) || v.clip->frames() == 0) return;
  auto free = std::find(m_channelBusy.begin(), m_channelBusy.end(), false);
  if (free == m_channelBusy.end()) {
    // Doubles the channels, 32 to 64. The mixer may grant fewer, and the resize invalidates the
    // iterator, hence the second search.
    const size_t grown = std::max<size_t>(m_channelBusy.size() * 2, kInitialChannels);
    m_channelBusy.resize(static_cast<size_t>(Mix_AllocateChannels(static_cast<int>(grown))), false);
    free = std::find(m_channelBusy.begin(), m_channelBusy.end(), false);
    if (free == m_channelBusy.end()) return;
  }
  const int step = PitchStepOf(v.settings.pitch);
  const std::vector<uint8_t>& bytes = Buffer(*v.clip, step);
  const size_t frameBytes = static_cast<size_t>(m_deviceChannels) * sizeof(int16_t);
  size_t offset = 0;
  // The mixer repeats a looping chunk as a whole, so it must hold the full clip; with an offset
  // just the tail would loop.
  if (!v.settings.loop) {
    const double ratio = static_cast<double>(v.clip->sampleRate) * step * kPitchStep / m_deviceRate;
    // Source frame over ratio gives the device frame, scaled to bytes last so that it starts on a
    // whole frame. At 0.5 s and pitch 2, with 44100 Hz on both sides, that is about frame 11025.
    offset = static_cast<size_t>(static_cast<double>(v.position) * v.clip->sampleRate / ratio) * frameBytes;
  }
  if (offset >= bytes.size()) return;
  auto* chunk = new Mix_Chunk;
  chunk->allocated = 0;  // the buffer belongs to the cache
  chunk->abuf = const_cast<uint8_t*>(bytes.data()) + offset;
  chunk->alen = static_cast<Uint32>(bytes.size() - offset);
  chunk->volume = MIX_MAX_VOLUME;
  const int channel = static_cast<int>(free - m_channelBusy.begin());
  const int volume = MixerVolume(Output(v));
  // Set before playing, because a channel keeps the volume of its previous sound.
  Mix_Volume(channel, volume);
  if (Mix_PlayChannel(channel, chunk, v.settings.loop ? -1 : 0) < 0) {
    log::Warning("Audio: cannot play \"{}\": {}", v.clip->name, Mix_GetError());
    delete chunk;
    return;
  }
  *free = true;
  v.channel = channel;
  v.chunk = chunk;
  v.channelStep = step;
  v.channelLoop = v.settings.loop;
  v.channelVolume = volume;
  // A new channel runs at first; for a paused voice, SyncChannel pauses it right after this
  // returns.
  v.channelPaused = false;
}

void AudioSystem::HaltChannel(Voice& v) {
  if (v.channel < 0) return;
  Mix_HaltChannel(v.channel);  // synchronous: the mixer no longer reads the chunk after this
  delete v.chunk;
  m_channelBusy[static_cast<size_t>(v.channel)] = false;
  v.channel = -1;
  v.chunk = nullptr;
}

void AudioSystem::SyncChannel(Voice& v) {
  if (m_mode == Mode::Silent) return;
  if (Frozen(v.settings.pitch)) {
    HaltChannel(v);
    return;
  }
  // Compares steps, not pitches, so going from 1.0 to 1.02 does not restart the sound. The loop
  // flag counts too, as the mixer takes it just at the start.
  if (v.channel >= 0 && (PitchStepOf(v.settings.pitch) != v.channelStep || v.settings.loop != v.channelLoop)) {
    HaltChannel(v);
  }
  if (v.channel < 0) StartChannel(v);
  if (v.channel < 0) return;
  const int volume = MixerVolume(Output(v));
  if (volume != v.channelVolume) {
    Mix_Volume(v.channel, volume);
    v.channelVolume = volume;
  }
  const bool pause = v.paused || m_paused;
  if (pause != v.channelPaused) {
    if (pause) {
      Mix_Pause(v.channel);
    } else {
      Mix_Resume(v.channel);
    }
    v.channelPaused = pause;
  }
}

}  // namespace engine
