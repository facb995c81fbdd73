#pragma once

#include <functional>
#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class Button;
class Object;
class PlayerPrefs;
class Text;
}  // namespace engine

namespace game {

class OmbrixAdsAnalytics;
class PassiveIncomePopup;
class UIManager;
class WorkshopEconomy;

/// The room's cash machine: keeps the income up to date every frame, shows on its
/// indicator and money-ready effect whether it may be collected, and opens the passive
/// income popup when the room is entered, when the machine is tapped and when its
/// indicator is tapped (with "NO MONEY TO COLLECT YET" for a tap before there is enough).
class CashMachineView : public engine::Component {
  DEFUSE_COMPONENT(CashMachineView)

 public:
  static constexpr const char* kTutorialPopupShownKey = "income_tutorial_popup_was_shown";
  static constexpr const char* kNoMoneyText = "NO MONEY TO COLLECT YET";

  engine::Ref<PassiveIncomePopup> m_incomePopup;
  /// A tap on the machine itself.
  engine::Ref<engine::Button> m_machineButton;
  /// The on-screen indicator and its face.
  engine::Ref<engine::Button> m_indicator;
  engine::Ref<engine::Text> m_indicatorFace;
  /// Shown while the income may be collected.
  engine::Ref<engine::Object> m_moneyReadyEffect;

  template <typename T>
  static void DescribeFields(T& t) {
    t("m_incomePopup", &CashMachineView::m_incomePopup)("m_machineButton", &CashMachineView::m_machineButton)(
        "m_indicator", &CashMachineView::m_indicator)("m_indicatorFace", &CashMachineView::m_indicatorFace)(
        "m_moneyReadyEffect", &CashMachineView::m_moneyReadyEffect);
  }

  /// Shows or hides the room's HUD around the popup (set by the room).
  std::function<void(bool)> changeUiVisible;
  /// Tells the player something (the room's notice); unset: the game's notification panel.
  std::function<void(const std::string&)> notify;
  /// Run once when a popup opens, then forgotten.
  std::function<void()> m_onShowIncomePopup;

  void Inject(engine::Container& container) override;
  void Awake() override;
  void OnEnable() override;
  void Update() override;
  void OnDestroy() override;

  void ShowPopup(const std::string& triggerName, bool showNotEnoughMoneyNotification);
  void ShowTutorialPopup();
  void SetTutorialState(bool isTutorial, std::function<void()> onClick);
  void OnPointerDown();
  void OnMouseDownIndicator();

  [[nodiscard]] const std::string& IndicatorFace() const { return m_face; }
  [[nodiscard]] const std::string& LastNotification() const { return m_notification; }

 private:
  void Tap(const char* event, const char* trigger);
  void Refresh();

  WorkshopEconomy* m_economy = nullptr;
  OmbrixAdsAnalytics* m_analytics = nullptr;
  UIManager* m_ui = nullptr;
  engine::PlayerPrefs* m_prefs = nullptr;
  bool m_isTutorial = false;
  std::function<void()> m_tutorialDone;
  std::string m_face;
  std::string m_notification;
};

}  // namespace game
