#pragma once

#include <functional>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/rewards/wheel_gift_config.h"

namespace game {

/// How far the player is from the next fortune wheel, on the victory panel: a fill between
/// the wheel levels around the current one, its percentage, and after a wheel the check (it
/// was spun) or the cross (it was not).
class WheelProgressBar : public engine::Component {
  DEFUSE_COMPONENT(WheelProgressBar)

 public:
  using Action = std::function<void()>;

  engine::Ref<engine::Object> m_check;
  engine::Ref<engine::Image> m_progress;
  engine::Ref<engine::Object> m_disabled;
  engine::Ref<engine::Text> m_progressPercent;

  template <typename T>
  static void DescribeFields(T& t) {
    t("m_check", &WheelProgressBar::m_check)("m_progress", &WheelProgressBar::m_progress)(
        "m_disabled", &WheelProgressBar::m_disabled)("m_progressPercent", &WheelProgressBar::m_progressPercent);
  }

  /// The fill before and after level `currentLevel` (1-based) under `config`; false when
  /// there is no segment to fill (below the first wheel level, or past the configured levels
  /// with no interval).
  [[nodiscard]] static bool Fills(const WheelGiftConfig& config, int currentLevel, float& start, float& end);

  /// Fills from the level before `currentLevel` to it over `fillTime` seconds (0: at once),
  /// then runs `onFinished`; with no segment the bar is hidden and `onFinished` runs at once.
  void Show(const WheelGiftConfig& config, int currentLevel, float fillTime, Action onFinished, bool crossEnable,
            bool checkEnable);
  [[nodiscard]] float fill() const { return m_fill; }

 private:
  engine::Routine Fill(float from, float to, float fillTime, Action onFinished);
  void SetFill(float value);

  float m_fill = 0.0F;
  engine::RoutineHandle m_routine;
};

}  // namespace game
