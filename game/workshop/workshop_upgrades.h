#pragma once

#include <functional>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

namespace engine {
class PlayerPrefs;
class Random;
}  // namespace engine

namespace game {

class CashMachineConfig;
class CharacterItem;
class CoefficientConfig;
class EquipItemAlbumCommand;
class UpgradeWorkersConfig;
class User;
class Workshop;
class WorkshopConfig;
class WorkshopSaver;
class WorkshopStatusManager;

/// The four upgrade tracks of the workshop (room, cash machine, workers, reward
/// coefficient), each taken for coins or, while it carries an offer, for a rewarded video.
/// The change and its save are one stored transaction (WorkshopSaver): when it cannot be
/// stored nothing changes, coins included.
class WorkshopUpgrades {
 public:
  /// The stored float written with the coefficient.
  static constexpr const char* kRewardCoefKey = "reward_coef";

  /// What the room does around an upgrade; every hook is optional.
  struct Hooks {
    std::function<void()> roomLevelUp;
    std::function<void()> cashMachineLevelUp;
    std::function<void()> coefficientUp;
    /// Refreshes the prices, the income and the counter.
    std::function<void()> checkPrise;
    std::function<void()> refitCamera;
    /// A granted character joins the room after `delaySeconds`.
    std::function<void(const std::shared_ptr<CharacterItem>&, float delaySeconds)> showCharacter;
    /// A workers level without a character: one character on screen pops.
    std::function<void()> popCharacter;
    std::function<void()> vibrate;
    /// Requests a rewarded video; `onSuccess` runs only when it was watched to the end.
    std::function<void(const std::string& placement, std::function<void()> onSuccess)> requestVideo;
    std::function<void(const std::string& name, const nlohmann::ordered_json& parameters)> analytics;
    /// Equips a granted character: (old id, new id), run inside the upgrade's transaction.
    std::function<void(const std::string& oldId, const std::string& newId)> equip;
  };

  struct Services {
    const WorkshopConfig* workshop = nullptr;
    const CashMachineConfig* cashMachine = nullptr;
    const UpgradeWorkersConfig* workers = nullptr;
    const CoefficientConfig* coefficient = nullptr;
    Workshop* record = nullptr;
    User* user = nullptr;
    engine::PlayerPrefs* prefs = nullptr;
    WorkshopSaver* saver = nullptr;
    WorkshopStatusManager* status = nullptr;
    engine::Random* random = nullptr;
  };

  WorkshopUpgrades(Services services, Hooks hooks) : m_s(services), m_hooks(std::move(hooks)) {}
  /// Replaces the hooks (the room sets them when it starts and clears them when it goes).
  void SetHooks(Hooks hooks) { m_hooks = std::move(hooks); }

  void UpWorkshopLevel();
  void UpdateCashMachine();
  void UpgradeCharacters();
  void UpgradeRewardCoefficient();

  void OnRewardVideoSuccessRoom();
  void OnRewardVideSuccessCashbox();
  void OnRewardVideoCharacters();
  void OnRewardVideSuccessLevelCoefficient();

 private:
  enum class Track { Room, CashMachine, Workers, Coefficient };
  struct TrackInfo {
    bool atMax;
    int cost;
    bool offered;
    const char* placement;
    const char* type;
  };

  [[nodiscard]] TrackInfo Info(Track track) const;
  void Upgrade(Track track);
  void Rewarded(Track track);
  /// Raises the track by one level in memory (the caller stores it).
  int Raise(Track track);
  void AfterRaise(Track track, bool rewarded);
  /// Grants the workers level's character (after LevelCharacters was raised); returns it.
  std::shared_ptr<CharacterItem> GrantCharacter();
  /// Shows the granted character (or pops one on screen when the level grants none).
  void AfterGrant(const std::shared_ptr<CharacterItem>& granted);
  void SetRewardCoef();
  void Send(const char* type, int coins, int level, bool byVideo);

  Services m_s;
  Hooks m_hooks;
};

}  // namespace game
