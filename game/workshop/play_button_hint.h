#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace game {

/// Nudges the player toward the way on: after m_inactiveTimeToShow seconds of unscaled time
/// without a press the button bounces (its scale pulses) for m_showTime seconds, then rests
/// again; any press restarts the wait.
class PlayButtonHint : public engine::Component {
  DEFUSE_COMPONENT(PlayButtonHint)

 public:
  float m_inactiveTimeToShow = 3.0F;
  float m_showTime = 2.0F;

  template <typename T>
  static void DescribeFields(T& t) {
    t("m_inactiveTimeToShow", &PlayButtonHint::m_inactiveTimeToShow)("m_showTime", &PlayButtonHint::m_showTime);
  }

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  void StopBounce();
  [[nodiscard]] bool isBounce() const { return m_isBounce; }

 private:
  [[nodiscard]] double Now() const;

  double m_nextShowHintTime = 0;
  bool m_isBounce = false;
  engine::Vec3 m_restScale{1.0F};
};

}  // namespace game
