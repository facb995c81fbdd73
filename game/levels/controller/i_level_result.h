#pragma once

#include <functional>
#include <vector>

#include "engine/core/event.h"

namespace game {

/// The result screen the level controller opens at the end of a level. After a victory it
/// runs its reward windows and shows the victory panel (the coins, the multiplier offer);
/// after a defeat the lose panel. The screen only shows and raises its button events; the
/// controller decides the amounts, subscribes to the events and says what each does.
class ILevelResult {
 public:
  using Action = std::function<void()>;

  virtual ~ILevelResult() = default;

  /// On victory: the 0-based level just completed, its base coins, the multiplier offered
  /// (below 2: none), whether it is the super one, whether the level has a fortune wheel and
  /// the gift numbers of the level's bombs. On defeat: the current level and zeros.
  virtual void Setup(int completedLevel, bool isVictory, double softMoneyProfit, int softMoneyMultiplier,
                     bool isSuperMultiplier, bool canShowFortuneWheel, const std::vector<int>& bombsGifts) = 0;
  /// Flies the coins to the coins counter: `onFirstItemFinished` when the first lands,
  /// `onLastItemFinished` after the last. Either may run again after a pause and resume.
  virtual void AnimateApplyProfit(Action onFirstItemFinished, Action onLastItemFinished) = 0;
  virtual void HideButtons() = 0;
  virtual void Hide() = 0;
  /// After the multiplier video: the offer buttons go, the plain continue button returns.
  virtual void SwitchButtonsToDefaultState() = 0;

  virtual engine::Event<>& ToMenuButtonClicked() = 0;
  virtual engine::Event<>& MultiplierAdClicked() = 0;
  virtual engine::Event<>& MultiplierAdNoThanksClicked() = 0;
  virtual engine::Event<>& ToReplayButtonClicked() = 0;
};

}  // namespace game
