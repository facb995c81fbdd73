/*
 * Turns the stored workshop state into per-minute rates and caps, and those into a collectable
 * amount. UpdateSetting loads the rates and caps from the level tables, and CalculationIncome
 * combines them with the elapsed period and the boosted seconds. UpdateSetting must run first, and
 * again after a level or the owned characters change, because the fields start at zero and keep
 * their old values until then.
 */
#include "game/workshop/cash_machine_calculation.h"

#include <algorithm>
#include <cmath>

#include "game/app/profile/character_item.h"
#include "game/app/profile/user.h"
#include "game/workshop/cash_machine_config.h"
#include "game/workshop/upgrade_workers_config.h"
#include "game/workshop/workshop.h"
#include "game/workshop/workshop_config.h"

namespace game {

namespace {

// One source's share: its boost extra and its accumulated amount, each cut toward zero,
// held within 0…cap. Everything stays in double until the bounds are applied.
int64_t Share(double perMinute, double minutes, double boostedSeconds, double modifier, int cap) {
  const double accumulated = perMinute * minutes;
  const double b = boostedSeconds * (perMinute / 60.0);
  // The boosted seconds are already counted once in accumulated, so just the part above the normal
  // rate is added. At 60 per minute, 3 minutes, 30 boosted seconds and modifier 2, extra is 30 and
  // the total 210; a cap of 200 pays 200.
  const double extra = modifier * b - b;
  const double total = std::trunc(extra) + std::trunc(accumulated);
  // std::clamp needs a lower bound no greater than the upper one, so a negative cap is raised to 0
  // first.
  return static_cast<int64_t>(std::clamp(total, 0.0, static_cast<double>(std::max(cap, 0))));
}

}  // namespace

void CashMachineCalculation::UpdateSetting() {
  const WorkshopData& d = m_record.GetWorkshopData();
  const auto* room = m_workshopConfig.GetLevel(d.Level().Value());
  // A level with no row gives rate and cap 0, so this source pays nothing.
  m_workshopIncomeCap = room ? room->m_incomeCap : 0;
  m_workshopIncomePerMinute = room ? static_cast<float>(room->m_incomeValue) : 0.0F;
  const auto* cash = m_cashMachineConfig.GetLevel(d.CashMachine.Level);
  m_cashmachineIncomeCap = cash ? cash->m_incomeCap : 0;
  m_cashIncomePerMinute = cash ? static_cast<float>(cash->m_incomeValue) : 0.0F;
  const auto* workers = m_workersConfig.GetLevel(d.LevelCharacters().Value());
  // This cap comes from the workers' level and bounds the characters' share in CalculationIncome.
  m_characterIncomeCap = workers ? workers->m_incomeCap : 0;
  m_workersIncomePerMinute = workers ? static_cast<float>(workers->m_incomeValue) : 0.0F;
  double characters = 0;
  if (m_user) {
    for (const auto& item : m_user->GetItems<CharacterItem>()) characters += item->m_incomeValue;
  }
  m_charactersIncomePerMinute = static_cast<float>(characters);
}

double CashMachineCalculation::PeriodMinutes() const {
  // Both readings become double before the subtraction, so it cannot overflow an integer.
  const double ticks = static_cast<double>(m_record.Clock().NowTicks()) -
                       static_cast<double>(m_record.GetWorkshopData().StartProduceTime);
  const double minutes = ticks / (60.0 * static_cast<double>(UtcClock::kTicksPerSecond));
  return std::clamp(minutes, 0.0, kMaxPeriodMinutes);
}

void CashMachineCalculation::CalculationIncome() {
  const double minutes = PeriodMinutes();
  const double boosted = m_record.GetWorkshopData().BoostProduceTime;
  const double k = m_workshopConfig.BoostModifier;
  m_workshopIncome = static_cast<float>(m_workshopIncomePerMinute * minutes);
  m_cashIncome = static_cast<float>(m_cashIncomePerMinute * minutes);
  m_charactersIncome = static_cast<float>(m_charactersIncomePerMinute * minutes);
  m_income = Share(m_workshopIncomePerMinute, minutes, boosted, k, m_workshopIncomeCap) +
             Share(m_charactersIncomePerMinute, minutes, boosted, k, m_characterIncomeCap) +
             Share(m_cashIncomePerMinute, minutes, boosted, k, m_cashmachineIncomeCap);
  m_isOpenable = m_income >= m_workshopConfig.MinIncomeValue;
}

double CashMachineCalculation::GetTotalIncome() const {
  return static_cast<double>(m_workshopIncomePerMinute) + m_cashIncomePerMinute + m_charactersIncomePerMinute +
         m_workersIncomePerMinute;
}

double CashMachineCalculation::GetTotalIncomeInHour(bool needRecalculate) {
  // Without the recalculation the result uses the rates of the last UpdateSetting call.
  if (needRecalculate) {
    UpdateSetting();
    CalculationIncome();
  }
  return 60.0 * GetTotalIncome();
}

}  // namespace game
