#pragma once

#include <memory>

#include "engine/core/routine.h"
#include "engine/reactive/subscription.h"
#include "game/app/ui/abstract_presenter.h"

namespace engine {
class Container;
}

namespace game {

class CoinsPanelView;
class IItem;
class User;

/// Shows the player's "Coins" balance on a CoinsPanelView and follows it. A new balance
/// is counted up (or down) to: after half a second the shown number moves linearly from
/// what is shown to the new balance over the view's updateDuration, ending exactly on it,
/// and an increase restarts the coin particles as the count begins. An inactive view shows
/// the new balance at once, and a view that is deactivated during a count shows the
/// balance when it becomes active again.
///
/// The profile must hold its "Coins" item when the panel opens (the profile is created
/// with one); a profile without it shows 0 and follows nothing until the panel is shown
/// again.
class CoinsPanelPresenter : public AbstractPresenter {
 public:
  /// Seconds between a balance change and the start of the count.
  static constexpr double kCountDelay = 0.5;

  explicit CoinsPanelPresenter(engine::Container& container);

  void Init(IView& view) override;
  void Destroy() override;

  /// The number the view shows now.
  [[nodiscard]] double ShownValue() const { return m_shown; }

 private:
  void OnBalance(double value);
  void Show(double value);
  engine::Routine CountTo(double target);
  void StopCount();

  User* m_user = nullptr;
  std::shared_ptr<IItem> m_coins;
  CoinsPanelView* m_view = nullptr;
  engine::Subscription m_balance;
  engine::RoutineHandle m_count;
  double m_shown = 0;
};

}  // namespace game
