#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/di/container.h"
#include "game/rewards/fortune_wheel_manager.h"
#include "game/rewards/wheel_progress_bar.h"

namespace engine {
class Animator;
class Button;
class Text;
}  // namespace engine

namespace game {

class OmbrixAdsManager;

/// The victory panel: the coins earned counted up from zero, and either a menu button (no
/// multiplier offered) or the offer to multiply them by watching a video, with a no-thanks
/// button that appears a little later. The panel only shows and raises events; the level
/// controller decides the amounts and what each button does.
///
/// On a level with a fortune wheel the wheel group takes the default group's place until the
/// wheel goes away; then the panel's buttons come.
class ResultVictoryUIManager : public engine::Component {
  DEFUSE_COMPONENT(ResultVictoryUIManager)

 public:
  engine::Ref<engine::Button> m_ToMenuButton;
  engine::Ref<engine::Animator> m_ToMenuButtonAnim;
  engine::Ref<engine::Object> m_ProfitSoftMoneyGroupRectTransform;
  engine::Ref<engine::Text> m_ProfitSoftMoneyText;
  engine::Ref<engine::Object> m_defaultGroupRectTransform;
  engine::Ref<engine::Object> m_MultiplierProfitSoftMoneyGroupRectTransform;
  engine::Ref<engine::Button> m_MultiplierAdButton;
  engine::Ref<engine::Animator> m_MultiplierAdButtonAnim;
  engine::Ref<engine::Button> m_MultiplierAd_NoThanks_Button;
  engine::Ref<engine::Animator> m_MultiplierAd_NoThanks_ButtonAnim;
  engine::Ref<engine::Text> m_MultiplierAd_NoThanks_Btn_Text;
  engine::Ref<engine::Object> m_MultiplierCoeffGroupRectTransform;
  engine::Ref<engine::Object> m_MultiplierSuperCoeffGroupRectTransform;
  engine::Ref<engine::Text> m_MultiplierCoeffText;
  engine::Ref<engine::Text> m_MultiplierProfitSoftMoneyText;
  engine::Ref<engine::Object> m_WheelProgressBar;
  engine::Ref<engine::Object> m_FortuneWheelGroupRectTransform;
  engine::Ref<engine::Object> m_EmptyFortuneGroupRectTransform;
  engine::Ref<FortuneWheelManager> m_FortuneWheelManager;
  /// The wheel's show interval (from its configuration once the wheel exists); negative
  /// means the scene has no wheel.
  int showIntervalInRandomLevels = -1;
  /// The last level at which the wheel's progress is shown when the interval is zero.
  int wheelTriggerLevel = 0;
  /// Seconds of the count-up, the pause before it, and the pause before no-thanks.
  float m_UpdateSoftMoneyCounterDuration = 1.0F;
  float m_UpdateSoftMoneyCounterDelay = 1.0F;
  float m_ShowMultiNoThanksButtonDelay = 2.0F;

