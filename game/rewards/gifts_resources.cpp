/*
 * Answers icon and config questions by scanning the catalogue's entries, and model questions by
 * building a path from the identifier alone. Both icon getters go through FindById, while
 * GetGiftConfig does its own scan over asset names. The model functions never read the entries, so
 * a path comes back even for an identifier no entry holds.
 */
#include "game/rewards/gifts_resources.h"

#include <algorithm>
#include <cctype>

#include "engine/content/content_library.h"

namespace game {

std::string GiftResourcesData::ToString() const {
  return fmt::format("[GiftResourcesData giftConfig={0} giftIconSprite={1} giftSmallIconSprite={2}]",
                     giftConfig ? giftConfig->ToString() : std::string(), giftIconSprite, giftSmallIconSprite);
}

// all_of is true on an empty range, so "" counts as blank. The unsigned char parameter keeps
// isspace defined for bytes above 127.
bool GiftsResources::IsBlank(const std::string& itemId) {
  return std::all_of(itemId.begin(), itemId.end(), [](unsigned char c) { return std::isspace(c) != 0; });
}

std::shared_ptr<GiftConfig> GiftsResources::GetGiftConfig(const std::string& name) const {
  for (const auto& group : m_GiftsResourcesGroups) {
    for (const auto& entry : group.giftResourcesDatas) {
      if (entry.giftConfig && entry.giftConfig->name == name) return entry.giftConfig;
    }
  }
  return nullptr;
}

// The result points into the entry vector, so it is good only while the catalogue lives. Entries
// without a config are stepped over.
const GiftResourcesData* GiftsResources::FindById(const std::string& itemId) const {
  if (IsBlank(itemId)) return nullptr;
  for (const auto& group : m_GiftsResourcesGroups) {
    for (const auto& entry : group.giftResourcesDatas) {
      if (entry.giftConfig && entry.giftConfig->m_id == itemId) return &entry;
    }
  }
  return nullptr;
}

std::optional<std::string> GiftsResources::GetItemIconSprite(const std::string& itemId) const {
  const GiftResourcesData* entry = FindById(itemId);
  // The search ends at the first matching entry: if that one has no icon, a later entry with the
  // same identifier is not tried.
  if (!entry || entry->giftIconSprite.empty()) return std::nullopt;
  return entry->giftIconSprite;
}

std::optional<std::string> GiftsResources::GetItemSmallIconSprite(const std::string& itemId) const {
  const GiftResourcesData* entry = FindById(itemId);
  if (!entry) return std::nullopt;
  const std::string& sprite = entry->giftSmallIconSprite.empty() ? entry->giftIconSprite : entry->giftSmallIconSprite;
  if (sprite.empty()) return std::nullopt;
  return sprite;
}

std::optional<std::string> GiftsResources::GetItemModelPath(const std::string& itemId) {
  if (IsBlank(itemId)) return std::nullopt;
  return "Models/" + itemId;
}

std::optional<std::string> GiftsResources::GetItemModelForUIPath(const std::string& itemId) {
  if (IsBlank(itemId)) return std::nullopt;
  // The prefix test is case-sensitive: "coins_25" is caught here, while "Coins" falls through to
  // the line below and reaches the same path.
  if (itemId.starts_with("coin")) return std::string("Gifts/ui_Coins");
  return "Gifts/ui_" + itemId;
}

engine::Object* GiftsResources::GetItemModel(engine::ContentLibrary& content, const std::string& itemId) {
  const auto path = GetItemModelPath(itemId);
  return path ? content.LoadTemplate(*path) : nullptr;
}

engine::Object* GiftsResources::GetItemModelForUI(engine::ContentLibrary& content, const std::string& itemId) {
  const auto path = GetItemModelForUIPath(itemId);
  return path ? content.LoadTemplate(*path) : nullptr;
}

}  // namespace game
