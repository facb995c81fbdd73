/*
 * Keeps the workers' levels in two forms and converts between them. Remote text is parsed and
 * checked as UpgradeData rows and replaces m_upgradesData, from which UpdateConfig derives the
 * Levels that the lookups read; SaveChanges goes the other way. The characters' config must be set
 * before UpdateConfig or Check meets a character id, because both resolve ids through it.
 */
#include "game/workshop/upgrade_workers_config.h"

#include <fmt/format.h>

#include "engine/content/asset_registry.h"
#include "game/workshop/characters_config.h"
#include "game/workshop/level_table.h"

namespace game {

DEFUSE_ASSET_TYPE(UpgradeWorkersConfig)

namespace {
int LevelOf(const UpgradeWorkersConfig::LevelItem& e) {
  return e.m_level;
}
}  // namespace

const UpgradeWorkersConfig::LevelItem* UpgradeWorkersConfig::GetLevel(int level) const {
  return FindLevel(Levels, level, &LevelOf);
}

// Copies the first row whose level matches; out is left untouched when there is none.
bool UpgradeWorkersConfig::TryGetLevel(int level, LevelItem& out) const {
  for (const LevelItem& e : Levels) {
    if (e.m_level == level) {
      out = e;
      return true;
    }
  }
  return false;
}

void UpgradeWorkersConfig::UpdateConfig() {
  // Surplus rows are cut here and lacking ones are appended in the loop, so both vectors end up
  // equally long and index i means the same level in each.
  if (m_upgradesData.size() < Levels.size()) Levels.resize(m_upgradesData.size());
  for (size_t i = 0; i < m_upgradesData.size(); ++i) {
    if (i >= Levels.size()) Levels.emplace_back();
    const UpgradeData& d = m_upgradesData[i];
    LevelItem& e = Levels[i];
    e.m_level = d.level;
    e.m_incomeCap = d.incomeCap;
    e.m_upgradeCost = d.upgradeCost;
    e.m_incomeValue = d.incomeValue;
    // An empty id or a missing characters' config leaves the row without a character.
    e.m_characterItem =
        m_charactersConfig && !d.characterId.empty() ? m_charactersConfig->Find(d.characterId) : nullptr;
  }
}

void UpgradeWorkersConfig::SaveChanges() {
  m_upgradesData.clear();
  for (const LevelItem& e : Levels) {
    m_upgradesData.push_back({e.m_level, e.m_upgradeCost, e.m_incomeCap, e.m_incomeValue,
                              e.m_characterItem ? e.m_characterItem->m_id : std::string()});
  }
}

std::string UpgradeWorkersConfig::Check(const std::vector<UpgradeData>& data) const {
  std::string why = CheckLevelTable(
      data, [](const UpgradeData& d) { return d.level; },
      [](const UpgradeData& d) { return d.upgradeCost < 0 || d.incomeCap < 0 || d.incomeValue < 0; });
  if (!why.empty()) return why;
  for (size_t i = 0; i < data.size(); ++i) {
    const std::string& id = data[i].characterId;
    // Any non-empty id fails while no characters' config is set. The index in the message counts
    // from 0, so /2 is the third row.
    if (!id.empty() && (!m_charactersConfig || !m_charactersConfig->Find(id))) {
      return fmt::format("/{0}: the character \"{1}\" is not a workshop character", i, id);
    }
  }
  return "";
}

std::vector<std::string> UpgradeWorkersConfig::RemoteKeys() const {
  return {kLevelsKey};
}

RemoteText::Result UpgradeWorkersConfig::SetRemote(std::string_view key, std::string_view text) {
  if (key != kLevelsKey) return RemoteText::Result::Fail("unknown key \"" + std::string(key) + "\"");
  std::vector<UpgradeData> parsed;
  if (auto r = RemoteText::ParseList(text, parsed); !r) return r;
  if (std::string why = Check(parsed); !why.empty()) return RemoteText::Result::Fail(why);
  // Reached only once parsing and checking have passed, so refused text leaves both forms as they
  // were.
  m_upgradesData = std::move(parsed);
  UpdateConfig();
  return RemoteText::Result::Ok();
}

std::string UpgradeWorkersConfig::RemoteValue(std::string_view key) const {
  if (key == kLevelsKey) return engine::Serializer<std::vector<UpgradeData>>::Write(m_upgradesData).dump();
  return {};
}

}  // namespace game