  template <typename T>
  static void DescribeFields(T& t) {
    using M = ResultVictoryUIManager;
    t("m_ToMenuButton", &M::m_ToMenuButton)("m_ToMenuButtonAnim", &M::m_ToMenuButtonAnim)(
        "m_ProfitSoftMoneyGroupRectTransform", &M::m_ProfitSoftMoneyGroupRectTransform)(
        "m_ProfitSoftMoneyText", &M::m_ProfitSoftMoneyText)("m_defaultGroupRectTransform",
                                                            &M::m_defaultGroupRectTransform)(
        "m_MultiplierProfitSoftMoneyGroupRectTransform", &M::m_MultiplierProfitSoftMoneyGroupRectTransform)(
        "m_MultiplierAdButton", &M::m_MultiplierAdButton)("m_MultiplierAdButtonAnim", &M::m_MultiplierAdButtonAnim)(
        "m_MultiplierAd_NoThanks_Button", &M::m_MultiplierAd_NoThanks_Button)("m_MultiplierAd_NoThanks_ButtonAnim",
                                                                              &M::m_MultiplierAd_NoThanks_ButtonAnim)(
        "m_MultiplierAd_NoThanks_Btn_Text", &M::m_MultiplierAd_NoThanks_Btn_Text)(
        "m_MultiplierCoeffGroupRectTransform", &M::m_MultiplierCoeffGroupRectTransform)(
        "m_MultiplierSuperCoeffGroupRectTransform", &M::m_MultiplierSuperCoeffGroupRectTransform)(
        "m_MultiplierCoeffText", &M::m_MultiplierCoeffText)("m_MultiplierProfitSoftMoneyText",
                                                            &M::m_MultiplierProfitSoftMoneyText)(
        "m_WheelProgressBar", &M::m_WheelProgressBar)("m_FortuneWheelGroupRectTransform",
                                                      &M::m_FortuneWheelGroupRectTransform)(
        "m_EmptyFortuneGroupRectTransform", &M::m_EmptyFortuneGroupRectTransform)("m_FortuneWheelManager",
                                                                                  &M::m_FortuneWheelManager)(
        "showIntervalInRandomLevels", &M::showIntervalInRandomLevels)("wheelTriggerLevel", &M::wheelTriggerLevel)(
        "m_UpdateSoftMoneyCounterDuration", &M::m_UpdateSoftMoneyCounterDuration)(
        "m_UpdateSoftMoneyCounterDelay", &M::m_UpdateSoftMoneyCounterDelay)("m_ShowMultiNoThanksButtonDelay",
                                                                            &M::m_ShowMultiNoThanksButtonDelay);
  }

  engine::Event<> OnToMenuButtonClickedEvent;
  engine::Event<> OnMultiplierAdClickedEvent;
  engine::Event<> OnMultiplierAdNoThanksClickedEvent;

  void Show(int completedLevel, double softMoneyProfit, int softMoneyMultiplier, bool isSuperMultiplier,
            bool canShowFortuneWheel);
  void Hide();
  void HideButtons();
  /// Counts the profit text up from 0 to `softMoneyProfit` (and, with a multiplier offered,
  /// brings the offer buttons in afterwards).
  void ShowProfitSoftCounter(double softMoneyProfit);
  /// After the multiplier video: the offer buttons go, the menu button comes back.
  void SwitchButtonsToDefaultState();
  /// Whether the wheel's progress belongs on this panel for the level just completed.
  [[nodiscard]] bool IsShowRoulet() const;

  [[nodiscard]] const std::string& ProfitSoftMoneyText() const;
  [[nodiscard]] const std::string& MultiplierProfitSoftMoneyText() const;
  [[nodiscard]] int completedLevel() const { return m_CompletedLevel; }
  [[nodiscard]] int softMoneyMultiplier() const { return m_SoftMoneyMultiplier; }
  [[nodiscard]] bool WasWheelSpin() const { return m_WasWheelSpin; }

  void Inject(engine::Container& container) override;
  void OnDisable() override;

 private:
  void RefreshButtons();
  void SetMultiplierGroup();
  void ShowMenuButton();
  void OnMultiplierClicked();
  void SetProfitTexts(const std::string& text);
  engine::Routine CountProfit(double to, float duration, float delay);
  engine::Routine BringOfferButtons(float firstDelay, float secondDelay);

  void OnWheelGone();
  [[nodiscard]] WheelProgressBar* ProgressBar() const;

  int m_CompletedLevel = 0;
  bool m_WasWheelSpin = false;
  bool m_IsSuperMultiplier = false;
  int m_SoftMoneyMultiplier = 1;
  double m_softMoneyProfit = 0.0;
  engine::RoutineHandle m_counterRoutine;
  engine::RoutineHandle m_buttonsRoutine;
  engine::ServiceRef<OmbrixAdsManager> m_ads;
};

}  // namespace game
