#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/random.h"
#include "game/levels/config/levels.h"

namespace engine {
class ContentLibrary;
class Object;
class Random;
}  // namespace engine

namespace game {

class Config;
class LevelsConfig;

/// Where a level's bombs come from: the bomb catalogue (general bombs, then gift bombs),
/// the configured levels, and the casual variant's choice of a level's package.
///
/// A configured level takes its listed bombs (gift numbers from the gift templates); a level
/// whose number no entry carries takes a configured level at random. Past the configured
/// list — the game is complete when the level index is at or beyond the list's length — the
/// package is drawn from the catalogue with a generator seeded with levelId + 1234, so a
/// level's bombs are the same every time it is played; when the post-level gifts grant a
/// gift window on the level, the last bomb is a gift bomb.
class BombPackageSource {
 public:
  static constexpr int kPackageSeedOffset = 1234;

  /// `random` draws the configured level for a level without its own entry.
  explicit BombPackageSource(engine::Random& random);

  void Bind(const LevelsConfig* levelsConfig, const Config* config, const Levels* catalogue,
            engine::ContentLibrary* content);

  /// Refills the catalogue afresh from the configuration.
  void LoadCatalogue();
  [[nodiscard]] const std::vector<Levels::LevelItem>& allBombsInfo() const { return m_allBombsInfo; }
  /// Whether `levelId` (0-based) lies past the configured levels: the game is complete there
  /// and packages are drawn at random.
  [[nodiscard]] bool IsPastConfiguredLevels(int levelId) const;
  /// The catalogue entries used by some configured level.
  [[nodiscard]] std::vector<Levels::LevelItem> maxRankConfigLevelsBombPackage() const;
  /// The bomb numbers of level `levelId`'s package (template paths follow from them); the
  /// rules of the class comment, without loading anything.
  [[nodiscard]] std::vector<int> ChooseBombNumbers(int levelId) const;
  /// Chooses level `levelId`'s package and loads its templates; a template that cannot be
  /// loaded or has no BombInfo is logged and left out. A package left without any bomb is
  /// replaced by bombs drawn from the catalogue as for a level past the list (same seed,
  /// same bombs), so that a level is never empty while the catalogue has a playable bomb.
  [[nodiscard]] std::vector<engine::Object*> LoadPackage(int levelId);
  /// The gift numbers among the bombs of the last package loaded, in bomb order.
  [[nodiscard]] std::vector<int> GetBombGifts() const;

  /// Whether the post-level gifts grant a gift bomb on level `levelId`; none until those
  /// gifts exist.
  void SetCanShowGiftWindow(std::function<bool(int levelId)> canShow) { m_canShowGiftWindow = std::move(canShow); }

 private:
  /// The bomb template at `path`, or nullptr (logged).
  [[nodiscard]] engine::Object* LoadBombTemplate(const std::string& path) const;
  /// Bomb `number`'s template when it loads and is a bomb (has a BombInfo), else nullptr.
  [[nodiscard]] engine::Object* LoadPlayableBomb(int number) const;
  /// The generator of level `levelId`'s drawn package.
  [[nodiscard]] static engine::Random SeededGenerator(int levelId);
  /// Up to `count` distinct ordinary bombs of `source`, in the order `seeded` draws them.
  [[nodiscard]] static std::vector<int> DrawOrdinary(const std::vector<Levels::LevelItem>& source,
                                                     engine::Random& seeded, int count);
  [[nodiscard]] int bombsPerDrawnLevel() const;

  engine::Random& m_random;
  const LevelsConfig* m_LevelsConfig = nullptr;
  const Config* m_Config = nullptr;
  const Levels* m_levelsConfig = nullptr;
  engine::ContentLibrary* m_content = nullptr;
  std::vector<Levels::LevelItem> m_allBombsInfo;
  std::vector<int> m_packageNumbers;
  std::function<bool(int levelId)> m_canShowGiftWindow;
};

}  // namespace game
