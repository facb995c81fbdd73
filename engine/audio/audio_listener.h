#pragma once

#include "engine/core/object.h"

namespace engine {

/// The ears of the scene, usually on the main camera. While listeners exist and none of
/// them is enabled, nothing is heard (playback goes on). The listener volume is global to
/// the game (an interstitial ad, for one, sets it to 0 and back to 1).
class AudioListener : public Component {
  DEFUSE_COMPONENT(AudioListener)
 public:
  template <typename T>
  static void DescribeFields(T& /*t*/) {}

  /// The global output volume, 0..1 (values outside are clamped).
  [[nodiscard]] static float volume();
  static void SetVolume(float value);

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  bool m_registered = false;
};

}  // namespace engine
