#pragma once

#include <string>

#include "engine/anim/animator.h"
#include "engine/anim/particle_system.h"
#include "engine/core/event.h"
#include "game/app/ui/panel_view.h"

namespace game {

/// The coin counter ("CoinsPanel"). Its presenter shows the "Coins" balance on every text
/// of the view; the view owns the coin particles and the coin bar, a strip that slides in
/// on request and out again five seconds after the last request.
///
/// The bar is driven through `coinsBarAnimator` triggers: "reset", "show", "hide" and
/// "forceShow" (the controller must declare all four).
class CoinsPanelView : public PanelView {
  DEFUSE_COMPONENT(CoinsPanelView)

 public:
  static constexpr const char* kViewId = "CoinsPanel";
  /// Seconds the bar stays after the last ShowCoinsBar.
  static constexpr double kCoinsBarTime = 5.0;

  /// Seconds the shown number takes to reach a new balance.
  float updateDuration = 0.5F;
  engine::Ref<engine::ParticleSystem> coinParticles;
  engine::Ref<engine::Animator> coinsBarAnimator;

  template <typename T>
  static void DescribeFields(T& t) {
    PanelView::DescribeFields(t);
    t("updateDuration", &CoinsPanelView::updateDuration)("coinParticles", &CoinsPanelView::coinParticles)(
        "coinsBarAnimator", &CoinsPanelView::coinsBarAnimator);
  }

  CoinsPanelView() { viewId = kViewId; }

  /// Writes `text` into every Text under the view.
  void SetBalanceText(const std::string& text);
  /// Restarts the coin particles from the beginning.
  void PlayCoinParticles();

  /// Shows the bar (unless it is forced visible or already shown) and (re)starts its
  /// five-second hide timer.
  void ShowCoinsBar();
  /// Keeps the bar shown: stops the hide timer and fires "forceShow".
  void ForceShowCoinsBar();
  [[nodiscard]] bool IsCoinsBarForced() const { return m_forced; }

  /// Raised with true when the bar shows and false when its timer hides it.
  engine::Event<bool> OnShowCoinsBarEvent;

  /// Raised whenever the view becomes active again (a count it was running has died).
  engine::Event<> OnViewEnabledEvent;

  void OnEnable() override;
  void OnDisable() override;

 protected:
  std::unique_ptr<IPresenter> CreatePresenter(engine::Container& container) override;

 private:
  engine::Routine HideCoinsBarLater();
  void Trigger(const char* name);

  engine::RoutineHandle m_hideTimer;
  bool m_forced = false;
};

}  // namespace game
