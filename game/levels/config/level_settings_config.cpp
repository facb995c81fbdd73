#include "game/levels/config/level_settings_config.h"

#include <fmt/core.h>

#include <algorithm>
#include <cstddef>  // random.h uses size_t without including it
#include <limits>

#include "engine/content/asset_registry.h"
#include "engine/core/log.h"
#include "engine/core/random.h"

namespace game {

DEFUSE_ASSET_TYPE(LevelSettingsConfig)

namespace {

using SettingType = LevelSettingsConfig::SettingType;

constexpr int kFirstThemed = static_cast<int>(SettingType::bigcity);
constexpr int kLastThemed = static_cast<int>(SettingType::yakuza);

bool IsDefined(SettingType type) {
  const int v = static_cast<int>(type);
  return v >= static_cast<int>(SettingType::Default) && v <= kLastThemed;
}

/// SplitMix64's finaliser: spreads (seed, index) pairs that differ in one bit over the
/// whole generator seed, so neighbouring stretches do not start from related states.
uint64_t Mix(uint64_t x) {
  x += 0x9e3779b97f4a7c15ULL;
  x = (x ^ (x >> 30u)) * 0xbf58476d1ce4e5b9ULL;
  x = (x ^ (x >> 27u)) * 0x94d049bb133111ebULL;
  return x ^ (x >> 31u);
}

}  // namespace

std::string LevelSettingsConfig::LevelSettingItem::ToString() const {
  const std::string name = NameOf(setting);
  return fmt::format("[settings level_number={0} setting={1}]", level_number,
                     name.empty() ? std::to_string(static_cast<int>(setting)) : name);
}

std::string LevelSettingsConfig::NameOf(SettingType type) {
  for (const auto& [name, value] : engine::EnumNames<SettingType>::Table()) {
    if (value == type) return name;
  }
  return {};
}

LevelSettingsConfig::GenerationInputs LevelSettingsConfig::CurrentInputs() const {
  GenerationInputs in;
  in.seed = randomSeed;
  in.count = levelsCountInGeneratedSetting >= 1 ? levelsCountInGeneratedSetting : kDefaultLevelsCountInGeneratedSetting;
  // Generation continues after the highest configured level (the last entry of a list kept
  // in level order); its 1-based number is the 0-based index of the first generated level.
  const LevelSettingItem* last = nullptr;
  for (const LevelSettingItem& item : levelSettings) {
    if (!last || item.level_number > last->level_number) last = &item;
  }
  if (last) {
    in.firstLevel = std::max(0, last->level_number);
    in.previous = last->setting;
  }
  return in;
}

SettingType LevelSettingsConfig::DrawStretch(int seed, size_t index, SettingType previous) {
  engine::Random random(Mix((static_cast<uint64_t>(static_cast<uint32_t>(seed)) << 32u) ^ index));
  const int prev = static_cast<int>(previous);
  if (prev < kFirstThemed || prev > kLastThemed) {
    return static_cast<SettingType>(random.Range(kFirstThemed, kLastThemed + 1));
  }
  // One draw among the three themes other than the previous one: no rejection loop, so
  // the number of draws never depends on the outcome.
  int drawn = random.Range(kFirstThemed, kLastThemed);
  if (drawn >= prev) ++drawn;
  return static_cast<SettingType>(drawn);
}

SettingType LevelSettingsConfig::GetSettingType(int level) const {
  for (const LevelSettingItem& item : levelSettings) {
    if (static_cast<long long>(item.level_number) == static_cast<long long>(level) + 1) return item.setting;
  }

  const GenerationInputs inputs = CurrentInputs();
  if (!m_haveInputs || !(inputs == m_inputs)) {
    if (levelsCountInGeneratedSetting < 1) {
      engine::log::Error("levelsCountInGeneratedSetting is {0}; generated settings use {1} levels each",
                         levelsCountInGeneratedSetting, kDefaultLevelsCountInGeneratedSetting);
    }
    m_generated.clear();
    m_inputs = inputs;
    m_haveInputs = true;
  }

  // Levels before the generated part that no entry names (gaps in the list) have no
  // setting; answering with whatever stretch was generated last would make their theme
  // depend on what was asked before.
  if (level < inputs.firstLevel || level > kMaxGeneratedLevel) {
    engine::log::Error("Not fount map_settings for level {0}", level);
    return SettingType::Default;
  }

  const auto block = static_cast<size_t>((static_cast<long long>(level) - inputs.firstLevel) / inputs.count);
  while (m_generated.size() <= block) {
    const size_t index = m_generated.size();
    const SettingType previous = index == 0 ? inputs.previous : m_generated.back().type;
    const long long from = inputs.firstLevel + static_cast<long long>(index) * inputs.count;
    const long long to = std::min<long long>(from + inputs.count - 1, std::numeric_limits<int>::max());
    m_generated.push_back({DrawStretch(inputs.seed, index, previous), static_cast<int>(from), static_cast<int>(to)});
  }
  return m_generated[block].type;
}

RemoteText::Result LevelSettingsConfig::SetLevelSettingsFromRemote(std::string_view text) {
  std::vector<LevelSettingItem> parsed;
  if (auto r = RemoteText::ParseList(text, parsed); !r) return r;
  for (size_t i = 0; i < parsed.size(); ++i) {
    if (parsed[i].level_number < 1) {
      return RemoteText::Result::Fail(
          fmt::format("/{0}/level_number: level numbers start at 1, found {1}", i, parsed[i].level_number));
    }
    // The field reader takes any number for an enumeration; only the five settings exist.
    if (!IsDefined(parsed[i].setting)) {
      return RemoteText::Result::Fail(
          fmt::format("/{0}/setting: no setting numbered {1}", i, static_cast<int>(parsed[i].setting)));
    }
  }
  levelSettings = std::move(parsed);
  return RemoteText::Result::Ok();
}

RemoteText::Result LevelSettingsConfig::SetLevelsCountFromRemote(std::string_view text) {
  int value = 0;
  if (auto r = RemoteText::ParseInt(text, value); !r) return r;
  if (value < 1)
    return RemoteText::Result::Fail(fmt::format("a generated setting spans at least 1 level, found {0}", value));
  levelsCountInGeneratedSetting = value;
  return RemoteText::Result::Ok();
}

RemoteText::Result LevelSettingsConfig::SetRandomSeedFromRemote(std::string_view text) {
  return RemoteText::ParseInt(text, randomSeed);
}

std::string LevelSettingsConfig::ToJson() const {
  std::string text = engine::Serializer<std::vector<LevelSettingItem>>::Write(levelSettings).dump();
  engine::log::Info("{0}", text);
  return text;
}

std::vector<std::string> LevelSettingsConfig::RemoteKeys() const {
  return {kSettingsKey, kGeneratedCountKey, kRandomSeedKey};
}

RemoteText::Result LevelSettingsConfig::SetRemote(std::string_view key, std::string_view text) {
  if (key == kSettingsKey) return SetLevelSettingsFromRemote(text);
  if (key == kGeneratedCountKey) return SetLevelsCountFromRemote(text);
  if (key == kRandomSeedKey) return SetRandomSeedFromRemote(text);
  return RemoteText::Result::Fail("unknown key \"" + std::string(key) + "\"");
}

std::string LevelSettingsConfig::RemoteValue(std::string_view key) const {
  if (key == kSettingsKey) return engine::Serializer<std::vector<LevelSettingItem>>::Write(levelSettings).dump();
  if (key == kGeneratedCountKey) return std::to_string(levelsCountInGeneratedSetting);
  if (key == kRandomSeedKey) return std::to_string(randomSeed);
  return {};
}

}  // namespace game
