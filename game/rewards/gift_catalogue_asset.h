#pragma once
// The gift catalogue as authored content: every gift a reward window may name, with the
// kind of what it grants and its icons.

#include <memory>
#include <string>
#include <vector>

#include "game/rewards/gifts_resources.h"

namespace game {

struct GiftCatalogueEntry {
  /// The catalogue name other configurations use ("coins_25", "character_13").
  std::string name;
  /// "coins", "keys" or "character".
  std::string kind;
  /// The gift's identifier ("Coins" for coins, the character's id for a character).
  std::string id;
  /// Coins or keys granted; at least 1 for those kinds.
  double value = 0;
  std::string icon;
  std::string smallIcon;

  template <typename T>
  static void DescribeFields(T& t) {
    t("name", &GiftCatalogueEntry::name)("kind", &GiftCatalogueEntry::kind)("id", &GiftCatalogueEntry::id)(
        "value", &GiftCatalogueEntry::value)("icon", &GiftCatalogueEntry::icon)("smallIcon",
                                                                                &GiftCatalogueEntry::smallIcon);
  }
};

class GiftCatalogueAsset {
 public:
  /// The most coins one gift may grant.
  static constexpr double kMaxGiftValue = 1.0e9;

  std::vector<GiftCatalogueEntry> gifts;

  /// The catalogue of the entries that are usable; each unusable one is reported in
  /// `problems` ("/3: …") and left out.
  [[nodiscard]] std::shared_ptr<GiftsResources> Build(std::vector<std::string>& problems) const;

  template <typename T>
  static void DescribeFields(T& t) {
    t("gifts", &GiftCatalogueAsset::gifts);
  }
};

}  // namespace game
