/*
 * Keeps two lists in step: the plain data rows, which are checked and exchanged as text, and the
 * shared gift objects handed to callers. UpdateConfig carries values from the rows to the objects,
 * and SaveChanges carries them back. SetRemote replaces the rows after parsing and checking them,
 * then calls UpdateConfig, so a rejected text changes neither list.
 */
#include "game/workshop/characters_config.h"

#include <fmt/format.h>

#include <set>

#include "engine/content/asset_registry.h"

namespace game {

DEFUSE_ASSET_TYPE(CharactersConfig)

std::shared_ptr<CharacterGiftConfig> CharactersConfig::Find(const std::string& id) const {
  for (const auto& c : m_characters) {
    if (c->m_id == id) return c;
  }
  return nullptr;
}

void CharactersConfig::UpdateConfig() {
  // New slots start as null and are filled below; surplus gifts leave this list but live on while
  // another shared_ptr holds them.
  m_characters.resize(m_charactersData.size());
  for (size_t i = 0; i < m_charactersData.size(); ++i) {
    const CharacterData& data = m_charactersData[i];
    if (!m_characters[i]) m_characters[i] = std::make_shared<CharacterGiftConfig>("character_" + data.characterId, "");
    CharacterGiftConfig& gift = *m_characters[i];
    // Position decides identity: if rows a, b arrive as b, a, the first object becomes b and its
    // earlier holders see b's values.
    gift.m_id = data.characterId;
    gift.characterItem->m_incomeValue = data.incomeValue;
    gift.characterItem->characterRare = static_cast<ECharacterRare>(data.characterRare);
  }
}

void CharactersConfig::SaveChanges() {
  m_charactersData.clear();
  for (const auto& c : m_characters) {
    m_charactersData.push_back(
        {c->m_id, c->characterItem->m_incomeValue, static_cast<int>(c->characterItem->characterRare)});
  }
}

std::string CharactersConfig::Check(const std::vector<CharacterData>& data) {
  std::set<std::string> seen;
  for (size_t i = 0; i < data.size(); ++i) {
    const CharacterData& c = data[i];
    if (c.characterId.empty()) return fmt::format("/{0}: a character needs an id", i);
    // insert returns false in second for a repeated id, so for a, b, a the error names index 2.
    if (!seen.insert(c.characterId).second)
      return fmt::format("/{0}: the id \"{1}\" is listed twice", i, c.characterId);
    if (c.incomeValue < 0 || c.incomeValue > CharacterItem::kMaxIncomeValue) {
      return fmt::format("/{0}: incomeValue must lie within 0…{1}", i, CharacterItem::kMaxIncomeValue);
    }
    if (c.characterRare < 0 || c.characterRare > 3) return fmt::format("/{0}: characterRare must lie within 0…3", i);
  }
  return "";
}

std::vector<std::string> CharactersConfig::RemoteKeys() const {
  return {kCharactersKey};
}

RemoteText::Result CharactersConfig::SetRemote(std::string_view key, std::string_view text) {
  if (key != kCharactersKey) return RemoteText::Result::Fail("unknown key \"" + std::string(key) + "\"");
  std::vector<CharacterData> parsed;
  if (auto r = RemoteText::ParseList(text, parsed); !r) return r;
  if (std::string why = Check(parsed); !why.empty()) return RemoteText::Result::Fail(why);
  m_charactersData = std::move(parsed);
  UpdateConfig();
  return RemoteText::Result::Ok();
}

std::string CharactersConfig::RemoteValue(std::string_view key) const {
  // Writes the data rows, so edits made on the gifts appear here after SaveChanges.
  if (key == kCharactersKey) return engine::Serializer<std::vector<CharacterData>>::Write(m_charactersData).dump();
  return {};
}

}  // namespace game
