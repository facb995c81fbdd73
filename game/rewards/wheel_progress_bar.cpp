/*
 * Works out which stretch between two wheels the level belongs to and animates the bar over that
 * level's share of it. Show stops a running fill, asks Fills for the two ends, sets up the
 * widgets, then either jumps to the end or hands over to the Fill routine. SetFill is the one
 * place that writes the value, so picture, percentage and fill() agree.
 */
#include "game/rewards/wheel_progress_bar.h"

#include <cmath>
#include <string>

#include "engine/core/object.h"
#include "engine/core/world.h"

namespace game {

DEFUSE_COMPONENT_TYPE(WheelProgressBar)

bool WheelProgressBar::Fills(const WheelGiftConfig& config, int currentLevel, float& start, float& end) {
  if (currentLevel < config.m_openWheelLevel) return false;
  const long long trigger = config.TriggerLevel();
  long long c = 0;
  long long d = 0;
  if (currentLevel <= trigger) {
    // Before the first configured wheel the stretch starts one level below m_openWheelLevel, so
    // that opening level starts at 0. The loop then takes the list in ascending order of level and
    // stops at the first wheel not yet passed.
    long long f = config.m_openWheelLevel > 0 ? config.m_openWheelLevel - 1 : 0;
    for (const PostLevelWheels& wheel : config.postLevelsWheels) {
      if (wheel.level_number < currentLevel) {
        f = wheel.level_number;
        continue;
      }
      d = wheel.level_number;
      break;
    }
    c = f;
  } else {
    // Past the configured levels with no interval there is no next wheel to fill toward.
    const long long interval = config.showIntervalInRandomLevels;
    if (interval < 1) return false;
    const long long k = (currentLevel - trigger) / interval;
    const long long b = trigger + k * interval;
    // A level that has a wheel itself completes its stretch instead of starting the next. With
    // trigger 12 and interval 4, level 16 runs from 3/4 to 1 over 12 to 16.
    c = currentLevel == b ? b - interval : b;
    d = c + interval;
  }
  // Keeps the divisor below positive.
  if (d <= c) return false;
  start = static_cast<float>(static_cast<double>(currentLevel - c - 1) / static_cast<double>(d - c));
  end = static_cast<float>(static_cast<double>(currentLevel - c) / static_cast<double>(d - c));
  return true;
}

void WheelProgressBar::SetFill(float value) {
  m_fill = value;
  if (engine::Image* image = m_progress.get()) image->fillAmount = value;
  if (engine::Text* percent = m_progressPercent.get()) {
    percent->text = std::to_string(static_cast<int>(std::nearbyint(value * 100.0F))) + "%";
  }
}

void WheelProgressBar::Show(const WheelGiftConfig& config, int currentLevel, float fillTime, Action onFinished,
                            bool crossEnable, bool checkEnable) {
  StopRoutine(m_routine);
  float start = 0.0F;
  float end = 0.0F;
  if (!Fills(config, currentLevel, start, end)) {
    object().SetActive(false);
    if (onFinished) onFinished();
    return;
  }
  object().SetActive(true);
  if (engine::Object* check = m_check.get()) check->SetActive(checkEnable);
  if (engine::Object* cross = m_disabled.get()) cross->SetActive(crossEnable);
  if (engine::Image* image = m_progress.get()) image->object().SetActive(!crossEnable);
  if (engine::Text* percent = m_progressPercent.get()) percent->object().SetActive(!crossEnable && !checkEnable);
  // Also keeps Fill from dividing by a zero time.
  if (fillTime <= 0.0F) {
    SetFill(end);
    if (onFinished) onFinished();
    return;
  }
  SetFill(start);
  m_routine = StartRoutine(Fill(start, end, fillTime, std::move(onFinished)));
}

// A coroutine that outlives the call to Show, so it takes its arguments by value.
engine::Routine WheelProgressBar::Fill(float from, float to, float fillTime, Action onFinished) {
  float t = 0.0F;
  while (t <= 1.0F) {
    co_await engine::NextFrame{};
    t += world().time().deltaTime / fillTime;
    SetFill(from + (to - from) * std::min(t, 1.0F));
  }
  // Ends on the exact target, whatever the interpolation rounded to.
  SetFill(to);
  if (onFinished) onFinished();
}

}  // namespace game
