/*
 * Shows the hourly income as text and runs the boost that multiplies it. ActivateBoost stores the
 * boost length and starts the timer; Update then counts it down, moving passed seconds from
 * BoostTime to BoostProduceTime, which the income calculation pays at the boosted rate. Two
 * further clocks run in Update: the ramp, which feeds onCharacterSpeed, and the number animation,
 * which feeds Show. The remaining time lives in the record, so a stored boost can resume in
 * OnEnable.
 */
#include "game/workshop/income_counter.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/di/container.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/services/analytics/ombrix_ads_analytics.h"
#include "game/workshop/workshop.h"
#include "game/workshop/workshop_config.h"
#include "game/workshop/workshop_economy.h"

namespace game {

DEFUSE_COMPONENT_TYPE(IncomeCounter)

void IncomeCounter::Inject(engine::Container& container) {
  m_economy = container.Optional<WorkshopEconomy>();
  m_analytics = container.Optional<OmbrixAdsAnalytics>();
}

float IncomeCounter::BoostModifier() const {
  if (!m_economy || m_economy->Record().GetWorkshopData().BoostTime <= 0) return 1.0F;
  return m_economy->Config().BoostModifier;
}

std::string IncomeCounter::BoostText() const {
  std::string number = fmt::format("{}", m_economy ? m_economy->Config().BoostModifier : 1.0F);
  return "x" + number;
}

// Uses the rates as last loaded, so after a level change UpdateSetting must run before this
// reflects it.
double IncomeCounter::HourlyIncome() const {
  return m_economy ? 60.0 * m_economy->Calculation().GetTotalIncome() : 0.0;
}

void IncomeCounter::OnEnable() {
  if (!m_economy) return;
  if (m_economy->Record().GetWorkshopData().BoostTime <= 0) {
    SetBar(0);
    if (engine::Object* d = m_boostActiveDummy.get()) d->SetActive(false);
    m_timerRunning = false;
  } else {
    StartTimer();  // a stored boost resumes
  }
  m_animating = false;
  // Passing true reloads the rates. The field keeps the unboosted figure, and the multiplier is
  // applied for display.
  m_currentIncomeValue = m_economy->Calculation().GetTotalIncomeInHour(true);
  Show(static_cast<int64_t>(m_currentIncomeValue * BoostModifier()));
}

void IncomeCounter::ActivateBoost() {
  if (!m_economy || !m_economy->Record().IsAvailable()) return;
  WorkshopData& d = m_economy->Record().GetWorkshopData();
  const int old = d.BoostTime;
  const int length = std::clamp(m_economy->Config().BoostTime, 1, WorkshopData::kMaxBoostSeconds);
  // When the save fails, no event, timer or ramp is started.
  if (!m_economy->Saver().SaveRecord([&] {
        if (d.BoostTouchIndex < std::numeric_limits<int>::max()) ++d.BoostTouchIndex;
        d.BoostTime = length;
      })) {
    return;
  }
  if (m_analytics) m_analytics->CustomEvent("workshop_boost_tap", {{"index", d.BoostTouchIndex}});
  StartTimer();
  // A tap during a running boost refills the time without repeating the ramp, as the rate is
  // already raised.
  if (old <= 0) StartRamp(1.0F, m_economy->Config().BoostModifier);
}

void IncomeCounter::StartTimer() {
  const WorkshopData& d = m_economy->Record().GetWorkshopData();
  m_timerRunning = true;
  m_left = static_cast<float>(d.BoostTime);
  // Stored time over configured time: 30 of 60 seconds gives 0.5. The max avoids a division by
  // zero.
  SetBar(static_cast<float>(d.BoostTime) / static_cast<float>(std::max(m_economy->Config().BoostTime, 1)));
  if (engine::Object* o = m_boostActiveDummy.get()) o->SetActive(true);
  if (engine::Text* t = m_boostText.get()) t->text = BoostText();
}

void IncomeCounter::StartRamp(float from, float to) {
  const double h = HourlyIncome();
  // A period of 0 makes Animate show the target at once; the ramp fields below drive the character
  // speed.
  Animate(static_cast<int64_t>(from * h), static_cast<int64_t>(to * h), 0.0F);
  m_rampRunning = true;
  m_rampT = 0;
  m_rampFrom = from;
  m_rampTo = to;
}

void IncomeCounter::Animate(int64_t from, int64_t to, float period) {
  m_animFrom = from;
  m_animTo = to;
  m_animPeriod = period;
  m_animT = 0;
  m_animating = period > 0;
  Show(m_animating ? from : to);
}

void IncomeCounter::RefreshIncomeCounter() {
  m_rampRunning = false;
  const double h = HourlyIncome();
  if (h == m_currentIncomeValue) return;
  const float k = BoostModifier();
  // With hourly income going from 600 to 900 and a boost of 2, the number runs from 1200 to 1800
  // in one second.
  Animate(static_cast<int64_t>(m_currentIncomeValue * k), static_cast<int64_t>(h * k), 1.0F);
  m_currentIncomeValue = h;
}

void IncomeCounter::Update() {
  if (!m_economy) return;
  const float dt = world().time().deltaTime;
  WorkshopData& d = m_economy->Record().GetWorkshopData();
  if (m_timerRunning) {
    if (d.BoostTime > 0) {
      // A stored second is spent once m_left falls below BoostTime - 1. With BoostTime 10, 9.75
      // left changes nothing, while 8.9 left gives floor(9.9) = 9, so BoostTime drops to 9.
      m_left -= dt;
      // One boosted second per frame at most: a long frame is caught up over the next ones.
      if (std::floor(m_left + 1.0F) < static_cast<float>(d.BoostTime)) {
        // Both fields change in one save, so a second is not stored as produced and still left.
        m_economy->Saver().SaveRecord([&] {
          d.BoostProduceTime = std::min(d.BoostProduceTime + 1.0F, WorkshopData::kMaxBoostProduceSeconds);
          d.BoostTime -= 1;
        });
      }
      SetBar(std::max(m_left, 0.0F) / static_cast<float>(std::max(m_economy->Config().BoostTime, 1)));
    }
    // A separate test, not an else, so the boost ends in the same frame that spends its last
    // second.
    if (d.BoostTime <= 0) {
      m_timerRunning = false;
      if (engine::Object* o = m_boostActiveDummy.get()) o->SetActive(false);
      SetBar(0);
      StartRamp(m_economy->Config().BoostModifier, 1.0F);
      // Taps are counted per boost run; after this reset the next one logs index 1.
      m_economy->Saver().SaveRecord([&] { d.BoostTouchIndex = 0; });
    }
  }
  if (m_rampRunning) {
    if (m_rampT < 1.0F) {
      if (onCharacterSpeed) onCharacterSpeed(m_rampFrom + (m_rampTo - m_rampFrom) * m_rampT);
      m_rampT += dt;
    } else {
      m_rampRunning = false;
    }
  }
  if (m_animating) {
    m_animT += dt;
    if (m_animT < m_animPeriod) {
      const double t = std::clamp(m_animT / m_animPeriod, 0.0F, 1.0F);
      Show(static_cast<int64_t>(static_cast<double>(m_animFrom) + (m_animTo - m_animFrom) * t));
    } else {
      m_animating = false;
      Show(m_animTo);
    }
  }
}

void IncomeCounter::Show(int64_t value) {
  m_shown = value;
  std::string text = m_format;
  const std::string token = "{parameter_of_income}";
  // A format without the token is shown unchanged.
  if (const auto at = text.find(token); at != std::string::npos) text.replace(at, token.size(), std::to_string(value));
  m_shownText = text;
  if (engine::Text* t = m_incomeCounter.get()) t->text = text;
}

void IncomeCounter::SetBar(float progress) {
  m_bar = progress;
  if (engine::Image* bar = m_rectFiller.get()) bar->fillAmount = progress;
}

}  // namespace game
