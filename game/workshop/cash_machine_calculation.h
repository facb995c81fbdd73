#pragma once

#include <cstdint>

namespace game {

class CashMachineConfig;
class UpgradeWorkersConfig;
class User;
class Workshop;
class WorkshopConfig;

/// The workshop's income: the per-minute rates and caps of the three tracks' current
/// levels, the owned characters' rates, and what has accumulated since the stored start of
/// the period (boosted seconds paid at the boosted rate), each source held within its cap.
///
/// The period is measured in floating point and bounded before anything is converted to
/// an integer: a clock turned back before the start counts as no time at all (nothing is
/// ever paid for time before the stored start), and a clock far ahead counts as
/// kMaxPeriodMinutes, which every cap reaches long before.
class CashMachineCalculation {
 public:
  /// Ten years of minutes.
  static constexpr double kMaxPeriodMinutes = 10.0 * 366 * 24 * 60;

  CashMachineCalculation(const WorkshopConfig& workshop, const CashMachineConfig& cashMachine,
                         const UpgradeWorkersConfig& workers, const Workshop& record, const User* user)
      : m_workshopConfig(workshop),
        m_cashMachineConfig(cashMachine),
        m_workersConfig(workers),
        m_record(record),
        m_user(user) {}

  /// Rates and caps from the current levels and the owned characters.
  void UpdateSetting();
  /// What has accumulated now; sets m_income and IsOpenable.
  void CalculationIncome();
  /// The sum of the four per-minute rates.
  [[nodiscard]] double GetTotalIncome() const;
  /// 60 × GetTotalIncome(), after UpdateSetting and CalculationIncome when asked.
  double GetTotalIncomeInHour(bool needRecalculate);
  [[nodiscard]] bool IsOpenable() const { return m_isOpenable; }
  /// The minutes of the current period as counted (0…kMaxPeriodMinutes).
  [[nodiscard]] double PeriodMinutes() const;

  int m_workshopIncomeCap = 0;
  int m_cashmachineIncomeCap = 0;
  int m_characterIncomeCap = 0;
  float m_workshopIncomePerMinute = 0;
  float m_cashIncomePerMinute = 0;
  float m_charactersIncomePerMinute = 0;
  float m_workersIncomePerMinute = 0;
  float m_workshopIncome = 0;
  float m_cashIncome = 0;
  float m_charactersIncome = 0;
  /// The collectable total: the three shares.
  int64_t m_income = 0;

 private:
  const WorkshopConfig& m_workshopConfig;
  const CashMachineConfig& m_cashMachineConfig;
  const UpgradeWorkersConfig& m_workersConfig;
  const Workshop& m_record;
  const User* m_user;
  bool m_isOpenable = false;
};

}  // namespace game
