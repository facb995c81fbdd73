#include "game/levels/controller/bomb_package_source.h"

#include <algorithm>

#include "engine/content/content_library.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "game/levels/config/config.h"
#include "game/levels/config/levels_config.h"

namespace game {

BombPackageSource::BombPackageSource(engine::Random& random) : m_random(random) {}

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
  const int configured = m_LevelsConfig ? static_cast<int>(m_LevelsConfig->levels.size()) : 0;
  return levelId >= configured;
}

std::vector<Levels::LevelItem> BombPackageSource::maxRankConfigLevelsBombPackage() const {
  std::vector<Levels::LevelItem> used;
  if (!m_LevelsConfig) return used;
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
    if (const LevelsConfig::Level* level = m_LevelsConfig->FindLevel(levelId + 1)) return level->sub_levels;
    // No entry numbered like this level: any configured level, at random.
    const int pick = m_random.Range(0, static_cast<int>(m_LevelsConfig->levels.size()));
    return m_LevelsConfig->levels[static_cast<size_t>(pick)].sub_levels;
  }
  std::vector<Levels::LevelItem> source = (m_Config == nullptr || m_Config->useAllSubLevelsForRandomizing)
                                              ? m_allBombsInfo
                                              : maxRankConfigLevelsBombPackage();
  std::vector<int> candidates;
  std::vector<int> gifts;
  for (const Levels::LevelItem& item : source) (item.IsGift() ? gifts : candidates).push_back(item.m_id);
  const int wanted = std::min(m_Config ? m_Config->m_BombsCount : 3, static_cast<int>(candidates.size()));
  engine::Random seeded(static_cast<uint64_t>(levelId + kPackageSeedOffset));
  std::vector<int> numbers;
  while (static_cast<int>(numbers.size()) < wanted && !candidates.empty()) {
    const int pick = seeded.Range(0, static_cast<int>(candidates.size()));
    numbers.push_back(candidates[static_cast<size_t>(pick)]);
    candidates.erase(candidates.begin() + pick);
  }
  if (!gifts.empty() && !numbers.empty() && m_canShowGiftWindow && m_canShowGiftWindow(levelId)) {
    numbers.back() = gifts[static_cast<size_t>(seeded.Range(0, static_cast<int>(gifts.size())))];
  }
  return numbers;
}

std::vector<engine::Object*> BombPackageSource::LoadPackage(int levelId) {
  m_packageNumbers = ChooseBombNumbers(levelId);
  std::vector<engine::Object*> bombs;
  for (int number : m_packageNumbers) {
    const bool gift = number >= Levels::kFirstGiftId;
    if (engine::Object* bomb =
            LoadBombTemplate(gift ? Levels::GiftBombPath(number) : Levels::GeneralBombPath(number))) {
      bombs.push_back(bomb);
    }
  }
  return bombs;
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
