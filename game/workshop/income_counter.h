#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class Image;
class Object;
class Text;
}  // namespace engine

namespace game {

class OmbrixAdsAnalytics;
class WorkshopEconomy;

/// The room's HUD counter of hourly income and its boost indicator. A tap on the bare room
/// (ActivateBoost) refills the boost to WorkshopConfig.BoostTime seconds; while it runs,
/// each whole second moves one second from BoostTime to BoostProduceTime (at most one per
/// frame, however long the frame), stored each time, so a boost left running when the game
/// closes resumes from where it stopped. The counter shows the hourly income times the
/// boost's modifier and animates whenever it changes.
class IncomeCounter : public engine::Component {
  DEFUSE_COMPONENT(IncomeCounter)

 public:
  /// The counter's text; "{parameter_of_income}" is replaced by the amount.
  std::string m_format = "{parameter_of_income} / h";
  engine::Ref<engine::Text> m_incomeCounter;
  engine::Ref<engine::Object> m_boostActiveDummy;
  engine::Ref<engine::Text> m_boostText;
  engine::Ref<engine::Image> m_rectFiller;

  template <typename T>
  static void DescribeFields(T& t) {
    t("m_format", &IncomeCounter::m_format)("m_incomeCounter", &IncomeCounter::m_incomeCounter)(
        "m_boostActiveDummy", &IncomeCounter::m_boostActiveDummy)("m_boostText", &IncomeCounter::m_boostText)(
        "m_rectFiller", &IncomeCounter::m_rectFiller);
  }

  /// The walking-speed multiplier of the room's characters, as the ramp sets it.
  std::function<void(float)> onCharacterSpeed;

  void Inject(engine::Container& container) override;
  void OnEnable() override;
  void Update() override;

  /// 1 while no boost runs, WorkshopConfig.BoostModifier while one does.
  [[nodiscard]] float BoostModifier() const;
  void ActivateBoost();
  void RefreshIncomeCounter();

  [[nodiscard]] int64_t shownValue() const { return m_shown; }
  [[nodiscard]] const std::string& shownText() const { return m_shownText; }
  [[nodiscard]] bool boostShown() const { return m_timerRunning; }
  [[nodiscard]] float barProgress() const { return m_bar; }
  [[nodiscard]] std::string BoostText() const;

 private:
  void StartTimer();
  void StartRamp(float from, float to);
  void Animate(int64_t from, int64_t to, float period);
  void Show(int64_t value);
  void SetBar(float progress);
  [[nodiscard]] double HourlyIncome() const;

  WorkshopEconomy* m_economy = nullptr;
  OmbrixAdsAnalytics* m_analytics = nullptr;
  double m_currentIncomeValue = 0;
  bool m_timerRunning = false;
  float m_left = 0;
  bool m_rampRunning = false;
  float m_rampT = 0;
  float m_rampFrom = 1;
  float m_rampTo = 1;
  bool m_animating = false;
  float m_animT = 0;
  float m_animPeriod = 0;
  int64_t m_animFrom = 0;
  int64_t m_animTo = 0;
  int64_t m_shown = 0;
  std::string m_shownText;
  float m_bar = 0;
};

}  // namespace game
