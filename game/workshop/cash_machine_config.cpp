/*
 * Finds rows of the cash machine's level table, checks the table and replaces it from remote text.
 * Check and SetRemote run the same CheckLevelTable rules, with LevelOf and HasNegative telling
 * that shared code how to read a row. A remote table takes the place of the old one as a whole or
 * not at all.
 */
#include "game/workshop/cash_machine_config.h"

#include "engine/content/asset_registry.h"
#include "game/workshop/level_table.h"

namespace game {

DEFUSE_ASSET_TYPE(CashMachineConfig)

namespace {
int LevelOf(const CashMachineConfig::LevelItem& e) {
  return e.m_level;
}
bool HasNegative(const CashMachineConfig::LevelItem& e) {
  return e.m_upgradeCost < 0 || e.m_incomeValue < 0 || e.m_incomeCap < 0;
}
}  // namespace

const CashMachineConfig::LevelItem* CashMachineConfig::GetLevel(int level) const {
  return FindLevel(Levels, level, &LevelOf);
}

bool CashMachineConfig::TryGetLevel(int level, LevelItem& out) const {
  // The first matching row wins; out stays as it was when no row matches.
  for (const LevelItem& e : Levels) {
    if (e.m_level == level) {
      out = e;
      return true;
    }
  }
  return false;
}

std::string CashMachineConfig::Check() const {
  std::string why = CheckLevelTable(Levels, &LevelOf, &HasNegative);
  return why.empty() ? why : "Levels" + why;
}

std::vector<std::string> CashMachineConfig::RemoteKeys() const {
  return {kLevelsKey};
}

RemoteText::Result CashMachineConfig::SetRemote(std::string_view key, std::string_view text) {
  if (key != kLevelsKey) return RemoteText::Result::Fail("unknown key \"" + std::string(key) + "\"");
  std::vector<LevelItem> parsed;
  if (auto r = RemoteText::ParseList(text, parsed); !r) return r;
  if (std::string why = CheckLevelTable(parsed, &LevelOf, &HasNegative); !why.empty()) {
    return RemoteText::Result::Fail(why);
  }
  // Reached after the local list has been parsed and checked, so a bad text leaves Levels as it
  // was. Pointers into the old rows must not be used after this line.
  Levels = std::move(parsed);
  return RemoteText::Result::Ok();
}

std::string CashMachineConfig::RemoteValue(std::string_view key) const {
  if (key == kLevelsKey) return engine::Serializer<std::vector<LevelItem>>::Write(Levels).dump();
  return {};
}

}  // namespace game
