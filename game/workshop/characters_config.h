#pragma once
// The workshop's characters: each one's id, income and rarity. The characters themselves
// are gift configs whose CharacterItem carries the income and rarity; they are rebuilt
// from the data list whenever it changes (by position, so a gift handed out before keeps
// its object).

#include <memory>
#include <string>
#include <vector>

#include "game/app/profile/character_item.h"
#include "game/app/remote/i_remote_config.h"
#include "game/rewards/character_gift_config.h"

namespace game {

class CharactersConfig : public IRemoteConfig {
 public:
  static constexpr const char* kCharactersKey = "workshop_characters";

  struct CharacterData {
    std::string characterId;
    int incomeValue = 0;
    /// ECharacterRare as its number, 0…3.
    int characterRare = static_cast<int>(ECharacterRare::common);

    template <typename T>
    static void DescribeFields(T& t) {
      t("characterId", &CharacterData::characterId)("incomeValue", &CharacterData::incomeValue)(
          "characterRare", &CharacterData::characterRare);
    }
  };

  std::vector<CharacterData> m_charactersData;

  /// The characters, in list order.
  [[nodiscard]] const std::vector<std::shared_ptr<CharacterGiftConfig>>& GetCharacterGiftConfig() const {
    return m_characters;
  }
  /// The character of `id`, or null.
  [[nodiscard]] std::shared_ptr<CharacterGiftConfig> Find(const std::string& id) const;
  /// Applies the data list to the characters by position (adding or dropping characters
  /// to match its length).
  void UpdateConfig();
  /// Rebuilds the data list from the characters.
  void SaveChanges();
  /// "" when every id is non-empty and unique, incomes lie within 0…CharacterItem's bound
  /// and rarities within 0…3.
  [[nodiscard]] static std::string Check(const std::vector<CharacterData>& data);

  [[nodiscard]] std::vector<std::string> RemoteKeys() const override;
  RemoteText::Result SetRemote(std::string_view key, std::string_view text) override;
  [[nodiscard]] std::string RemoteValue(std::string_view key) const override;

  template <typename T>
  static void DescribeFields(T& t) {
    t("m_charactersData", &CharactersConfig::m_charactersData);
  }

 private:
  std::vector<std::shared_ptr<CharacterGiftConfig>> m_characters;
};

}  // namespace game
