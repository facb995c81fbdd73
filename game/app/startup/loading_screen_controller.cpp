/*
 * Animates start-up progress and writes each shown value to both the bar and the percent text
 * through Show. Initialize comes first, since Update does nothing until it sets m_animating;
 * ChangeProgress then moves the target, and EndProgress and DeInitialize stop the animation.
 */
#include "game/app/startup/loading_screen_controller.h"

#include <fmt/format.h>

#include <glm/common.hpp>

#include "engine/core/object.h"
#include "engine/core/world.h"

namespace game {

DEFUSE_COMPONENT_TYPE(LoadingScreenController)

void LoadingScreenController::Initialize() {
  if (engine::Text* text = m_percentText.get()) text->object().SetActive(m_usePercents);
  object().SetActive(true);
  m_percentValue = 0.0F;
  m_oldValue = 0.0F;
  m_progress = 1.0F;
  if (engine::Image* icon = m_icon.get(); icon && !m_androidIcon.empty()) icon->sprite = m_androidIcon;
  // The bar is a partial fill by definition, whatever the image was authored as.
  if (engine::Image* bar = m_bar.get()) bar->type = engine::ImageType::Filled;
  Show(0.0F);
  m_animating = true;
}

void LoadingScreenController::ChangeProgress(float percent) {
  // m_oldValue still holds the previous target here, so going from 0.45 to 0.75 shows 0.45 at
  // once. The order of these lines matters.
  m_percentValue = m_oldValue;
  m_oldValue = percent;
  m_progress = percent;
  Show(m_percentValue);
}

void LoadingScreenController::EndProgress() {
  m_animating = false;
  m_percentValue = 1.0F;
  Show(1.0F);
}

void LoadingScreenController::DeInitialize() {
  m_animating = false;
  object().SetActive(false);
}

void LoadingScreenController::Update() {
  if (!m_animating) return;
  // Clamped so that a long frame lands on the target instead of passing it: 3 s at speed 0.5 gives
  // 1.5, which becomes 1.
  const float step = glm::clamp(world().time().deltaTime * m_speed, 0.0F, 1.0F);
  m_percentValue = glm::mix(m_percentValue, m_progress, step);
  Show(m_percentValue);
}

void LoadingScreenController::Show(float value) {
  if (engine::Image* bar = m_bar.get()) bar->fillAmount = value;
  // Truncated, not rounded: the text never claims more than the bar shows.
  if (engine::Text* text = m_percentText.get()) text->text = fmt::format("{0}%", static_cast<int>(value * 100.0F));
}

}  // namespace game
