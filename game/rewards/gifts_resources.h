#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/rewards/gift_config.h"

namespace engine {
class ContentLibrary;
class Object;
}  // namespace engine

namespace game {

/// One catalogue entry: a gift and its icons. Sprites are resource paths; an empty path
/// means the entry has no such icon.
struct GiftResourcesData {
  std::shared_ptr<GiftConfig> giftConfig;
  std::string giftIconSprite;
  std::string giftSmallIconSprite;

  [[nodiscard]] std::string ToString() const;
};

struct GiftsResourcesGroup {
  std::vector<GiftResourcesData> giftResourcesDatas;
};

/// The gift catalogue: gift configs with their icons, in groups, plus the resource-path
/// convention that maps gift identifiers to 3D models. Every reward screen reads gifts
/// through one shared catalogue.
class GiftsResources {
 public:
  GiftsResources() = default;
  explicit GiftsResources(std::vector<GiftsResourcesGroup> groups) : m_GiftsResourcesGroups(std::move(groups)) {}

  [[nodiscard]] const std::vector<GiftsResourcesGroup>& GiftsResourcesGroups() const { return m_GiftsResourcesGroups; }

  /// The first config, over groups and then entries in order, whose asset name is exactly
  /// `name`; null when there is none.
  [[nodiscard]] std::shared_ptr<GiftConfig> GetGiftConfig(const std::string& name) const;
  /// The large icon of the first entry whose gift identifier is `itemId`.
  [[nodiscard]] std::optional<std::string> GetItemIconSprite(const std::string& itemId) const;
  /// The small icon of that entry, or its large icon when it has no small one.
  [[nodiscard]] std::optional<std::string> GetItemSmallIconSprite(const std::string& itemId) const;

  /// "Models/<itemId>": the gift's model in the game world.
  [[nodiscard]] static std::optional<std::string> GetItemModelPath(const std::string& itemId);
  /// "Gifts/ui_<itemId>": the gift's model in reward windows. Every coin amount
  /// ("coins_25", "coin_100") shares the one "Gifts/ui_Coins" model.
  [[nodiscard]] static std::optional<std::string> GetItemModelForUIPath(const std::string& itemId);
  /// The templates at those paths (null when the path is none or nothing is there).
  [[nodiscard]] static engine::Object* GetItemModel(engine::ContentLibrary& content, const std::string& itemId);
  [[nodiscard]] static engine::Object* GetItemModelForUI(engine::ContentLibrary& content, const std::string& itemId);

  /// True for an identifier that is empty or only white space: such an identifier names
  /// no gift, so it has no icon, path or model.
  [[nodiscard]] static bool IsBlank(const std::string& itemId);

 private:
  [[nodiscard]] const GiftResourcesData* FindById(const std::string& itemId) const;

  std::vector<GiftsResourcesGroup> m_GiftsResourcesGroups;
};

}  // namespace game
