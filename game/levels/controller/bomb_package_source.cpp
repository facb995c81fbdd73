/*
 * Decides which bombs make up a level and turns their numbers into loaded templates. Bind hands
 * over the configuration and LoadCatalogue then copies the catalogue out of it, so the two run in
 * that order before a package is asked for. ChooseBombNumbers works on numbers alone, while
 * LoadPackage loads what it chose and remembers the numbers that loaded, which GetBombGifts reads
 * later.
 */
#include "game/levels/controller/bomb_package_source.h"

#include <algorithm>

#include "engine/content/content_library.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "game/levels/bomb/bomb_info.h"
#include "game/levels/config/config.h"
#include "game/levels/config/levels_config.h"

namespace game {

BombPackageSource::BombPackageSource(engine::Random& random) : m_random(random) {}

// The pointers are kept without ownership, so what they point to has to outlive its use here.
// Nothing is read yet: the catalogue copy stays as it was until LoadCatalogue runs.
void BombPackageSource::Bind(const LevelsConfig* levelsConfig, const Config* config, const Levels* catalogue,
                             engine::ContentLibrary* content) {
  m_LevelsConfig = levelsConfig;
  m_Config = config;
  m_levelsConfig = catalogue;
  m_content = content;
}

void BombPackageSource::LoadCatalogue() {
  m_allBombsInfo = m_levelsConfig ? m_levelsConfig->AllBombs() : std::vector<Levels::LevelItem>{};
}

bool BombPackageSource::IsPastConfiguredLevels(int levelId) const {
  // With no list, or an empty one, this stays 0 and every index from 0 up counts as past the list.
  int configured = m_LevelsConfig ? static_cast<int>(m_LevelsConfig->levels.size()) : 0;
  // A list with gaps reaches as far as its highest level number: a level listed past the
  // count of entries is still played as listed.
  if (m_LevelsConfig) {
    // Entries numbered 1 and 4 give max(2, 4) = 4, so index 3 (level 4) is still configured and
    // index 4 is past the list.
    for (const LevelsConfig::Level& level : m_LevelsConfig->levels) configured = std::max(configured, level.level_number);
  }
  return levelId >= configured;
}

std::vector<Levels::LevelItem> BombPackageSource::maxRankConfigLevelsBombPackage() const {
  std::vector<Levels::LevelItem> used;
  if (!m_LevelsConfig) return used;
  // Walking the catalogue rather than the levels gives catalogue order and takes an entry once,
  // however many levels list it.
  for (const Levels::LevelItem& item : m_allBombsInfo) {
    const bool listed =
        std::any_of(m_LevelsConfig->levels.begin(), m_LevelsConfig->levels.end(), [&](const auto& level) {
          return std::find(level.sub_levels.begin(), level.sub_levels.end(), item.m_id) != level.sub_levels.end();
        });
    if (listed) used.push_back(item);
  }
  return used;
}

std::vector<int> BombPackageSource::ChooseBombNumbers(int levelId) const {
  if (!IsPastConfiguredLevels(levelId)) {
    // Level numbers count from one and levelId from zero, so index 0 looks for level number 1.
    if (const LevelsConfig::Level* level = m_LevelsConfig->FindLevel(levelId + 1)) return level->sub_levels;
    // No entry numbered like this level: any configured level, at random.
    const int pick = m_random.Range(0, static_cast<int>(m_LevelsConfig->levels.size()));
    // The list cannot be empty here, since an empty one already counts as past its end for a level
    // index of 0 or more.
    return m_LevelsConfig->levels[static_cast<size_t>(pick)].sub_levels;
  }
  std::vector<Levels::LevelItem> source = (m_Config == nullptr || m_Config->useAllSubLevelsForRandomizing)
                                              ? m_allBombsInfo
                                              : maxRankConfigLevelsBombPackage();
  // Gifts come from the same source as the ordinary bombs, so a source narrowed to configured
  // bombs also narrows the gifts to those some level lists.
  std::vector<int> gifts;
  for (const Levels::LevelItem& item : source) {
    if (item.IsGift()) gifts.push_back(item.m_id);
  }
  // One generator serves both draws, ordinary bombs first and the gift after them. A gift
  // therefore replaces the last number and leaves the earlier ones as they would be without it.
  engine::Random seeded = SeededGenerator(levelId);
  std::vector<int> numbers = DrawOrdinary(source, seeded, bombsPerDrawnLevel());
  if (!gifts.empty() && !numbers.empty() && m_canShowGiftWindow && m_canShowGiftWindow(levelId)) {
    numbers.back() = gifts[static_cast<size_t>(seeded.Range(0, static_cast<int>(gifts.size())))];
  }
  return numbers;
}

engine::Random BombPackageSource::SeededGenerator(int levelId) {
  return engine::Random(static_cast<uint64_t>(levelId + kPackageSeedOffset));
}

int BombPackageSource::bombsPerDrawnLevel() const {
  return m_Config ? m_Config->m_BombsCount : 3;
}

std::vector<int> BombPackageSource::DrawOrdinary(const std::vector<Levels::LevelItem>& source, engine::Random& seeded,
                                                 int count) {
  std::vector<int> candidates;
  for (const Levels::LevelItem& item : source) {
    if (!item.IsGift()) candidates.push_back(item.m_id);
  }
  std::vector<int> order;
  // Erasing the drawn position keeps an entry from being drawn twice. The result is shorter than
  // count when the candidates run out, and empty when count is 0 or less.
  while (static_cast<int>(order.size()) < count && !candidates.empty()) {
    const int pick = seeded.Range(0, static_cast<int>(candidates.size()));
    order.push_back(candidates[static_cast<size_t>(pick)]);
    candidates.erase(candidates.begin() + pick);
  }
  return order;
}

std::vector<engine::Object*> BombPackageSource::LoadPackage(int levelId) {
  m_packageNumbers.clear();
  std::vector<engine::Object*> bombs;
  for (int number : ChooseBombNumbers(levelId)) {
    if (engine::Object* bomb = LoadPlayableBomb(number)) {
      // Both lists grow together, so m_packageNumbers[i] stays the number of the i-th returned
      // bomb even when a template is left out.
      bombs.push_back(bomb);
      m_packageNumbers.push_back(number);
    }
  }
  if (!bombs.empty()) return bombs;

  // Not one bomb of the package can be played (the level names bombs that do not exist):
  // the level is played with bombs drawn for it from the catalogue, the same ones every time.
  engine::log::Error("BombGameManager: level {} has no playable bomb; it is played with bombs drawn for it", levelId);
  // The whole catalogue in the order the level's generator draws it: the first bombs are
  // the level's, later ones stand in for those that cannot be played either.
  engine::Random seeded = SeededGenerator(levelId);
  // At least one bomb is wanted here, even if the configured count is 0.
  const int wanted = std::max(1, bombsPerDrawnLevel());
  for (int number : DrawOrdinary(m_allBombsInfo, seeded, static_cast<int>(m_allBombsInfo.size()))) {
    if (static_cast<int>(bombs.size()) >= wanted) break;
    if (engine::Object* bomb = LoadPlayableBomb(number)) {
      bombs.push_back(bomb);
      m_packageNumbers.push_back(number);
    }
  }
  return bombs;
}

engine::Object* BombPackageSource::LoadPlayableBomb(int number) const {
  engine::Object* bomb = LoadBombTemplate(Levels::PackageBombPath(number));
  // A failed load was already logged by LoadBombTemplate, so this reports just the template that
  // loads without being a bomb.
  if (bomb && !bomb->GetComponent<BombInfo>()) {
    engine::log::Error("BombGameManager: bomb template '{}' has no BombInfo; it is left out",
                       Levels::PackageBombPath(number));
    return nullptr;
  }
  return bomb;
}

std::vector<int> BombPackageSource::GetBombGifts() const {
  std::vector<int> gifts;
  for (int number : m_packageNumbers) {
    if (number >= Levels::kFirstGiftId) gifts.push_back(number);
  }
  return gifts;
}

engine::Object* BombPackageSource::LoadBombTemplate(const std::string& path) const {
  if (!m_content) {
    engine::log::Error("BombGameManager: no content library to load '{}'", path);
    return nullptr;
  }
  engine::Object* found = m_content->LoadTemplate(path);
  if (!found) engine::log::Error("BombGameManager: bomb template '{}' cannot be loaded", path);
  return found;
}

}  // namespace game
