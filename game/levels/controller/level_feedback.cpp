/*
 * Carries out a level's sounds, vibration, camera shake and hand hints. Scene objects are looked
 * up again on each call, and a missing object or component turns the call into a no-op. The user's
 * settings are also read per call, so a changed switch applies from the next call on. The hint
 * part is a routine on the owner component: StartHintTimer launches it, NoteTouch moves the moment
 * it waits from, and StopHintTimer ends it and hides what it showed.
 */
#include "game/levels/controller/level_feedback.h"

#include <utility>

#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/device/device.h"
#include "game/app/profile/user.h"
#include "game/levels/input/camera_shake.h"

namespace game {

namespace {

template <typename T>
T* ComponentOn(const engine::Ref<engine::Object>& object) {
  // The reference may resolve to nothing, so callers get null for a missing object as well as for
  // a missing component and need one check.
  engine::Object* o = object.get();
  return o ? o->GetComponent<T>() : nullptr;
}

}  // namespace

LevelFeedback::LevelFeedback(engine::Component& owner, engine::Random& random, Scene scene)
    : m_owner(owner), m_random(random), m_scene(scene) {}

void LevelFeedback::Bind(const User* user, engine::Device* device) {
  m_user = user;
  m_device = device;
}

bool LevelFeedback::soundOn() const {
  return !m_user || m_user->GetUserModel().SoundEnabled;
}

// ---- sounds ----------------------------------------------------------------------------------

void LevelFeedback::PlayClip(const std::string& clip) {
  if (!soundOn()) return;
  if (auto* source = ComponentOn<engine::AudioSource>(m_scene.bombAudio)) source->PlayOneShot(clip);
}

std::string_view LevelFeedback::ModuleSoundClip(std::string_view name) {
  // The modules name their sounds by what happens; the clips keep the names they were
  // authored under.
  static constexpr std::pair<std::string_view, std::string_view> kClips[] = {
      {"wire_cut", "wire_cut"}, {"button", "click"}, {"switch", "switch"}, {"remove", "removal"}, {"keypad", "keypad"},
  };
  for (const auto& [sound, clip] : kClips) {
    if (sound == name) return clip;
  }
  return {};
}

void LevelFeedback::PlayModuleSound(std::string_view name) {
  const std::string_view clip = ModuleSoundClip(name);
  if (clip.empty()) {
    engine::log::Warning("LevelFeedback: no module sound '{}'", name);
    return;
  }
  PlayClip(std::string(clip));
}

void LevelFeedback::SetMusicVolume(float share) {
  if (auto* source = ComponentOn<engine::AudioSource>(m_scene.music)) {
    // The share is not stored: toggling sound leaves the source's volume as it is until the next
    // call.
    source->volume = soundOn() ? m_scene.defaultMusicVolume * share : 0.0F;
  }
}

// ---- vibration and shake -----------------------------------------------------------------------

void LevelFeedback::Vibrate(int milliseconds) {
  if (m_user && !m_user->GetUserModel().VibrationEnabled) return;
  if (m_device) m_device->Vibrate(milliseconds);
}

void LevelFeedback::Shake(float intensity, float duration) {
  if (auto* shake = ComponentOn<CameraShake>(m_scene.mainCamera)) shake->Shake(intensity, duration, m_random);
}

void LevelFeedback::StopShaking() {
  if (auto* shake = ComponentOn<CameraShake>(m_scene.mainCamera)) shake->StopAll();
}

// ---- hand hints --------------------------------------------------------------------------------

void LevelFeedback::NoteTouch() {
  m_lastTouchTime = m_owner.world().time().time;
}

void LevelFeedback::StartHintTimer(float delay, bool tutorialLevel) {
  // A hint already on screen stays until a touch stops the timer; the new timer only
  // decides when the next one shows.
  m_owner.StopRoutine(m_hintTimer);
  m_hintTimer = m_owner.StartRoutine(HintTimer(delay, tutorialLevel));
}

void LevelFeedback::StopHintTimer() {
  m_owner.StopRoutine(m_hintTimer);
  HideHints();
}

void LevelFeedback::HideHints() {
  for (const auto& hint : m_scene.handHints) {
    if (hint) hint->SetActive(false);
  }
}

engine::Routine LevelFeedback::HintTimer(float delay, bool tutorialLevel) {
  const engine::World& world = m_owner.world();
  // The wait counts from here unless NoteTouch moves it: with a delay of 5, a start at 10 and a
  // touch at 12, the hint shows once the time passes 17.
  m_lastTouchTime = world.time().time;
  // An empty list has to leave here, because the pick below indexes it without a check.
  if (tutorialLevel || m_scene.handHints.empty()) co_return;
  while (world.time().time <= m_lastTouchTime + delay) co_await engine::NextFrame{};
  HideHints();
  // The result is used as an index, so the range must exclude its upper end: two hints give 0 or
  // 1.
  const int pick = m_random.Range(0, static_cast<int>(m_scene.handHints.size()));
  if (engine::Object* hint = m_scene.handHints[static_cast<size_t>(pick)].get()) hint->SetActive(true);
}

}  // namespace game
