#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"

namespace engine {
class Component;
class Device;
class Random;
}  // namespace engine

namespace game {

class User;

/// What the level tells the player besides its screens: the bomb's sounds and the music,
/// device vibration, the camera shake of mistakes and explosions, and the hand hints that
/// show after a while without a touch. Sound and vibration follow the player's settings;
/// without a profile both are on.
class LevelFeedback {
 public:
  /// The objects the feedback plays on. They are the controller's scene data, read when
  /// used, so a scene loaded after construction is seen.
  struct Scene {
    const engine::Ref<engine::Object>& bombAudio;
    const engine::Ref<engine::Object>& music;
    const engine::Ref<engine::Object>& mainCamera;
    const std::vector<engine::Ref<engine::Object>>& handHints;
    const float& defaultMusicVolume;
  };

  /// `owner` runs the hint timer; `random` picks the hint and drives the shake.
  LevelFeedback(engine::Component& owner, engine::Random& random, Scene scene);

  void Bind(const User* user, engine::Device* device);

  /// Plays `clip` once on the bomb's audio source.
  void PlayClip(const std::string& clip);
  /// A module's sound by name ("wire_cut", "button", "switch", "remove", "keypad"); an
  /// unknown name is logged and plays nothing.
  void PlayModuleSound(std::string_view name);
  /// The clip played for a module sound name; empty for an unknown name.
  [[nodiscard]] static std::string_view ModuleSoundClip(std::string_view name);
  /// Music at `share` of its default volume; silent while the player has sound off.
  void SetMusicVolume(float share);
  void Vibrate(int milliseconds);
  void Shake(float intensity, float duration);
  void StopShaking();

  /// A touch is down this frame: the hint waits for `delay` seconds from now.
  void NoteTouch();
  /// Shows a hint after `delay` seconds without a touch; on the tutorial level none shows.
  void StartHintTimer(float delay, bool tutorialLevel);
  /// Stops the timer and hides the hints.
  void StopHintTimer();
  void HideHints();
  [[nodiscard]] bool hintTimerRunning() const { return m_hintTimer.running(); }

 private:
  engine::Routine HintTimer(float delay, bool tutorialLevel);
  [[nodiscard]] bool soundOn() const;

  engine::Component& m_owner;
  engine::Random& m_random;
  Scene m_scene;
  const User* m_user = nullptr;
  engine::Device* m_device = nullptr;
  double m_lastTouchTime = 0.0;
  engine::RoutineHandle m_hintTimer;
};

}  // namespace game
