#pragma once

#include <vector>

#include "game/levels/config/levels.h"
#include "game/levels/controller/bomb_game_manager.h"

namespace game {

/// The level controller placed in the game scene. On top of the bomb level controller it
/// chooses the level's package of bombs, sets a level up and starts it, plays the removal
/// between bombs, and runs the level-up with its reward.
///
/// Package choice: a configured level takes its listed bombs (gift numbers from the gift
/// templates). Past the configured list — the game is complete when currentLevel is at or
/// beyond the list's length — the package is drawn from the catalogue with a generator
/// seeded with levelId + 1234, so a level's bombs are the same every time it is played;
/// when the post-level gifts grant a gift window on the level, the last bomb is a gift bomb.
class BombGameManagerCasual : public BombGameManager {
  DEFUSE_COMPONENT(BombGameManagerCasual)

 public:
  static constexpr int kPackageSeedOffset = 1234;

  /// Builds the lobby when the scene starts (credits a reward left pending by a previous
  /// run, then starts the stored level or opens the map). Off in tests that drive the steps.
  bool startLevelOnStart = true;
  /// The scene's tutorial, which holds back the first module of the first bomb until it
  /// points at it; without one that module is tappable from the start.
  engine::Ref<engine::Object> tutorial;

  template <typename T>
  static void DescribeFields(T& t) {
    BombGameManager::DescribeFields(t);
    t("startLevelOnStart", &BombGameManagerCasual::startLevelOnStart)("tutorial", &BombGameManagerCasual::tutorial);
  }

  /// Whether the post-level gifts grant a gift bomb on level `levelId`; none until those
  /// gifts exist, and tests may set it.
  std::function<bool(int levelId)> canShowGiftWindow;

  void Awake() override;
  void Start() override;

  void SetupGame(int levelId, bool toWorkshop) override;
  void StartGame(int levelId, bool isAnimate) override;
  void SetBombPackage(int levelId) override;
  void AnimateBombRemoval() override;
  void LevelUp() override;
  [[nodiscard]] std::vector<int> GetBombGifts() const override;

  /// The bomb numbers of level `levelId`'s package (template paths follow from them); the
  /// rules of the class comment, without loading anything.
  [[nodiscard]] std::vector<int> ChooseBombNumbers(int levelId) const;
  /// The catalogue entries used by some configured level.
  [[nodiscard]] std::vector<Levels::LevelItem> maxRankConfigLevelsBombPackage() const;
  /// The reward of the last level-up: base coins and multiplier.
  [[nodiscard]] int profitSoftMoney() const { return m_ProfitSoftMoney; }
  [[nodiscard]] int profitMultiplier() const { return m_ProfitMultiplier; }
  [[nodiscard]] int profitMultiplierTryIndex() const { return m_ProfitMultiplierTryIndex; }

 private:
  std::vector<int> m_packageNumbers;
};

}  // namespace game
