#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace game {

/// The progress screen of start-up: a bar (an image's fill amount), an optional percent
/// text and an icon. The bar does not jump to a new target: every frame the shown value
/// moves towards the target by frame time × m_speed of the remaining distance, so it eases
/// out and slows down as it nears the target.
class LoadingScreenController : public engine::Component {
  DEFUSE_COMPONENT(LoadingScreenController)
 public:
  engine::Ref<engine::Image> m_bar;
  engine::Ref<engine::Text> m_percentText;
  engine::Ref<engine::Image> m_icon;
  /// Sprites of the icon per platform; the Android one is used on every platform here.
  /// Empty keeps the icon as authored.
  std::string m_androidIcon;
  std::string m_iosIcon;
  bool m_usePercents = true;
  float m_speed = 0.5F;

  template <typename T>
  static void DescribeFields(T& t) {
    t("m_bar", &LoadingScreenController::m_bar)("m_percentText", &LoadingScreenController::m_percentText)(
        "m_icon", &LoadingScreenController::m_icon)("m_androidIcon", &LoadingScreenController::m_androidIcon)(
        "m_iosIcon", &LoadingScreenController::m_iosIcon)("m_usePercents", &LoadingScreenController::m_usePercents)(
        "m_speed", &LoadingScreenController::m_speed);
  }

  /// Shows the screen at 0 ("0%") aiming at 1, and starts the per-frame animation.
  void Initialize();
  /// Aims at a new target; the shown value restarts from the previous target.
  void ChangeProgress(float percent);
  /// Stops the animation with the bar full and "100%".
  void EndProgress();
  /// Stops the animation and hides the screen.
  void DeInitialize();

  void Update() override;

  [[nodiscard]] float shownValue() const { return m_percentValue; }
  [[nodiscard]] float previousTarget() const { return m_oldValue; }
  [[nodiscard]] float target() const { return m_progress; }
  [[nodiscard]] bool isAnimating() const { return m_animating; }

 private:
  void Show(float value);

  float m_percentValue = 0.0F;  // shown
  float m_oldValue = 0.0F;      // previous target
  float m_progress = 1.0F;      // current target
  bool m_animating = false;
};

}  // namespace game
