#pragma once

namespace game {

class Config;

/// What the screens around a running level ask of the level controller: the answers to the
/// revive offer, the gates of the ads they offer and the level's tuning. The controller
/// implements it and binds itself in the container under it while it lives, so a screen
/// looks it up (engine::Container::Lookup) instead of knowing the controller.
class ILevelSession {
 public:
  /// The stored count of levels the player has won.
  static constexpr const char* kPlayerOverallProgressKey = "PlayerOverallProgress";

  virtual ~ILevelSession() = default;

  /// After a watched revive video: the countdown resumes with `extraTime` more seconds.
  virtual void UseSecondChance(float extraTime) = 0;
  /// The revive was refused: the bomb explodes for good.
  virtual void RefuseSecondChance() = 0;
  /// Whether an interstitial may be shown now (level and prompt gates).
  [[nodiscard]] virtual bool IsCanShowInterstitial() const = 0;
  /// Whether the lose panel may offer the bonus-time video.
  [[nodiscard]] virtual bool IsCanShowBonusTimeRv() const = 0;
  /// The level tuning; nullptr when none is bound.
  [[nodiscard]] virtual const Config* config() const = 0;
};

}  // namespace game
