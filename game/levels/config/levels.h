#pragma once
// The bomb catalogue: every bomb number that names a bomb template shipped with the game,
// split into ordinary bombs and gift bombs, and the resource paths of their templates.

#include <string>
#include <vector>

namespace game {

class Levels {
 public:
  /// One bomb of the catalogue.
  struct LevelItem {
    int m_id = 0;

    /// Gift bombs are numbered from 1000 up; their templates live under "bombs/gifts/".
    [[nodiscard]] bool IsGift() const { return m_id >= kFirstGiftId; }

    template <typename T>
    static void DescribeFields(T& t) {
      t("m_id", &LevelItem::m_id);
    }
  };

  static constexpr int kFirstGiftId = 1000;

  std::vector<LevelItem> GeneralLevels;
  std::vector<LevelItem> GiftLevels;

  /// "bombs/general/bomb_12" for bomb 12.
  [[nodiscard]] static std::string GeneralBombPath(int number);
  /// "bombs/gifts/bomb_gift_1003" for bomb 1003.
  [[nodiscard]] static std::string GiftBombPath(int number);

  /// The catalogue entry of a bomb number (ordinary bombs first), or nullptr.
  [[nodiscard]] const LevelItem* Find(int number) const;
  /// The template path of a bomb number: the gift path when the catalogue lists the number
  /// as a gift bomb, the ordinary path otherwise (also for numbers missing from it).
  [[nodiscard]] std::string BombPath(int number) const;
  /// The template path a level's bomb number is loaded from: numbers from 1000 up from the
  /// gift templates, every other number (also one the catalogue does not list) from the
  /// ordinary ones.
  [[nodiscard]] static std::string PackageBombPath(int number);
  /// Ordinary and gift bombs in one list, ordinary first.
  [[nodiscard]] std::vector<LevelItem> AllBombs() const;

  template <typename T>
  static void DescribeFields(T& t) {
    t("GeneralLevels", &Levels::GeneralLevels)("GiftLevels", &Levels::GiftLevels);
  }
};

}  // namespace game
