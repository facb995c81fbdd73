#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class Button;
class Object;
class Text;
}  // namespace engine

namespace game {

class OmbrixAdsAnalytics;
class WorkshopEconomy;

/// The passive income popup at the cash machine: the plain amount (its button fades in
/// after a delay) or IncomeMultiplier times it for a rewarded video (free in the
/// tutorial). The amount is fixed when the popup opens; the chosen amount is credited with
/// a new accumulation period, stored together with the profile, and the popup closes.
/// When that cannot be stored nothing is credited and the popup stays open.
class PassiveIncomePopup : public engine::Component {
  DEFUSE_COMPONENT(PassiveIncomePopup)

 public:
  /// The video placement of the multiplied collection.
  static constexpr const char* kPlacement = "offline_income";

  float m_timeDelayIncomeX1 = 2.0F;
  engine::Ref<engine::Button> m_collectButton;
  engine::Ref<engine::Button> m_collectX3;
  engine::Ref<engine::Text> m_incomeText;
  engine::Ref<engine::Text> m_incomeTextx3;
  engine::Ref<engine::Object> m_iconVideoX3;

  template <typename T>
  static void DescribeFields(T& t) {
    t("m_timeDelayIncomeX1", &PassiveIncomePopup::m_timeDelayIncomeX1)(
        "m_collectButton", &PassiveIncomePopup::m_collectButton)("m_collectX3", &PassiveIncomePopup::m_collectX3)(
        "m_incomeText", &PassiveIncomePopup::m_incomeText)("m_incomeTextx3", &PassiveIncomePopup::m_incomeTextx3)(
        "m_iconVideoX3", &PassiveIncomePopup::m_iconVideoX3);
  }

  /// Run when the popup hides; set by whoever shows it.
  std::function<void()> HideEvent;

  void Inject(engine::Container& container) override;
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

  /// Opens with `income`; nothing when already open.
  void Show(int64_t income, const std::string& triggerName, bool isFreeCollectX3);
  /// The tutorial's popup: only the multiplied button, free.
  void ShowTutorial(int64_t income, bool isFreeCollectX3);
  /// The multiplied collection.
  void OnCollectClick();
  /// The plain collection.
  void OnCloseClick();
  void Hide();

  [[nodiscard]] bool IsShowed() const { return m_isShowed; }
  [[nodiscard]] int64_t Income() const { return m_income; }
  [[nodiscard]] int64_t MultipliedIncome() const;
  [[nodiscard]] bool IsFreeCollectX3() const { return m_isFreeCollectX3; }
  /// Whether the plain button is shown and takes taps now.
  [[nodiscard]] bool PlainLive() const;

 private:
  void Open(int64_t income, bool isFreeCollectX3);
  void Credit(int64_t amount, const char* action);

  WorkshopEconomy* m_economy = nullptr;
  OmbrixAdsAnalytics* m_analytics = nullptr;
  int64_t m_income = 0;
  bool m_isFreeCollectX3 = false;
  bool m_isShowed = false;
  bool m_plainShown = false;
  float m_plainDelay = 0;
  std::shared_ptr<char> m_life = std::make_shared<char>();
};

}  // namespace game
