#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class Button;
class Object;
class PlayerPrefs;
}  // namespace engine

namespace game {

class CashMachineView;
class OmbrixAdsAnalytics;
class WorkshopEconomy;
class WorkshopView;

/// One hint of the workshop's tutorial, on the map or in the room. The stored tutorial
/// progress ("tutorial", shared with the level tutorial) runs 2 (levels learnt) → 5 (went
/// to the workshop) → 3 (first upgrade) → 4 (first collection). A hint decides what to do
/// one frame after it becomes active (so that a step completed by the click that opened
/// the room counts), shows its pointer when its step is due and completes the step when its
/// button is clicked (the cash machine's step: when the tutorial popup opens).
class WorkshopTutorial : public engine::Component {
  DEFUSE_COMPONENT(WorkshopTutorial)

 public:
  static constexpr const char* kTutorialKey = "tutorial";
  static constexpr const char* kProgressKey = "PlayerOverallProgress";
  enum Step { upgradeWorkshop = 3, cashboxIncome = 4, goToWorkshop = 5 };

  int m_step = goToWorkshop;
  /// The level number from which the hint is offered.
  int m_level = 3;
  engine::Ref<engine::Object> m_animatedObject;
  engine::Ref<engine::Button> m_button;
  engine::Ref<CashMachineView> m_cashMachine;
  engine::Ref<WorkshopView> m_workshopView;

  template <typename T>
  static void DescribeFields(T& t) {
    t("m_step", &WorkshopTutorial::m_step)("m_level", &WorkshopTutorial::m_level)(
        "m_animatedObject", &WorkshopTutorial::m_animatedObject)("m_button", &WorkshopTutorial::m_button)(
        "m_cashMachine", &WorkshopTutorial::m_cashMachine)("m_workshopView", &WorkshopTutorial::m_workshopView);
  }

  void Inject(engine::Container& container) override;
  void OnEnable() override;
  void Update() override;
  void OnDisable() override;

  void ActionCompleted();
  /// Whether the pointer shows now, and what it points at.
  [[nodiscard]] bool PointerShown() const;

 private:
  void Decide();
  void StartHint();
  void ListenToButton();
  [[nodiscard]] int Progress() const;

  engine::PlayerPrefs* m_prefs = nullptr;
  OmbrixAdsAnalytics* m_analytics = nullptr;
  WorkshopEconomy* m_economy = nullptr;
  bool m_pendingDecision = false;
  bool m_listening = false;
};

}  // namespace game
