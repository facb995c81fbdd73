#pragma once

#include <functional>
#include <vector>

#include "engine/di/container.h"
#include "game/levels/config/levels.h"
#include "game/levels/controller/bomb_game_manager.h"

namespace game {

class UAEventsController;

/// The level controller placed in the game scene. On top of the bomb level controller it
/// chooses the level's package of bombs (through the package source, whose comment gives the
/// rules), sets a level up and starts it, plays the removal between bombs, and runs the
/// level-up with its reward.
class BombGameManagerCasual : public BombGameManager {
  DEFUSE_COMPONENT(BombGameManagerCasual)

 public:
  /// Levels started, over every run; it stops at the largest 64-bit value.
  static constexpr const char* kLevelStartSessionCounterKey = "levelStartSessionCounter";
  static constexpr int kPackageSeedOffset = BombPackageSource::kPackageSeedOffset;

  template <typename T>
  static void DescribeFields(T& t) {
    BombGameManager::DescribeFields(t);
    t("startLevelOnStart", &BombGameManagerCasual::startLevelOnStart)("tutorial", &BombGameManagerCasual::tutorial);
  }

  /// Whether the post-level gifts grant a gift bomb on level `levelId`; none until those
  /// gifts exist, and tests may set it.
  void SetCanShowGiftWindow(std::function<bool(int levelId)> canShow) {
    packageSource().SetCanShowGiftWindow(std::move(canShow));
  }

  void Inject(engine::Container& container) override;
  void Awake() override;
  void Start() override;

  void SetupGame(int levelId, bool toWorkshop) override;
  void StartGame(int levelId, bool isAnimate) override;
  void SetBombPackage(int levelId) override;
  void AnimateBombRemoval() override;
  void LevelUp() override;
  [[nodiscard]] std::vector<int> GetBombGifts() const override { return packageSource().GetBombGifts(); }

  /// The bomb numbers of level `levelId`'s package (template paths follow from them), without
  /// loading anything.
  [[nodiscard]] std::vector<int> ChooseBombNumbers(int levelId) const {
    return packageSource().ChooseBombNumbers(levelId);
  }
  /// The catalogue entries used by some configured level.
  [[nodiscard]] std::vector<Levels::LevelItem> maxRankConfigLevelsBombPackage() const {
    return packageSource().maxRankConfigLevelsBombPackage();
  }

 private:
  // ---- scene data ----
  /// Builds the lobby when the scene starts (credits a reward left pending by a previous
  /// run, then starts the stored level or opens the map). Off in tests that drive the steps.
  bool startLevelOnStart = true;
  /// The scene's tutorial, which holds back the first module of the first bomb until it
  /// points at it; without one that module is tappable from the start.
  engine::Ref<engine::Object> tutorial;

  /// The milestone events of a completed level (present in the game, absent in most tests).
  engine::ServiceRef<UAEventsController> m_uaEvents;
};

}  // namespace game
