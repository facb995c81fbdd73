#pragma once

#include <functional>
#include <vector>

namespace engine {
class PlayerPrefs;
class Random;
}  // namespace engine

namespace game {

class CashMachineConfig;
class CoefficientConfig;
class UpgradeWorkersConfig;
class User;
class Workshop;
class WorkshopConfig;

/// Which upgrades are at their end, which carry a rewarded-video offer, and which the
/// player can take now (for coins or for a video).
class WorkshopStatusManager {
 public:
  enum class RewardButtonType { Characters = 0, Workshop = 1, Cashmachine = 2 };
  /// The stored tutorial progress (shared with the level tutorial).
  static constexpr const char* kTutorialKey = "tutorial";

  struct Services {
    const WorkshopConfig* workshop = nullptr;
    const CashMachineConfig* cashMachine = nullptr;
    const UpgradeWorkersConfig* workers = nullptr;
    const CoefficientConfig* coefficient = nullptr;
    const Workshop* record = nullptr;
    const User* user = nullptr;
    const engine::PlayerPrefs* prefs = nullptr;
    /// Whether a rewarded video can be shown now; none: never.
    std::function<bool()> rewardedVideoAvailable;
  };

  explicit WorkshopStatusManager(Services services) : m_s(std::move(services)) {}

  [[nodiscard]] bool IsMaxWorkshop() const;
  [[nodiscard]] bool IsMaxCashMachine() const;
  [[nodiscard]] bool IsMaxCharacters() const;
  /// True from LevelCoefficient = table size − 1: the last position is never reached.
  [[nodiscard]] bool IsMaxCoefficient() const;
  [[nodiscard]] bool IsRandomAdUpgradeAvailable() const;
  [[nodiscard]] bool IsRewardVideoWorkshop() const;
  [[nodiscard]] bool IsRewardedVideoCashMachine() const;
  [[nodiscard]] bool IsRewardedVideoCharacters() const;
  [[nodiscard]] bool IsRewardedVideoCoefficient() const;
  [[nodiscard]] bool IsCanUpgradeWorkshop() const;
  [[nodiscard]] bool IsCanUpgradeCashMachine() const;
  [[nodiscard]] bool IsCanUpgradeCharacters() const;
  [[nodiscard]] bool IsCanUpgradeCoefficient() const;

  /// The coins price of the next level of each track; -1 at the end of the track.
  [[nodiscard]] int WorkshopPrice() const;
  [[nodiscard]] int CashMachinePrice() const;
  [[nodiscard]] int CharactersPrice() const;
  [[nodiscard]] int CoefficientPrice() const;

  /// Chooses anew which tracks carry an offer: UpgradesAdsQuantity distinct tracks drawn
  /// from the seeded generator.
  void RandomRewardButton(engine::Random& random);
  [[nodiscard]] const std::vector<RewardButtonType>& CurrentRewardButtons() const { return m_current; }

  [[nodiscard]] double Coins() const;

 private:
  [[nodiscard]] bool Offered(RewardButtonType type) const;
  [[nodiscard]] bool VideoAvailable() const { return m_s.rewardedVideoAvailable && m_s.rewardedVideoAvailable(); }

  Services m_s;
  std::vector<RewardButtonType> m_current;
};

}  // namespace game
