#pragma once

#include <string>

namespace game {

/// The window that offers a revive when the countdown runs out. It answers through the
/// controller's UseSecondChance (after a watched video) or RefuseSecondChance.
class IReviveOffer {
 public:
  virtual ~IReviveOffer() = default;
  /// Opens the offer for `timerSeconds`; a revive grants `bonusSeconds`; the no-thanks button
  /// appears after `noThanksDelay` seconds; the video uses ad placement `placement`.
  virtual void ShowRevive(float timerSeconds, float bonusSeconds, float noThanksDelay,
                          const std::string& placement) = 0;
  virtual void HideRevive() = 0;
  [[nodiscard]] virtual bool IsReviveShown() const = 0;
};

}  // namespace game
